// The originInfo group of the MODS document: places, publisher, the dates, edition, issuance and
// frequency. Every value taken from the record, the 008 and leader values included, is converted
// to UTF-8 on its own, made well-formed and escaped.
//
// A walk over the fields with a tag starts with FldFindFirst, which clears any text condition a
// caller's search left, and goes on with FldFindNext without arguments, which reuses the tag
// pattern the first find prepared.
#include <string>
#include <string_view>

#include "record/utf8_marc_record.h"
#include "xml/mods_values.h"
#include "xml/xml_text.h"

namespace vellum {

namespace {

// The children of the group, one a line, each indented by three TABs.
class GroupLines {
public:
  void Add(std::string_view element) {
    if (!text_.empty())
      text_.append("\r\n");
    text_.append(xml::kTabTabTab).append(element);
  }
  const std::string &Text() const { return text_; }

private:
  std::string text_;
};

// The place element around a term: `placeTerm type="..." authority="marccountry"`.
std::string PlaceElement(const Utf8MarcRecordClass &record, const std::string &termType,
                         const std::string &content) {
  const std::string term = "placeTerm type=" + record.AddQuotes(termType) +
                           " authority=" + record.AddQuotes("marccountry");
  return record.XmlTags("place", record.XmlTags(term, content));
}

// The tag texts of the dates of the 008: the element name, then the key date when it is wanted,
// then the remaining attributes.
struct DateTags {
  std::string_view name;
  std::string_view attributes; // after the name (and the key date), with their leading blank
};

// What the type of date 008/06 makes of Date 1 and Date 2; a name "" writes nothing.
struct DatePlan {
  DateTags date1;
  DateTags date2;
};

DatePlan PlanFor(const std::string &typeOfDate) {
  constexpr std::string_view kSingle = " encoding=\"marc\"";
  constexpr std::string_view kStart = " encoding=\"marc\" point=\"start\"";
  constexpr std::string_view kEnd = " encoding=\"marc\" point=\"end\"";
  constexpr std::string_view kQuestionableStart =
      " qualifier=\"questionable\" encoding=\"marc\" point=\"start\"";
  constexpr std::string_view kQuestionableEnd =
      " qualifier=\"questionable\" encoding=\"marc\" point=\"end\"";
  if (typeOfDate.size() != 1)
    return {};
  switch (typeOfDate[0]) {
  case 'e':
  case 'p':
  case 'r':
  case 's':
    return {{"dateIssued", kSingle}, {}};
  case 'c':
  case 'd':
  case 'i':
  case 'k':
  case 'm':
  case 'u':
    return {{"dateIssued", kStart}, {"dateIssued", kEnd}};
  case 'q':
    return {{"dateIssued", kQuestionableStart}, {"dateIssued", kQuestionableEnd}};
  case 't':
    return {{"dateIssued", kSingle}, {"copyrightDate", ""}};
  default:
    return {};
  }
}

std::string DateTagText(const DateTags &tags, bool keyDate) {
  std::string tag(tags.name);
  if (keyDate)
    tag.append(" keyDate=\"yes\"");
  tag.append(tags.attributes);
  return tag;
}

// The elements of the 046 subfields, in the order they are read.
struct CodedDate {
  const char *code;
  std::string_view tag;
};

constexpr CodedDate kCodedDates[] = {
    {"b", "dateIssued encoding=\"marc\" point=\"start\""},
    {"d", "dateIssued encoding=\"marc\" point=\"end\""},
    {"j", "dateModified"},
    {"k", "dateCreated point=\"start\""},
    {"l", "dateCreated point=\"end\""},
    {"m", "dateValid point=\"start\""},
    {"n", "dateValid point=\"end\""},
};

} // namespace

void Utf8MarcRecordClass::XmlModsOriginInfo(std::string &sDocument, bool bEnriched) {
  // The fixed values of the designated 008, which the document keeps using once it is deleted.
  const auto the008 = [this](int position, int length) {
    return xml::Designated008Value(FieldAt(Field008Index), position, length);
  };
  GroupLines lines;
  const auto value = [this](std::string_view text) { return xml::ModsValue(*this, text); };
  const auto element = [&](std::string_view tag, std::string_view text) {
    lines.Add(XmlTags(std::string(tag), value(text)));
  };

  // The country of publication as the 008 codes it, a two-letter code with its trailing blank.
  const std::string country = the008(15, 3);
  if (country != "   " && country.find(MarcFill()) == std::string::npos)
    lines.Add(PlaceElement(*this, "code", value(country)));

  if (FldFindFirst("044") && SfdFindFirst("a"))
    lines.Add(PlaceElement(*this, "text", value(SfdText())));

  if (FldFindFirst("245") && (SfdFindFirst("f") || SfdFindFirst("g"))) {
    const std::string text = SfdText();
    element("dateIssued", std::string_view(text).substr(0, text.find('\t')));
  }

  for (bool found = FldFindFirst("260"); found; found = FldFindNext()) {
    if (SfdFindFirst("a"))
      lines.Add(PlaceElement(*this, "text", value(SfdText())));
    if (SfdFindFirst("b"))
      element("publisher", SfdText());
    if (SfdFindFirst("c"))
      element("dateIssued", SfdText());
    if (SfdFindFirst("g"))
      element("dateCreated", SfdText());
  }

  const DatePlan plan = PlanFor(the008(6, 1));
  if (!plan.date1.name.empty()) {
    constexpr std::string_view kNoDate = "    ";
    const std::string date1 = the008(7, 4);
    const bool date1Written = date1 != kNoDate;
    if (date1Written)
      element(DateTagText(plan.date1, bEnriched), date1);
    if (!plan.date2.name.empty()) {
      const std::string date2 = the008(11, 4);
      if (date2 != kNoDate)
        element(DateTagText(plan.date2, bEnriched && !date1Written), date2);
    }
  }

  for (bool found = FldFindFirst("033"); found; found = FldFindNext()) {
    if (!SfdFindFirst("a"))
      continue;
    const char kind = FldInd().empty() ? ' ' : FldInd()[0];
    if (kind != '0' && kind != '1' && kind != '2')
      continue;
    element("dateCaptured encoding=\"iso8601\" point=\"start\"", SfdText());
    if (kind == '2' && SfdFindNext("a"))
      element("dateCaptured encoding=\"iso8601\" point=\"end\"", SfdText());
  }

  for (bool found = FldFindFirst("046"); found; found = FldFindNext()) {
    for (const CodedDate &coded : kCodedDates) {
      if (SfdFindFirst(coded.code))
        element(coded.tag, SfdText());
    }
  }

  if (FldFindFirst("250") && SfdFindFirst("a"))
    element("edition", SfdText());

  const std::string level = GetLeaderValue(7, 1);
  const bool continuing = level == "b" || level == "i" || level == "s";
  lines.Add(XmlTags("issuance", continuing ? "continuing" : "monographic"));

  // Frequency: the first 310 and every 321, each from its first $a (else its first $b) on; the
  // line is written even when the subfields hold no text.
  const auto frequency = [&] {
    if (!SfdFindFirst("a") && !SfdFindFirst("b"))
      return;
    lines.Add(XmlAssembleElement("frequency", 0, "ab", "", " ", false, false));
  };
  if (FldFindFirst("310"))
    frequency();
  for (bool found = FldFindFirst("321"); found; found = FldFindNext())
    frequency();

  sDocument.append(xml::kCrlfTabTab);
  sDocument.append(XmlTags("originInfo", "\r\n" + lines.Text() + std::string(xml::kCrlfTabTab)));
}

} // namespace vellum
