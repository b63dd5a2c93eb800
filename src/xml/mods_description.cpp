// The MODS groups after originInfo: language, physicalDescription, abstract, tableOfContents,
// targetAudience and note, the last ending with the statement of responsibility. Every value
// taken from the record, the 008 values included, is converted to UTF-8 on its own, made
// well-formed and escaped.
//
// A walk over the fields with a tag starts with FldFindFirst, which clears any text condition a
// caller's search left, and goes on with FldFindNext without arguments, which reuses the tag
// pattern the first find prepared.
#include <cstddef>
#include <string>
#include <string_view>

#include "record/string_utilities.h"
#include "record/utf8_marc_record.h"
#include "xml/mods_values.h"
#include "xml/xml_text.h"

namespace vellum {

namespace {

// One character of a text at a 0-based position, or 0 past its end.
char CharAt(std::string_view text, std::size_t position) {
  return position < text.size() ? text[position] : '\0';
}

// The language codes of an 041 subfield: the first three characters always (fewer when the text
// is shorter), then three more while more than two are left. The cut is made on the text as the
// record holds it, before the codes are converted and escaped.
template <class Piece> void ForEachLanguageCode(std::string_view text, Piece piece) {
  std::size_t at = 0;
  do {
    piece(text.substr(at, 3));
    at += 3;
  } while (at < text.size() && text.size() - at > 2);
}

// The form of item a value of 008/23 or 008/29 names; "" for none. `printWhenBlank` is false
// for a music record whose leader/06 is neither "c" nor "d".
std::string_view FormOfItem(const std::string &code, bool printWhenBlank) {
  if (code == " " || code == "r")
    return printWhenBlank ? "print" : "";
  if (code == "a")
    return "microfilm";
  if (code == "b")
    return "microfiche";
  if (code == "f")
    return "braille";
  if (code == "s")
    return "electronic";
  return "";
}

// The reformatting quality 007/13 of an electronic resource names; "" for none.
std::string_view ReformattingQuality(char code) {
  switch (code) {
  case 'a':
    return "access";
  case 'p':
    return "preservation";
  case 'r':
    return "replacement";
  default:
    return "";
  }
}

// The audience 008/22 names; "" for none.
std::string_view TargetAudience(const std::string &code) {
  if (code.size() != 1)
    return "";
  switch (code[0]) {
  case 'a':
    return "preschool";
  case 'b':
  case 'c':
  case 'j':
    return "juvenile";
  case 'd':
    return "adolescent";
  case 'e':
    return "adult";
  case 'f':
    return "specialized";
  case 'g':
    return "general";
  default:
    return "";
  }
}

// Whether the tag is one of the 5XX fields that other groups write, or that no group writes.
bool IsNoteWrittenElsewhere(const std::string &tag) {
  return std::string_view("505 506 510 540 520 521 539").find(tag) != std::string_view::npos;
}

// The codes of a note: every lower-case letter but "u", every digit but "6" and "8".
constexpr const char *kNoteCodes = "abcdefghijklmnopqrstvwxyz01234579";

} // namespace

void Utf8MarcRecordClass::XmlModsLanguage(std::string &sDocument) {
  // The fixed values of the designated 008, which the document keeps using once it is deleted.
  const auto the008 = [this](int position, int length) {
    return xml::Designated008Value(FieldAt(Field008Index), position, length);
  };
  const auto language = [&](std::string_view authority, std::string_view code) {
    const std::string term = "languageTerm type=" + AddQuotes("code") +
                             " authority=" + AddQuotes(std::string(authority));
    sDocument.append(xml::kCrlfTabTab);
    sDocument.append(XmlTags("language", XmlTags(term, xml::ModsValue(*this, code))));
  };
  if (!FldFindFirst("041")) {
    // No fill character and not blank; a record without 008 reads "", which is neither.
    const std::string code = the008(35, 3);
    if (code != "   " && code.find(MarcFill()) == std::string::npos)
      language("iso639-2b", code);
    return;
  }
  for (bool found = true; found; found = FldFindNext()) {
    std::string authority = "iso639-2b";
    if (SfdFindFirst("2")) {
      if (SfdText() != "rfc3066")
        continue;
      authority = "rfc3066";
    }
    SfdMoveTop();
    while (SfdMoveNext()) {
      const std::string code = SfdCode();
      if (SfdDeleted() || (code != "a" && code != "d" && code != "e"))
        continue;
      const std::string text = SfdText();
      ForEachLanguageCode(text, [&](std::string_view piece) { language(authority, piece); });
    }
  }
}

void Utf8MarcRecordClass::XmlModsPhysicalDescription(std::string &sDocument, bool bEnriched) {
  // The fixed values of the designated 008, which the document keeps using once it is deleted.
  const auto the008 = [this](int position, int length) {
    return xml::Designated008Value(FieldAt(Field008Index), position, length);
  };
  std::string children;
  const auto child = [&](const std::string &tag, std::string_view content) {
    children.append(xml::kCrlfTabTabTab);
    children.append(XmlTags(tag, std::string(content)));
  };
  const auto value = [this](std::string_view text) { return xml::ModsValue(*this, text); };
  const std::string marcform = "form authority=" + AddQuotes("marcform");

  const std::string format = MarcRecordFormat();
  std::string formOfItem;
  if (format == "B" || format == "D")
    formOfItem = FormOfItem(the008(23, 1), true);
  else if (format == "F" || format == "P")
    formOfItem = FormOfItem(the008(29, 1), true);
  else if (format == "M") {
    const std::string typeOfRecord = GetLeaderValue(6, 1);
    formOfItem = FormOfItem(the008(23, 1), typeOfRecord == "c" || typeOfRecord == "d");
  }
  if (format == "D") {
    // The first 007 whatever its category, 007/11 "a" or "b", or too short to hold 007/11.
    for (bool found = FldFindFirst("007"); found; found = FldFindNext()) {
      const std::string text = FldText();
      if (text.size() < 12 || text[11] == 'a' || text[11] == 'b') {
        child("digitalOrigin", "reformatted digital");
        break;
      }
    }
  }
  if (!formOfItem.empty())
    child(marcform, formOfItem);
  if (format == "D")
    child(marcform, "electronic");

  for (bool found = FldFindFirst("24"); found; found = FldFindNext()) {
    const std::string tag = FldTag();
    if ((tag == "242" || tag == "245" || tag == "246") && SfdFindFirst("h"))
      child("form authority=" + AddQuotes("gmd"), value(SfdText()));
  }

  if (bEnriched) {
    child("internetMediaType", "image");
    child("digitalOrigin", "reformatted digital");
  }

  if (FldFindFirst("256") && SfdFindFirst("a"))
    child("form", value(SfdText()));

  for (bool found = FldFindFirst("300"); found; found = FldFindNext()) {
    if (SfdFindFirst("a") || SfdFindFirst("b") || SfdFindFirst("c") || SfdFindFirst("e")) {
      children.append(xml::kCrlfTabTabTab);
      children.append(XmlAssembleElement("extent", 0, "abce", "", " ", false, true));
    }
  }

  for (bool found = FldFindFirst("856"); found; found = FldFindNext()) {
    if (SfdFindFirst("q"))
      child("internetMediaType", value(SfdText()));
  }

  for (bool found = FldFindFirst("007"); found; found = FldFindNext()) {
    const std::string text = FldText();
    if (CharAt(text, 0) != 'c')
      continue;
    const std::string_view quality = ReformattingQuality(CharAt(text, 13));
    if (!quality.empty())
      child("reformattingQuality", quality);
  }

  if (FldFindFirst("300")) {
    if (SfdFindFirst("n")) {
      std::string after = SfdText();
      std::string before;
      SplitAtDelimiter(after, before, "//");
      if (!before.empty() && !after.empty())
        child("note type=" + AddQuotes(value(before)), value(after));
    }
    if (SfdFindFirst("d"))
      child("note displayLabel=" + AddQuotes("Physical facets"), value(SfdText()));
  }

  if (children.empty())
    return;
  children.append(xml::kCrlfTabTab);
  sDocument.append(xml::kCrlfTabTab);
  sDocument.append(XmlTags("physicalDescription", children));
}

void Utf8MarcRecordClass::XmlModsAbstractAndContents(std::string &sDocument) {
  const auto write = [&](const char *tag, const std::string &element, const char *codes) {
    for (bool found = FldFindFirst(tag); found; found = FldFindNext()) {
      std::string path = element;
      if (SfdFindFirst("u"))
        path += " xlink:simplelink=" + AddQuotes(xml::ModsValue(*this, SfdText()));
      SfdMoveTop();
      sDocument.append(xml::kCrlfTabTab);
      sDocument.append(XmlAssembleElement(path, 0, codes, "", " ", false, false));
    }
  };
  write("520", "abstract", "ab");
  write("505", "tableOfContents", "agrt");
}

void Utf8MarcRecordClass::XmlModsTargetAudience(std::string &sDocument) {
  // The fixed values of the designated 008, which the document keeps using once it is deleted.
  const auto the008 = [this](int position, int length) {
    return xml::Designated008Value(FieldAt(Field008Index), position, length);
  };
  for (bool found = FldFindFirst("521"); found; found = FldFindNext()) {
    sDocument.append(xml::kCrlfTabTab);
    if (SfdMoveFirst())
      sDocument.append(XmlAssembleElement("targetAudience", 0, "ab", "", " ", false, false));
  }
  const std::string format = MarcRecordFormat();
  if (format.size() != 1 || std::string_view("BDFM").find(format[0]) == std::string_view::npos)
    return;
  const std::string_view audience = TargetAudience(the008(22, 1));
  if (audience.empty())
    return;
  sDocument.append(xml::kCrlfTabTab);
  sDocument.append(
      XmlTags("targetAudience authority=" + AddQuotes("marctarget"), std::string(audience)));
}

void Utf8MarcRecordClass::XmlModsNotes(std::string &sDocument, bool bEnriched) {
  const auto value = [this](std::string_view text) { return xml::ModsValue(*this, text); };
  for (bool found = FldFindFirst("5"); found; found = FldFindNext()) {
    const std::string tag = FldTag();
    if (IsNoteWrittenElsewhere(tag))
      continue;
    if (bEnriched && FldNorm().starts_with("ALSO AVAILABLE AS"))
      continue;
    std::string note;
    if (tag == "500") {
      std::string path = "note";
      if (SfdMoveFirst()) {
        // The label comes from the first live subfield, whatever its code.
        bool live = true;
        while (live && SfdDeleted())
          live = SfdMoveNext();
        const std::string first = live ? SfdText() : std::string();
        const std::size_t tab = first.find('\t');
        if (tab != std::string::npos)
          path += " displayLabel=" + AddQuotes(value(std::string_view(first).substr(tab + 1)));
        SfdMoveFirst();
        note = XmlAssembleElement(path, 0, "a", "", " ", bEnriched, true);
      }
    } else {
      std::string path = "note";
      if (SfdFindFirst("u"))
        path += " xlink:simpleLink=" + AddQuotes(value(SfdText()));
      if (tag == "511")
        path += " type=" + AddQuotes("performers");
      else if (tag == "518")
        path += " type=" + AddQuotes("venue");
      SfdMoveTop();
      note = XmlAssembleElement(path, 0, kNoteCodes, "", " ", false, false);
    }
    sDocument.append(xml::kCrlfTabTab);
    sDocument.append(note);
  }

  if (!FldFindFirst("245") || !SfdFindFirst("c"))
    return;
  std::string label;
  const std::string statement = SfdText();
  const std::size_t tab = statement.find('\t');
  if (tab != std::string::npos) {
    label = " displayLabel=" + AddQuotes(value(std::string_view(statement).substr(tab + 1)));
    SfdText(statement.substr(0, tab));
  }
  sDocument.append(xml::kCrlfTabTab);
  sDocument.append("<note type=" + AddQuotes("statement of responsibility") + label + ">");
  xml::AppendModsValue(*this, sDocument, SfdText());
  sDocument.append("</note>");
}

} // namespace vellum
