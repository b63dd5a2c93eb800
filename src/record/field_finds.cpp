// Tag patterns, the field and subfield finds, the tests that run a find and put the cursor back,
// and the diagnostic walk.
//
// A find remembers its arguments so that a continuing find with empty arguments searches on with
// them. The candidate test runs for every field a find passes, so it compares the remembered tag
// list in place and makes the field's normal form only when a text condition applies.
#include <string_view>

#include "platform/host_yield.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

constexpr char kBlank = ' ';

// One item of a tag list against a tag: equal characters or an "X" on either side, position by
// position over the whole item; past the end of the tag only an "X" of the item matches.
bool TagItemMatches(std::string_view item, std::string_view tag) {
  if (item.empty()) {
    return false;
  }
  for (std::size_t i = 0; i < item.size(); ++i) {
    const char wanted = item[i];
    if (wanted == 'X') {
      continue;
    }
    if (i >= tag.size()) {
      return false;
    }
    if (wanted != tag[i] && tag[i] != 'X') {
      return false;
    }
  }
  return true;
}

std::string AsciiUpper(std::string text) {
  for (char &octet : text) {
    if (octet >= 'a' && octet <= 'z') {
      octet = static_cast<char>(octet - 'a' + 'A');
    }
  }
  return text;
}

} // namespace

// ---- Tag patterns ----

bool Utf8MarcRecordClass::TagCompare(const std::string &sTagWantedOrListOfTags,
                                     const std::string &sComparisonTag,
                                     Integer /*iTagWantedLength*/) {
  // Items are separated by blanks; runs of blanks separate like one, and the empty items they
  // would make match nothing anyway.
  const std::string_view list(sTagWantedOrListOfTags);
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(kBlank, start);
    if (end == std::string_view::npos) {
      end = list.size();
    }
    if (TagItemMatches(list.substr(start, end - start), sComparisonTag)) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

// ---- Field finds ----

bool Utf8MarcRecordClass::FieldPassesFind(bool bApplyText) {
  const FieldEntry *field = CurrentFieldEntry();
  if (field == nullptr || field->Deleted || !TagCompare(FieldFindTags, field->Tag)) {
    return false;
  }
  if (!bApplyText || FieldFindText.empty()) {
    return true;
  }
  return FldNorm().starts_with(FieldFindText);
}

namespace {

// The remembered form of a tag list: single blanks, capitals (so "6xx" works as "6XX").
std::string FindTagList(Utf8MarcRecordClass &record, const std::string &sTagToFind) {
  return AsciiUpper(record.RemoveRepeatedCharacters(sTagToFind, " "));
}

} // namespace

bool Utf8MarcRecordClass::FldFindFirst(const std::string &sTagToFind,
                                       const std::string &sNormalizedFieldText) {
  platform::YieldToHost();
  ClearCursorMarks();
  if (!sTagToFind.empty()) {
    FieldFindTags = FindTagList(*this, sTagToFind);
  }
  FieldFindText =
      sNormalizedFieldText.empty() ? std::string() : NormString(sNormalizedFieldText, true);
  for (bool stepped = FldMoveFirst(true); stepped; stepped = FldMoveNext(true)) {
    if (FieldPassesFind(true)) {
      return true;
    }
  }
  return false;
}

bool Utf8MarcRecordClass::FldFindLast(const std::string &sTagToFind,
                                      const std::string &sNormalizedFieldText) {
  ClearCursorMarks();
  if (!sTagToFind.empty()) {
    FieldFindTags = FindTagList(*this, sTagToFind);
  }
  // Without a text this find goes by tag alone but keeps the remembered text for later finds.
  const bool applyText = !sNormalizedFieldText.empty();
  if (applyText) {
    FieldFindText = NormString(sNormalizedFieldText, true);
  }
  for (bool stepped = FldMoveLast(true); stepped; stepped = FldMovePrev(true)) {
    if (FieldPassesFind(applyText)) {
      return true;
    }
  }
  return false;
}

bool Utf8MarcRecordClass::FldFindNext(const std::string &sTagToFind,
                                      const std::string &sNormalizedFieldText) {
  const bool fromTop = FieldCursorAtTop;
  ClearCursorMarks();
  if (!sTagToFind.empty()) {
    FieldFindTags = FindTagList(*this, sTagToFind);
  }
  if (FieldFindTags.empty() || CurrentFieldEntry() == nullptr) {
    return false;
  }
  if (!sNormalizedFieldText.empty()) {
    FieldFindText = NormString(sNormalizedFieldText, true);
  }
  FieldCursorAtTop = fromTop;
  for (bool stepped = FldMoveNext(true); stepped; stepped = FldMoveNext(true)) {
    if (FieldPassesFind(true)) {
      return true;
    }
  }
  return false;
}

bool Utf8MarcRecordClass::FldFindPrev(const std::string &sTagToFind,
                                      const std::string &sNormalizedFieldText) {
  const bool fromBottom = FieldCursorAtBottom;
  ClearCursorMarks();
  if (!sTagToFind.empty()) {
    FieldFindTags = FindTagList(*this, sTagToFind);
  }
  if (FieldFindTags.empty() || (CurrentFieldEntry() == nullptr && !fromBottom)) {
    return false;
  }
  if (!sNormalizedFieldText.empty()) {
    FieldFindText = NormString(sNormalizedFieldText, true);
  }
  FieldCursorAtBottom = fromBottom;
  for (bool stepped = FldMovePrev(true); stepped; stepped = FldMovePrev(true)) {
    if (FieldPassesFind(true)) {
      return true;
    }
  }
  return false;
}

// ---- Subfield finds ----

bool Utf8MarcRecordClass::SubfieldPassesFind(bool bApplyText) const {
  const SubfieldEntry *subfield = CurrentSubfieldEntry();
  // The listed codes are read one by one by the code rule, and each is compared whole.
  if (subfield == nullptr || subfield->Deleted ||
      !field_text::ListHoldsCode(SubfieldFindCodes, subfield->Code, HeldCodeForm())) {
    return false;
  }
  if (!bApplyText || SubfieldFindText.empty()) {
    return true;
  }
  return WithStoredNormalForms(*subfield).NormText().starts_with(SubfieldFindText);
}

namespace {

// What a subfield find does with an empty text argument.
enum class EmptyText {
  kClears, // the remembered text becomes "" and the code alone decides
  kKeeps,  // the code alone decides this time; the remembered text stays for later finds
};

// The common start of the four subfield finds: clears the subfield marks and takes the
// arguments. False when the find fails before searching (no code set to use); otherwise
// applyText says whether the remembered text is a condition of this find.
bool PrepareSubfieldFind(Utf8MarcRecordClass &record, CursorState &finds,
                         const std::string &sSubfieldCode,
                         const std::string &sNormalizedSubfieldText, EmptyText emptyText,
                         bool &applyText) {
  finds.SubfieldCursorAtTop = false;
  finds.SubfieldCursorAtBottom = false;
  if (!sSubfieldCode.empty()) {
    finds.SubfieldFindCodes = sSubfieldCode;
  } else if (record.FldPointer() < 0 || finds.SubfieldFindCodes.empty()) {
    return false;
  }
  applyText = true;
  if (!sNormalizedSubfieldText.empty()) {
    finds.SubfieldFindText = record.NormString(sNormalizedSubfieldText, true);
  } else if (emptyText == EmptyText::kClears) {
    finds.SubfieldFindText.clear();
  } else {
    applyText = false;
  }
  return true;
}

} // namespace

bool Utf8MarcRecordClass::SfdFindFirst(const std::string &sSubfieldCode,
                                       const std::string &sNormalizedSubfieldText) {
  bool applyText = true;
  if (!PrepareSubfieldFind(*this, CursorsToChange(), sSubfieldCode, sNormalizedSubfieldText,
                           EmptyText::kClears, applyText)) {
    return false;
  }
  SfdMoveFirst();
  for (; SubfieldFound; SfdMoveNext()) {
    if (SubfieldPassesFind(applyText)) {
      return true;
    }
  }
  return false;
}

bool Utf8MarcRecordClass::SfdFindLast(const std::string &sSubfieldCode,
                                      const std::string &sNormalizedSubfieldText) {
  bool applyText = true;
  if (!PrepareSubfieldFind(*this, CursorsToChange(), sSubfieldCode, sNormalizedSubfieldText,
                           EmptyText::kClears, applyText)) {
    return false;
  }
  for (SfdMoveLast(); SubfieldFound; SfdMovePrev()) {
    if (SubfieldPassesFind(applyText)) {
      return true;
    }
  }
  return false;
}

bool Utf8MarcRecordClass::SfdFindNext(const std::string &sSubfieldCode,
                                      const std::string &sNormalizedSubfieldText) {
  const bool fromTop = SubfieldCursorAtTop;
  bool applyText = true;
  if (!PrepareSubfieldFind(*this, CursorsToChange(), sSubfieldCode, sNormalizedSubfieldText,
                           EmptyText::kKeeps, applyText)) {
    return false;
  }
  SubfieldCursorAtTop = fromTop;
  for (SfdMoveNext(); SubfieldFound; SfdMoveNext()) {
    if (SubfieldPassesFind(applyText)) {
      return true;
    }
  }
  return false;
}

bool Utf8MarcRecordClass::Sfdfindprev(const std::string &sSubfieldCode,
                                      const std::string &sNormalizedSubfieldText) {
  const bool fromBottom = SubfieldCursorAtBottom;
  bool applyText = true;
  if (!PrepareSubfieldFind(*this, CursorsToChange(), sSubfieldCode, sNormalizedSubfieldText,
                           EmptyText::kKeeps, applyText)) {
    return false;
  }
  SubfieldCursorAtBottom = fromBottom;
  for (SfdMovePrev(); SubfieldFound; SfdMovePrev()) {
    if (SubfieldPassesFind(applyText)) {
      return true;
    }
  }
  return false;
}

// ---- Tests ----

namespace {

// Runs a field find and puts the field cursor, the remembered tag list and the found flag back.
// The remembered text is left as the find set it.
template <typename Find>
bool TestField(Utf8MarcRecordClass &record, CursorState &cursors, Find find) {
  const int field = cursors.CurrentFieldIndex;
  const std::string tags = cursors.FieldFindTags;
  const bool found = cursors.FieldFound;
  find();
  const bool result = cursors.FieldFound;
  record.FldPointer(static_cast<Integer>(field));
  cursors.FieldFindTags = tags;
  cursors.FieldFound = found;
  return result;
}

template <typename Find>
bool TestSubfield(Utf8MarcRecordClass &record, CursorState &cursors, Find find) {
  const int subfield = cursors.CurrentSubfieldIndex;
  const bool found = cursors.SubfieldFound;
  const std::string codes = cursors.SubfieldFindCodes;
  find();
  const bool result = cursors.SubfieldFound;
  record.SfdPointer(static_cast<Integer>(subfield));
  cursors.SubfieldFound = found;
  cursors.SubfieldFindCodes = codes;
  return result;
}

} // namespace

bool Utf8MarcRecordClass::FldTestFirst(const std::string &sTag) {
  return TestField(*this, CursorsToChange(), [&] { FldFindFirst(sTag, ""); });
}

bool Utf8MarcRecordClass::FldTestNext(const std::string &sTag) {
  return TestField(*this, CursorsToChange(), [&] { FldFindNext(sTag, ""); });
}

bool Utf8MarcRecordClass::FldTestPrev(const std::string &sTag) {
  return TestField(*this, CursorsToChange(), [&] { FldFindPrev(sTag, ""); });
}

bool Utf8MarcRecordClass::FldTestLast(const std::string &sTag) {
  return TestField(*this, CursorsToChange(), [&] { FldFindLast(sTag, ""); });
}

bool Utf8MarcRecordClass::SfdTestFirst(const std::string &sSubfieldCode) {
  return TestSubfield(*this, CursorsToChange(), [&] { SfdFindFirst(sSubfieldCode, ""); });
}

bool Utf8MarcRecordClass::SfdTestNext(const std::string &sSubfieldCode) {
  return TestSubfield(*this, CursorsToChange(), [&] { SfdFindNext(sSubfieldCode, ""); });
}

bool Utf8MarcRecordClass::SfdTestPrev(const std::string &sSubfieldCode) {
  return TestSubfield(*this, CursorsToChange(), [&] { Sfdfindprev(sSubfieldCode, ""); });
}

// ---- Diagnostics ----

void Utf8MarcRecordClass::DumpArray(const std::string & /*sTagList*/,
                                    bool /*bIncludeSubfieldDetails*/) const {
  // Kept for callers that still ask for it: the walk it stood for has no output, so there is
  // nothing to do.
}

} // namespace vellum
