// The record object: one MARC 21 record in memory (leader, fields, subfields), its cursors,
// character-set settings, order rules and constant tables. Its state is held in the named parts of
// record/record_parts.h; its operations are defined in the folder of the subsystem they belong
// to. This header shows the whole object section by section.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/octets.h"
#include "record/record_parts.h"
#include "record/subfield_walk.h"
#include "record/utf8_char.h"
#include "vellumcrafter/automation_types.h"

namespace vellum {

// What the load met as it read one field of a record text (record_text_in.cpp).
struct LoadedFieldRead;

// The record object. Its state is held in the parts of record/record_parts.h, inherited privately:
// the operations reach their members by name, and nothing outside the object can. The parts stand
// in the order their members had when they were declared here, a layout the placement of fields
// is measurably quicker with.
class Utf8MarcRecordClass : private SeriesTables,
                            private FieldStore,
                            private CursorState,
                            private OrderRules,
                            private OrderState,
                            private CharacterSetState,
                            private NormalizationState,
                            private CharacterObjects,
                            private CatalogingSettings {
  // The tests' view of the parts (tests/support/record_state.h).
  friend struct RecordTestAccess;

public:
  Utf8MarcRecordClass();
  ~Utf8MarcRecordClass();
  Utf8MarcRecordClass(const Utf8MarcRecordClass &) = delete;
  Utf8MarcRecordClass &operator=(const Utf8MarcRecordClass &) = delete;

  // ---- String utilities (src/record/string_utilities.cpp) ----
  // Positions are 1-based. Those marked "mode" count UTF-8 characters while Utf8Mode is set and
  // octets otherwise; all others count octets. Parameters that are by reference but never written
  // are const references.
  std::string SafeStuff(const std::string &sOriginalText, Long lStartingPositionInOctets,
                        Integer iLengthToRemoveInOctets, const std::string &sReplacementText);
  std::string SafeMid(const std::string &sSourceString, Long lStart, Long lLengthInCharacters = -1,
                      bool bStartIsGivenInUtf8CharactersNotOctets = false);          // mode
  std::string SafeRight(const std::string &sSourceString, Long lLengthInCharacters); // mode
  Long Rat(const std::string &sSourceString, const std::string &sStringToFind);
  Long CLCL(const std::string &sString1, const std::string &sString2); // mode
  Long LengthInCharacters(const std::string &sString);                 // mode
  Long SafeLen(const std::string &sString);                            // mode
  std::string ReplaceCharacters(const std::string &sIn, const std::string &sCharacterToRemove,
                                const std::string &sReplacementCharacter = "",
                                bool bReplaceMultipleSpacesWithSingle = false);
  std::string RemoveRepeatedCharacters(const std::string &sOriginalString,
                                       const std::string &sSingleCharToRemoveIfMultiple = " ");
  std::string RemoveSpaces(const std::string &sText);
  std::string RemoveDelimiters(const std::string &sMarcText,
                               const std::string &sDelimiterReplacement = "");
  std::string AddSpacesAroundDelimiters(const std::string &sInputMarcString);
  std::string RemoveSpacesAroundDelimiters(const std::string &sText);
  std::string LeftPad(const std::string &sIn, Integer iFinishedLengthInOctets,
                      const std::string &sPaddingCharacter = "0");
  Long ExtractSubfield(const std::string &sOriginalField,
                       const std::string &sSubfieldCodeWithoutDelimiter,
                       std::string &sReturnedSubfieldText, Long lStartingPosition = 1);
  bool IsTrue(const std::string &sInput);
  // Not offered by the automation interface.
  std::string RemoveLeadingCharacter(const std::string &sOriginalString,
                                     const std::string &sCharacterToRemove);
  std::string RemoveTrailingCharacter(const std::string &sOriginalString,
                                      const std::string &sCharacterToRemove);

  // ---- Case-changing string functions (src/charprops/case_functions.cpp) ----
  // Per UTF-8 character through the Unicode 3.0 case tables in UTF-8 mode, per octet through the
  // letter lists otherwise. The first-word functions skip a leading delimiter and code.
  std::string SafeUCase(const std::string &sSourceString);
  std::string SafeLCase(const std::string &sSourceString);
  std::string UCaseFirstWord(const std::string &sString, bool bUppercaseAtHyphens = false);
  std::string LCaseFirstWord(const std::string &sString);

  // ---- Character tests (src/charprops/character_tests.cpp) ----
  // Tests of the first character of a text (all of it for StringIsNumeric), by general category
  // in UTF-8 mode and by the MARC-8 letter and digit lists otherwise.
  std::string CharCategory(const std::string &sChar);
  bool CharIsAlpha(const std::string &sInChar);
  bool CharIsUpper(const std::string &sInChar);
  bool CharIsLower(const std::string &sInChar);
  // iReturnValue -99 asks for no value; otherwise it receives the digit's value (plus one for
  // MARC-8 text) when the result is True.
  bool CharIsNumeric(const std::string &sInChar, Integer &iReturnValue);
  bool CharIsNumeric(const std::string &sInChar);
  bool StringIsNumeric(const std::string &sInString,
                       const std::string &sAdditionalAllowedCharacters = "");
  std::string LastNondiacriticCharacter(const std::string &sMarcString);

  // ---- Cursor state and accessors (src/record/cursors.cpp) ----
  // Positioning by slot number; slots are 0-based, -1 for none.
  Integer FldPointer() const;
  void FldPointer(Integer vNewValue);
  Integer SfdPointer() const;
  void SfdPointer(Integer vNewValue);
  bool FldWasFound() const;
  bool SfdWasFound() const;
  std::string FldNextTag() const;
  std::string FldPrevTag() const;

  // Subfield steps in field order; they land on deleted subfields too.
  bool SfdMoveFirst();
  bool SfdMoveNext();
  bool SfdMovePrev();
  bool SfdMoveLast();
  bool SfdMoveTop();
  bool SfdMoveBottom();

  // Readers of the current field, subfield and leader.
  std::string FldTag() const;
  std::string FldInd() const;
  std::string FldInd1() const;
  std::string FldInd2() const;
  std::string FldText();
  bool FldIsControl() const;
  bool FldDeleted() const;
  std::string FldDirectory() const;
  void FldLoadInfo(std::string &sTag, std::string &sIndicators, std::string &sField);
  void FldGetInfo(std::string &sTag, std::string &sIndicators, std::string &sField);
  std::string SfdCode() const;
  std::string SfdText() const;
  std::string SfdNorm() const;
  std::string SfdNormNaco() const;
  bool SfdDeleted() const;
  std::string Leader() const;
  std::string GetLeaderValue(Integer MarcLeaderPosition, Integer MarcLeaderLength) const;
  std::string MarcRecordFormat() const;

private:
  // Slots linked after or before the current field or subfield; -1 for none.
  int NextFieldIndex() const;
  int PrevFieldIndex() const;
  int NextSubfieldIndex() const;
  int PrevSubfieldIndex() const;
  // The field or subfield entry at a slot in use, or nullptr; every store access that starts
  // from a cursor or a link goes through these so a stale slot can never index past the arrays.
  const FieldEntry *FieldAt(int slot) const {
    if (slot < 0 || slot >= FieldSlotCount || static_cast<std::size_t>(slot) >= Fields.size())
      return nullptr;
    return &Fields[static_cast<std::size_t>(slot)];
  }
  FieldEntry *FieldAt(int slot) {
    return const_cast<FieldEntry *>(std::as_const(*this).FieldAt(slot));
  }
  const FieldEntry *CurrentFieldEntry() const;
  FieldEntry *CurrentFieldEntry();
  const SubfieldEntry *CurrentSubfieldEntry() const;
  SubfieldEntry *CurrentSubfieldEntry();
  // Appends what FldText gives for the field, whether current or not; False, with nothing
  // appended, when that is "".
  bool AppendFieldText(const FieldEntry &field, std::string &sOut);

public:
  // How the codes of the text the record holds are read (field_text::CodeLength): as UTF-8 while
  // Utf8Mode holds, as Windows-1252 octets while the fields are held in "L", else as MARC-8 (so
  // also while a translation out of UTF-8 stores its MARC-8).
  field_text::CodeForm HeldCodeForm() const {
    if (Utf8Mode)
      return field_text::CodeForm::kUtf8Character;
    const bool windows1252 = HeldCharacterSet.size() == 1 && HeldCharacterSet.front() == 'L';
    return windows1252 ? field_text::CodeForm::kOctet : field_text::CodeForm::kMarc8;
  }
  // Whether a caller's code is one character of the held set, whole, or none (which the insert
  // refuses by itself): what is more than one character is refused.
  bool IsCallersCodeWhole(std::string_view code) const {
    return code.empty() || field_text::IsOneCode(code, HeldCodeForm());
  }
  // The character a stored code stands for (field_text::CodeCharacter), what the order rules and
  // the finds compare; only a code that opens with an escape needs the held set.
  std::string_view HeldCodeCharacter(std::string_view code) const {
    if (code.empty() || code.front() != octets::kEscape) [[likely]]
      return code;
    return field_text::CodeCharacter(code, HeldCodeForm());
  }

  // ---- Order rules (src/record/field_order.cpp, subfield_order.cpp) ----
  // Field-order and subfield-order rules of the four format groups, the order keys, the position
  // test of the subfield store, and the order options and flags. Rules change only while the
  // record holds no fields; ClearSfdOrder works at any time.
  void ClearFldOrder(const std::string &sMarcFormat);
  void SetFldOrder(const std::string &sMarcFormat, const std::string &sBeginTag,
                   const std::string &sEndTag, Integer iSortMethod);
  std::string SummarizeFieldOrderInstructions(std::string &sType);
  void ClearSfdOrder(const std::string &sMarcFormat);
  void SetSfdOrder(const std::string &sMarcFormat, const std::string &sTag,
                   const std::string &sInstruction);
  Integer SfdMax() const;
  // The folder of the order configuration files; setting it loads them at once.
  std::string FldOrderFolder() const;
  void FldOrderFolder(const std::string &vNewValue);
  bool TestFieldOrder() const;
  void TestFieldOrder(bool vNewValue);
  bool TestSubfieldOrder() const;
  void TestSubfieldOrder(bool vNewValue);
  bool MakeNoChange() const;
  void MakeNoChange(bool vNewValue);
  bool FldsOutOfOrder() const;
  bool SubfieldsOutOfOrder() const;
  bool MarcRecordModified() const;
  bool FldOrderChanged() const;
  bool SfdOrderChanged() const;
  std::string FldsWithSfdsOutOfOrder() const;
  std::string SortingIndicatorFor653Field() const;
  void SortingIndicatorFor653Field(const std::string &vNewValue);
  // Not offered by the automation interface; nothing sets them.
  bool IgnoreSfdOrder() const;
  void IgnoreSfdOrder(bool vNewValue);
  bool PreserveLeadingNumericSubfields() const;
  void PreserveLeadingNumericSubfields(bool vNewValue);

  // For the field and subfield stores and the loaders. The order key of a field; callers split
  // it at Subfield6Marker into OrderKey and LinkKey. Every key selects the tag's subfield rule.
  std::string FieldOrderKey(const std::string &sTag, const std::string &sIndicators,
                            const std::string &sText);
  std::string FldOrderSortKey(int iRuleNumber, Integer iSortMethod, const std::string &sTag,
                              const std::string &sIndicators, const std::string &sText);
  // Makes the subfield-order rule of the tag (in the loaded record's group) the current one.
  void SelectSfdOrderForTag(const std::string &sTag);
  // The group of a code in the current subfield-order rule.
  void FindSubfieldOrderGroup(const std::string &sCode, Integer &iGroupNumber, Integer &iGroupType,
                              std::string &sGroupCodes, Integer &iMatchCount,
                              bool bTitlePrecedes) const;
  // -1: the subfield at the slot belongs before its predecessor; 1: after its successor; 0: it
  // may stay. Subfields is the current field's array.
  Integer TestSfdPositionAgainstOrder(const std::vector<SubfieldEntry> &Subfields,
                                      int iSubfieldSlot);
  // The same answer for a subfield of code c that would stand between previous and next (nullptr
  // for none, not both), ranked as part of a title when titlePart is set; its code must repeat
  // in the current rule for that.
  Integer SfdPositionAnswer(std::string_view c, const SubfieldEntry *previous,
                            const SubfieldEntry *next, bool titlePart) const;
  // Whether the current rule holds the code in more than one group.
  bool SfdCodeRepeats(std::string_view sCode) const;
  // The rank key (RankKeyOf) by which the position test places a subfield of the code in the
  // current field outside a title part; -1 when the test does not place it by keys alone.
  int SfdPlacementKey(std::string_view sCode) const;
  // Built-in rules: one group's, or all of them.
  void SetDefaultFldOrderAuth();
  void SetDefaultFldOrderBib();
  void SetDefaultFldOrderHold();
  void SetDefaultFldOrderOther();
  void SetDefaultSfdOrderAuth();
  void SetDefaultSfdOrderBib();
  void SetDefaultSfdOrderHold();
  void SetDefaultSfdOrderOther();
  void SetDefaultOrderRules();
  // Completion that a load applies to the rules of the record's group.
  static void EnsureGenericFldOrderEntry(FieldOrderTable &table);
  static void CompleteSfdOrderTable(SubfieldOrderTable &table);
  // The configuration loaders (each given the text of a configuration file, read once), the
  // keyword table of the sort methods and the instruction parser.
  void LoadFldOrderFromConfig(const std::string &sMarcFormat, const std::string &sFileText);
  void LoadSfdOrderFromConfig(const std::string &sMarcFormat, const std::string &sFileText);
  static Integer ParseFldSortMethod(const std::string &sKeyword);
  static std::string SummarizeFldOrderTable(const FieldOrderTable &table);
  static void ParseSfdOrderInstruction(SubfieldOrderTable &table, const std::string &sTag,
                                       const std::string &sInstruction);
  static void AddSfdOrderGroup(SubfieldOrderEntry &entry, Integer &iGroupType, std::string &sCodes);
  // The tables and pairing flags of a format group, to read: the order operations above change
  // them. Every field's order key asks for its group's table and pairing flag: those two are
  // inline.
  const FieldOrderTable &FldOrderTableOf(FormatGroup group) const {
    switch (group) {
    case FormatGroup::Authority:
      return AuthFldOrder;
    case FormatGroup::Bibliographic:
      return BibFldOrder;
    case FormatGroup::Holdings:
      return HoldFldOrder;
    case FormatGroup::Other:
      break;
    }
    return OtherFldOrder;
  }
  const SubfieldOrderTable &SfdOrderTableOf(FormatGroup group) const;
  bool PairingFlagOf(FormatGroup group) const {
    switch (group) {
    case FormatGroup::Authority:
      return PairedAuth;
    case FormatGroup::Bibliographic:
      return PairedBib;
    default:
      return PairedHoldOther;
    }
  }
  bool LcPairingFlagOf(FormatGroup group) const;

private:
  // The same tables and flags, for the order operations that change them.
  FieldOrderTable &FldOrderTableToChange(FormatGroup group) {
    return const_cast<FieldOrderTable &>(std::as_const(*this).FldOrderTableOf(group));
  }
  // The group's own table, the shared rules in force copied into it first.
  SubfieldOrderTable &SfdOrderTableToChange(FormatGroup group);
  bool &PairingFlagToSet(FormatGroup group);
  bool &LcPairingFlagToSet(FormatGroup group);
  // FieldOrderKey into sKey, with the position after the text's first "delimiter 6" given (npos
  // for none). False when the key is known to hold no Subfield6Marker, so that splitting it would
  // leave it whole with no link part.
  bool FieldOrderKeyInto(const std::string &sTag, std::string_view sIndicators,
                         std::string_view sText, std::size_t iAfterLink, std::string &sKey);
  void AppendFldOrderSortKey(std::string &sKey, int iRuleNumber, Integer iSortMethod,
                             std::string_view sTag, std::string_view sIndicators,
                             std::string_view sText);
  // What a sort method adds to a key after the rule number.
  void AppendSortMethodPart(std::string &sKey, Integer iSortMethod, std::string_view sTag,
                            std::string_view sIndicators, std::string_view sText);
  // SelectSfdOrderForTag in a format group the caller has worked out.
  void SelectSfdOrderForTag(FormatGroup group, std::string_view sTag);
  std::string LocalInstitutionRank(std::string_view text) const;
  std::string ReferenceSortPart(const std::string &sTag, std::string_view sText);
  std::string FieldLinkSortPart(const std::string &sTag, std::string_view text) const;
  bool TitleSubfieldPrecedes(const std::vector<SubfieldEntry> &Subfields, int iSubfieldSlot);
  bool SubfieldLAfterK(bool titlePart) const;
  // FindSubfieldOrderGroup without copying the codes; without bCountMatches it stops at the
  // first group that matches, and MatchCount is then at most 1.
  SubfieldOrderGroupMatch MatchSubfieldOrderGroup(std::string_view sCode, bool bTitlePrecedes,
                                                  bool bCountMatches = false) const;

public:
  // ---- Construction (src/record/construction.cpp) ----
  // The default 008 pattern of a format letter ("" for a letter without one); its first six
  // characters stand for the date.
  std::string Default008Pattern(const std::string &sFormatLetter) const;

private:
  void BuildDefault008Patterns();

public:
  // ---- Field steps, finds and tests (src/record/field_*.cpp) ----
  // Steps in record order. Passing over deleted fields yields to the host once per field passed;
  // a host that re-enters the object meanwhile may move the cursor, and the step goes on from
  // wherever the cursor then stands.
  bool FldMoveFirst(bool bSkipDeletedFields);
  bool FldMoveNext(bool bSkipDeletedFields);
  bool FldMovePrev(bool bSkipDeletedFields);
  bool FldMoveLast(bool bSkipDeletedFields);
  // Park on the first (last) non-deleted field so that the next forward (backward) step or find
  // lands on that field itself.
  bool FldMoveTop();
  bool FldMoveBottom();
  // Finds by tag pattern list (blank-separated, "X" a wildcard, a short item a prefix) and by the
  // start of the field's normal form; empty arguments reuse the remembered ones as each find says.
  bool FldFindFirst(const std::string &sTagToFind, const std::string &sNormalizedFieldText = "");
  bool FldFindNext(const std::string &sTagToFind = "",
                   const std::string &sNormalizedFieldText = "");
  bool FldFindPrev(const std::string &sTagToFind = "",
                   const std::string &sNormalizedFieldText = "");
  bool FldFindLast(const std::string &sTagToFind, const std::string &sNormalizedFieldText = "");
  // Finds in the current field by a set of codes ("abc": a, b or c) and the start of the stored
  // normal form.
  bool SfdFindFirst(const std::string &sSubfieldCode,
                    const std::string &sNormalizedSubfieldText = "");
  bool SfdFindNext(const std::string &sSubfieldCode = "",
                   const std::string &sNormalizedSubfieldText = "");
  bool Sfdfindprev(const std::string &sSubfieldCode = "",
                   const std::string &sNormalizedSubfieldText = "");
  bool SfdFindLast(const std::string &sSubfieldCode,
                   const std::string &sNormalizedSubfieldText = "");
  // Tests: the find's answer, with the cursor put back where it was.
  bool FldTestFirst(const std::string &sTag);
  bool FldTestNext(const std::string &sTag);
  bool FldTestPrev(const std::string &sTag);
  bool FldTestLast(const std::string &sTag);
  bool SfdTestFirst(const std::string &sSubfieldCode);
  bool SfdTestNext(const std::string &sSubfieldCode);
  bool SfdTestPrev(const std::string &sSubfieldCode);
  // iTagWantedLength is accepted and ignored.
  static bool TagCompare(const std::string &sTagWantedOrListOfTags,
                         const std::string &sComparisonTag, Integer iTagWantedLength = 0);
  // A diagnostic walk that writes nothing.
  void DumpArray(const std::string &sTagList = "", bool bIncludeSubfieldDetails = false) const;

private:
  bool FieldPassesFind(bool bApplyText);
  bool SubfieldPassesFind(bool bApplyText) const;
  void PassDeletedFields(bool bForward);
  void ClearCursorMarks();

public:
  // ---- Fixed fields (src/record/fixed_fields.cpp) ----
  // Positions are 0-based. The 008 operations work on the record's live 008 wherever the cursor
  // stands; the fixed-field operations on the current 006, 007 or 008.
  std::string Get008Value(Integer Marc008Position, Integer Marc008Length) const;
  void Change008Value(Integer iStartingPosition, const std::string &sNew008Value);
  Integer Fld008Length() const;
  std::string GetFixedField(Integer iMarcStartingPosition, Integer iLength);
  void ChangeFixedField(Integer iMarcStartingPosition, Integer iLength,
                        const std::string &sNewValue);
  // Not offered by the automation interface: the 008 a new record of the format starts with; the
  // date fills positions 00-05 (today's "yymmdd" unless exactly six characters are supplied).
  std::string Default008(const std::string &sSingleCharacterMarcFormatCode,
                         const std::string &sSuppliedDateOfCreation);
  // The field that Field008Index designates while it is a live (not deleted) 008, else nullptr.
  const FieldEntry *Live008Field() const;

private:
  // The same field, to change.
  FieldEntry *Live008FieldToChange();
  // Writes a control field's text into its one text entry (made when missing), with the normal
  // forms a fresh store would give it. Changes no flag and no cursor.
  void StoreControlFieldText(FieldEntry &field, const std::string &sText);

public:
  // ---- Field store (src/record/field_store.cpp) ----
  // Every field enters the store through FldAdd or an insert and is placed by its order key;
  // every rewrite of a whole field goes through FldReplace. Tags must be three digits. An 008
  // given while the record has a live 008 is written into that one instead of being added.
  void FldAdd(const std::string &sNewTag, const std::string &sNewIndicators = "",
              const std::string &sNewFieldText = "", bool bForceToFirstPosition = false);
  // iForceTagLength is accepted and ignored.
  void FldAddGeneric(const std::string &sNewTag, const std::string &sNewIndicators,
                     const std::string &sNewFieldText, Integer &iForceTagLength);
  void FldAddGeneric(const std::string &sNewTag, const std::string &sNewIndicators,
                     const std::string &sNewFieldText);
  // Directly after (before) the current field when the order keys allow it, else as FldAdd.
  void FldInsertAfter(const std::string &sNewTag, const std::string &sNewInd,
                      const std::string &sNewFieldText);
  void FldInsertBefore(const std::string &sNewTag, const std::string &sNewInd,
                       const std::string &sNewFieldText);
  void FldChange(const std::string &sTag, const std::string &sIndicators,
                 const std::string &sField);
  void FldReset(const std::string &sTag, const std::string &sIndicators, const std::string &sField);
  void FldTag(const std::string &vNewValue);
  void FldInd(const std::string &vNewValue);
  void FldInd1(const std::string &vNewValue);
  void FldInd2(const std::string &vNewValue);
  void FldDelete();
  void FldUndelete(); // a deleted field cannot be brought back: does nothing
  void FldShiftUp();
  void FldShiftDown();
  // Not offered by the automation interface.
  bool FldChanged() const;
  void FldChanged(bool vNewValue);
  void FldChangedClearAll();
  bool FldBoolean1() const;
  void FldBoolean1(bool vNewValue);
  bool FldBoolean2() const;
  void FldBoolean2(bool vNewValue);

private:
  // Rewrites the current field in its slot while its order key still fits between its
  // neighbours, else marks it deleted and adds it again at its ordered place. A tag that FldAdd
  // would refuse, or a second 008, leaves the field as it was. An empty sTag re-stores the field
  // from its own tag, indicators and text.
  void FldReplace(const std::string &sTag, const std::string &sIndicators,
                  const std::string &sText);
  // A fresh slot for a new field, its entry reset (ResetFieldEntry); the caller sets its
  // Indicators.
  int NewFieldSlot();
  // Empties the store as Fields.assign(1, FieldEntry{}) would, but keeps the entries (and the
  // room of their strings) for the fields of the next record; no slot reaches them meanwhile.
  void EmptyFieldStore();
  static void ResetFieldEntry(FieldEntry &field);
  bool ClearChangedFlagsOfChain();
  // Splits the key into OrderKey and LinkKey; answers how OrderKey compared with the ceiling.
  int StoreFieldOrderKey(FieldEntry &field, std::string key);
  // The same for a key made in field.OrderKey.
  int SplitFieldOrderKey(FieldEntry &field);
  void PlaceNewLastField(int iSlot, bool bPairing, bool bForceToFirstPosition, int iVersusCeiling);
  // PlaceNewLastField's work once the field may have to move or its key be noted; kept out of line
  // so that the test every field of a load passes through stays a quick one.
  [[gnu::noinline]] void SettleNewLastField(int iSlot, bool bPairing, bool bForceToFirstPosition,
                                            int iVersusCeiling);
  // The field that the new last field goes before (bAfter false) or after, or -1 when it stays
  // last; sets the order flags as the placement does.
  int OrderedPlaceOfNewLastField(int iSlot, bool bPairing, bool bForceToFirstPosition,
                                 bool &bAfter);
  // While the chain keys are in order: the first field other than the new last one whose key is
  // above the new field's (or, without bAboveOnly, not below it), -1 when there is none.
  int FirstFieldFromKey(int iNewLast, bool bAboveOnly);
  // Keeps ChainKeys up to date with a field just chained in, or re-keyed where it stands.
  void NoteFieldLinked(int iSlot);
  void RekeyFieldInPlace(int iSlot, std::string_view orderKey);
  // Chain an unchained field in directly before (after) another; take the last field out.
  void LinkFieldBefore(int iSlot, int iBeforeSlot);
  void LinkFieldAfter(int iSlot, int iAfterSlot);
  void UnlinkLastField(int iSlot);
  void MoveLastFieldBefore(int iSlot, int iBeforeSlot);
  void MoveLastFieldAfter(int iSlot, int iAfterSlot);
  void InsertFieldNextToCurrent(const std::string &sNewTag, const std::string &sNewInd,
                                const std::string &sNewFieldText, bool bAfter);

public:
  // ---- Subfield store (src/record/subfield_store.cpp) ----
  // SfdAdd appends a subfield to the current field and moves it into subfield order; the inserts
  // place it after (before) the current subfield and then move it. Without a current field they
  // raise error 9; in a field that has subfields but no current one the inserts do nothing.
  void SfdAdd(const std::string &sSubfieldCode, const std::string &sSubfieldText);
  void SfdInsertBefore(const std::string &sSubfieldCode, const std::string &sSubfieldText);
  void SfdInsertAfter(const std::string &sSubfieldCode, const std::string &sSubfieldText);
  // One place left (right), then on as far as the subfield-order rules ask; a shift against the
  // rules is taken back.
  void SfdShiftLeft();
  void SfdShiftRight();

private:
  // Rebuilds the subfields of the field at the slot (made current) from field text.
  void LoadSubfieldsFromFieldText(int iFieldSlot, std::string_view sFieldText);
  // The same with the positions of all the text's delimiters, in order, found by the caller.
  void LoadSubfieldsFromFieldText(int iFieldSlot, std::string_view sFieldText,
                                  const std::uint32_t *pDelimiters, std::size_t iDelimiterCount);
  // SfdAdd's work, on views of the code and text.
  void AddSubfield(std::string_view sSubfieldCode, std::string_view sSubfieldText);
  void StoreFirstSubfield(FieldEntry &field, std::string_view sCode, std::string_view sText);
  int TakeSubfieldSlot(FieldEntry &field);
  void PointAtSubfield(const FieldEntry &field, int iSlot);
  void SetSubfieldOrderGroup(SubfieldEntry &entry, std::string_view sCode,
                             bool bTitlePrecedes) const;
  // Inserts next to the current subfield of the field, which is the current one (or nullptr).
  void InsertSubfield(FieldEntry *field, std::string_view sSubfieldCode,
                      std::string_view sSubfieldText, bool bAfter);
  void PlaceInsertedSubfield(FieldEntry &current, bool bAfter);
  // The load's AddSubfield of a subfield after the first; bTrimmed: the text comes trimmed.
  void AppendLoadedSubfield(FieldEntry &field, std::string_view sCode, std::string_view sText,
                            bool bTrimmed);
  void StoreInsertedText(SubfieldEntry &entry, std::string_view sCode, std::string_view sText,
                         std::string_view sGivenText);
  // SfdShiftLeft (bLeft) and SfdShiftRight.
  void ShiftCurrentSubfield(bool bLeft);
  void NoteTagWithSubfieldsOutOfOrder(const std::string &sTag, bool bTrim);
  bool UsesLocalSortRule(const std::string &sOrderKey) const;

public:
  // ---- Subfield and field text editing (src/record/field_text_editing.cpp) ----
  // Changing a subfield rebuilds the field text from its live subfields and re-stores the whole
  // field through FldReplace; the subfield cursor keeps its slot number.
  void SfdChange(const std::string &sSubfieldCode, const std::string &sSubfieldText);
  void SfdCode(const std::string &vNewValue);
  void SfdText(const std::string &vNewValue);
  void FldText(const std::string &vNewValue);
  void SfdDelete();
  void SfdUndelete();
  std::string SfdDelim(const std::string &sSubfieldCode) const;
  std::string SfdMake(std::string &sSubfieldCode, std::string &sSubfieldText) const;
  // Not offered by the automation interface.
  std::string FldTextWithOnlyCertainSubfields(const std::string &sSubfieldsToInclude,
                                              const std::string &sSubfieldsToExclude) const;
  void FldInsertSubfieldH(const std::string &sSubfieldHText);
  bool SfdBoolean1() const;
  void SfdBoolean1(bool vNewValue);
  bool Sfdboolean2() const;
  void Sfdboolean2(bool vNewValue);

public:
  // ---- Record text in and out (src/record/record_text*.cpp) ----
  // MarcRecordIn checks ISO 2709 record text (repairing a leader that lost octets before its
  // entry map when only that makes the text acceptable), loads its fields in order and leaves the
  // first live field current; a rejected text leaves an empty record. The directory is never
  // trusted: entries are clamped to the data. MarcRecordOut writes the live fields with a fresh
  // directory, base address and record length, or "" when no valid record text can be written.
  std::string MarcRecordIn() const;
  void MarcRecordIn(const std::string &vNewValue);
  // MarcRecordIn of a text the caller gives up: a text loaded as it came is kept as the record's
  // text itself, not a copy, and vText is left holding room (its content unspecified) that the
  // caller may read its next record into. A text the load rejects is left as it was.
  void MarcRecordInTaking(std::string &vText);
  // The first failed test's message is kept for IsMarcErrorText.
  bool IsMarc(const std::string &sSuspect);
  void NewRecord(const std::string &sRecordType, const std::string &sBibliographicLevel = "m");
  std::string MarcRecordOut();
  // MarcRecordOut written into room the object keeps for the next record: the text stands until
  // the object writes record text again.
  std::string_view MarcRecordOutInPlace();
  // What writing the record out does to it (leader/22-23 "00", the current field selected
  // again), without building the text.
  void TakeRecordOutEffects();
  // The leader is always 24 octets: a shorter value is ignored, a longer one cut to 24.
  void Leader(const std::string &vNewValue);
  // Positions are 0-based; a change that would leave the leader, or start before it, is ignored.
  void ChangeLeaderValue(Integer iStartingPosition, const std::string &sNewLeaderValue);
  std::string SetFormatCode(const std::string &sMarcLeader = "") const;
  bool SerialBibliographicRecord(const std::string &sLeader = "") const;
  bool IsAuthority() const;
  std::string CharacterEncodingScheme() const;
  // Not offered by the automation interface.
  std::string IsMarcErrorText() const;
  std::string Directory() const;
  // Not offered by the automation interface: what the last MarcRecordIn left out of the record,
  // kept empty, wrote over or mended, one note each (LoadReport).
  const std::vector<LoadNote> &LoadNotes() const { return LastLoad.Notes; }
  // The same notes, a subfield code that is not ASCII named as the XML forms write it: in UTF-8,
  // read from the set the record is held in.
  std::vector<LoadNote> LoadNotesAsXmlWritesTheRecord() const;

private:
  void LoadFieldsFromDirectory();
  // Stores the field one directory entry gives, its text cut from the record's data, and notes
  // what the load met as it read it.
  // pDelimiters, when given, lists the subfield delimiters of the field (offsets in it) as the
  // load's one scan found them (FieldDelimiterList); they are listed here otherwise.
  void StoreLoadedField(std::string_view entry, std::string_view field, LoadedFieldRead &read,
                        bool faulty, FieldDelimiterList *pDelimiters = nullptr);
  // FldAdd of a text already known to hold no terminator, as a field cut from record text.
  void AddTerminatorFreeField(std::string_view sNewTag, std::string_view sNewIndicators,
                              std::string_view sNewFieldText, bool bForceToFirstPosition);
  // AddTerminatorFreeField with the delimiters of sNewFieldText already found.
  void AddListedField(std::string_view sNewTag, std::string_view sNewIndicators,
                      std::string_view sNewFieldText, bool bForceToFirstPosition,
                      const FieldDelimiterList &delimiters);
  void FlagModifiedIfResequenced();
  // The record text that a load accepts: the text as given, its leader-repaired form, or the text
  // with its stated length and record terminator mended when its directory and fields are whole
  // (noted in LastLoad); nullptr when none of them passes IsMarc (IsMarcMessage then tells why:
  // the text as given failed, or it is cut short).
  const std::string *AcceptedRecordText(const std::string &sText, std::string &sRepaired);
  // MarcRecordIn; pTaken, when given, is vNewValue itself, which the load may take as its text.
  void LoadRecordText(const std::string &vNewValue, std::string *pTaken);
  // The mended form of a text that failed IsMarc, into sMended, when its directory and fields
  // are whole; False, with IsMarcMessage telling why, when it is not.
  bool MendedRecordText(const std::string &sText, std::string &sMended);
  // Notes one thing the load did (LastLoad).
  void NoteLoad(LoadNote::Kind kind, std::string_view tag, std::string message);
  // Completes the order rules of the loaded record's format group, as the first load of the
  // group after a change of the rules needs them.
  void CompleteOrderRulesOfFormatGroup();
  // The field-order part of that: a catch-all rule for a configured group, else the built-in
  // rules.
  void CompleteFldOrderOf(FormatGroup group);
  void SetDefaultFldOrderOf(FormatGroup group);

public:
  // ---- Cataloging settings (src/cataloging/cataloging_settings.cpp) ----
  std::string Nuc() const;
  void Nuc(const std::string &vNewValue);
  bool AustralianSubdivisionPractice() const;
  void AustralianSubdivisionPractice(bool vNewValue);

  // ---- Normalization services (src/normalize/) ----
  // The matching form of a text: UTF-8 while Utf8Mode is set, else MARC-8 of OutputCharacterSet
  // ("V", or "M" and "O"; any other set gives ""). Runs of blanks become one; bTrim drops blanks
  // at both ends. (string_normalization.cpp)
  std::string NormString(const std::string &sCharacterString, bool bTrim = true);
  // The scheme "V" or "P"; a value whose first non-blank character is not p or v (either case)
  // throws 380 and leaves the scheme as it was. (normalization_scheme.cpp)
  std::string NormalizationScheme();
  void NormalizationScheme(const std::string &vNewValue);

  // Field normal forms by format and tag (field_normalization.cpp). The "V" form is the taken
  // subfields normalized and joined by blanks; the NACO form ("P") keeps delimiter and code in
  // front of each and the first comma of $a. The six-parameter overload also returns the taken
  // subfields before normalization.
  std::string NormalizeWholeField(const std::string &sNormalizationScheme,
                                  const std::string &sMarcFormat, const std::string &sTag,
                                  const std::string &sIndicators, const std::string &sInputText,
                                  std::string &sReturnedSubfieldsOfInterestButNotNormalized);
  std::string NormalizeWholeField(const std::string &sNormalizationScheme,
                                  const std::string &sMarcFormat, const std::string &sTag,
                                  const std::string &sIndicators, const std::string &sInputText);
  std::string FldNorm();
  std::string FldNormNACO();
  std::string ListSubfieldsForNormalization(const std::string &sFormat, const std::string &sTag);
  // Not offered by the automation interface.
  std::string GenerateNacoFormFromRaw(const std::string &sTag, const std::string &sField);
  std::string FldTextNormalizable();
  void FldLoadInfoNormalizable(std::string &sTag, std::string &sIndicators, std::string &sField);

  // The matching form of a standard number (standard_number_normalization.cpp).
  std::string NormalizeStandardNumber(const std::string &sStandardNumberTag,
                                      const std::string &sStandardNumberText);

  // For the subfield store (subfield_normal_forms.cpp). NacoCommaForm is the one NACO comma rule
  // of $a, under the scheme in force. SubfieldFilingText is the text whose normal forms a subfield
  // is stored with ($a without its nonfiling part). StoredSubfieldNormalForms makes the "V" form
  // of the filing text and the NACO form ("P": comma rule on the filing text for $a, else the
  // stored text) and leaves the caller's scheme in force.
  std::string NacoCommaForm(const std::string &sText);
  std::string SubfieldFilingText(const std::string &sCode, const std::string &sTag,
                                 const std::string &sIndicators, const std::string &sText);
  void StoredSubfieldNormalForms(const std::string &sCode, const std::string &sFilingText,
                                 const std::string &sStoredText, std::string &sNormText,
                                 std::string &sNacoText);

private:
  // The loading path's forms of the above: written into the caller's strings (their room is
  // reused), with the scheme named (bNacoScheme: "P") instead of read from the character object.
  // AppendNormString appends the form as if it were a text of its own.
  void AppendNormString(std::string_view sText, bool bTrim, bool bNacoScheme, std::string &sOut);
  void NormStringInto(std::string_view sText, bool bTrim, bool bNacoScheme, std::string &sOut);
  void NacoCommaFormInto(std::string_view sText, bool bNacoScheme, std::string &sOut);
  // Whether NormString runs under the scheme "P".
  bool NacoSchemeInForce();
  // The filing text of a subfield of the field: sText itself, or one made in sScratch.
  std::string_view SubfieldFilingTextOf(std::string_view sCode, const FieldEntry &field,
                                        std::string_view sText, std::string &sScratch);
  void MakeStoredNormalForms(std::string_view sCode, std::string_view sFilingText,
                             std::string_view sStoredText, std::string &sNormText,
                             std::string &sNacoText);
  // The character object keeps its copy of the scheme in step with the record's.
  void KeepCharacterSchemeInStep();
  // Leaves the normal forms of an entry whose text is its filing text as well to their first
  // read, when they are forms of MARC-8 text; false when they are to be made now.
  bool LeaveNormalFormsToFirstRead(SubfieldEntry &entry) const;
  // The entry with its stored normal forms made.
  const SubfieldEntry &WithStoredNormalForms(const SubfieldEntry &entry) const;
  // The MARC-8 normal form of sText under the output character set cSet, appended to sOut.
  static void AppendMarc8NormString(std::string_view sText, char cSet, bool bTrim,
                                    std::string &sOut);
  // True when RemoveNonfilingCharacters would give sText back as it is: no non-sort mark in it
  // and no count of nonfiling characters in the tag's indicator. (nonfiling.cpp)
  bool FilingTextIsWholeText(std::string_view sRecordType, std::string_view sTag,
                             std::string_view sIndicators, std::string_view sText) const;

public:
  // Nonfiling characters (src/cataloging/nonfiling.cpp): the text without its non-sort zones or,
  // failing those, without the characters that the tag's nonfiling indicator counts; that
  // indicator in sIndicators becomes "0".
  std::string RemoveNonfilingCharacters(const std::string &sRecordType, const std::string &sTag,
                                        std::string &sIndicators, const std::string &sField);
  // Not offered by the automation interface: removes the non-sort zones in place, True when it
  // removed text.
  bool RemoveNonfilingZone(std::string &sTextIn);
  // Not offered by the automation interface (src/cataloging/standard_numbers.cpp): deletes every
  // octet that the set does not hold.
  void RemoveCharactersNotInSet(std::string &sText, const std::string &sSet);

  // ---- Call-number filing forms (src/cataloging/call_numbers*.cpp) ----
  // A key that files call numbers of the type in shelf order; "" when the number cannot be read.
  std::string NormalizeCallNumber(const std::string &sCallNumber,
                                  const std::string &sCallNumbertype);
  // Cutter letters taken from the front of sText (uncalled scanner;
  // cataloging/call_number_forms.h).
  void ParseCallNumberCutterLetters(std::string &sText, std::string &sLetters, bool &bFlag);
  // Digit groups taken from the front of sText (uncalled scanner; cataloging/call_number_forms.h).
  void ParseCallNumberDigits(std::string &sText, std::string &sGroups, bool bWideFirst, bool bFlag,
                             std::string &sDigits);
  // (call-number declarations end)

  // ---- Standard numbers and series-numbering patterns (src/cataloging/standard_number_checks.cpp,
  // series_patterns.cpp) ----
  bool CheckISXN(const std::string &sIsbnOrIssn);
  std::string ConvertISBN10To13(const std::string &s10CharacterISBN);
  std::string ConvertISBN13To10(const std::string &s13CharacterISBN);
  std::string ReduceSeriesNumberingToPattern1(const std::string &sSeriesNumbering);
  std::string ReduceSeriesNumberingToPattern2(const std::string &sSeriesNumbering);
  // (standard-number and series-pattern declarations end)

  // ---- 533/539 fixed data and place names (src/cataloging/reproduction_fixed_data.cpp,
  // place_names.cpp) ----
  std::string Convert533Sfd7To539(const std::string &s533Subfield7);
  std::string Convert539To533Sfd7(const std::string &sWhole539Field);
  void ExpandPlaceAbbreviation(std::string &sZ2, const std::string &sOldField, std::string &sField);
  std::string IndirectSubdivisionForm(std::string &sHeading);
  bool IndirectSubdivisionFormIsJurisdiction(std::string &sIn);
  // (533/539 and place-name declarations end)

  // ---- Authority, heading and holdings tests; record tests and series policies
  // (src/cataloging/record_tests.cpp, series_policies.cpp) ----
  bool NationalAuthorityRecord(std::string &sReturnedAuthorityStandardNumber);
  Integer IsTheFullStopAtTheEndProbablyIntegral(const std::string &sHeading);
  bool TestForCallNumber(const std::string &sIndicators, const std::string &sField,
                         const std::string &sTnp);
  // Not offered by the automation interface: tag, occurrence number and "/"-led rest of $6 text.
  void IdentifySubfield6Pieces(const std::string &sIncomingSubfield6Text, std::string &sReturnTag,
                               std::string &sReturnSequence, std::string &sReturnSuffix);
  // Not offered by the automation interface: lines for subfields whose normal form is empty.
  bool TestRecordForEmptySubfields(std::string &sReturnMessages);
  // Not offered by the automation interface: lines for headings that begin with a wrong subfield.
  bool TestRecordForLeadingSubfield(std::string &sReturnMessages);
  // Not offered by the automation interface: lines for fields with a blank subfield code.
  bool TestRecordForBlankSubfieldCodes(std::string &sReturnMessages);
  // Not offered by the automation interface: tag lists of TestRecordForEmptySubfields by format.
  std::string FieldsToTestForEmptySubfieldsBib() const;
  void FieldsToTestForEmptySubfieldsBib(const std::string &vNewValue);  // "*" means all fields
  std::string FieldsToTestForEmptySubfieldsHold() const;                // "*" while unset
  void FieldsToTestForEmptySubfieldsHold(const std::string &vNewValue); // "*" means all fields
  std::string FieldsToTestForEmptySubfieldsAuth() const;                // "*" while unset
  void FieldsToTestForEmptySubfieldsAuth(const std::string &vNewValue); // "*" means all fields
  // Not offered by the automation interface: series practices (644 analysis, 646 classification,
  // 645 tracing, 642 numbering) of LC, of the party DPCC and of this institution (Nuc); the slot
  // of the deciding field goes to lReturnFieldPointer.
  std::string SeriesAnalysisPolicyDlc(Long &lReturnFieldPointer);         // 644 $5 DLC
  std::string SeriesClassificationPolicyDlc(Long &lReturnFieldPointer);   // 646 $5 DLC
  std::string SeriesTracingPolicyDlc(Long &lReturnFieldPointer);          // 645 $5 DLC
  std::string SeriesNumberingPatternDlc(Long &lReturnFieldPointer);       // 642 $5 DLC
  std::string SeriesAnalysisPolicyDpcc(Long &lReturnFieldPointer);        // always "", slot 0
  std::string SeriesClassificationPolicyDpcc(Long &lReturnFieldPointer);  // always "", slot 0
  std::string SeriesTracingPolicyDpcc(Long &lReturnFieldPointer);         // 645 DPCC, then foreign
  std::string SeriesNumberingPatternDpcc(Long &lReturnFieldPointer);      // 642 DPCC, then foreign
  std::string SeriesAnalysisPolicyLocal(Long &lReturnFieldPointer);       // 644 $5 local
  std::string SeriesClassificationPolicyLocal(Long &lReturnFieldPointer); // 646 $5 local
  std::string SeriesTracingPolicyLocal(Long &lReturnFieldPointer);    // 645, first code preferred
  std::string SeriesNumberingPatternLocal(Long &lReturnFieldPointer); // 642 $5 local
  // (record-test declarations end)

  // ---- Date sorting forms (src/cataloging/date_sort_forms.cpp); nothing outside calls them ----
  // The filing key of a $d date text: start year, month-day, C or D, end year, month-day.
  std::string SfdSortingFormD(const std::string &sSfdText);
  // The month-day key MMDD of a text such as "JAN 5"; "" for an empty text.
  std::string SfdSortingFormDExtension(const std::string &sMonthAndDay);
  // Sets the B.C. and C.E. flags from the era marks of sText, dropping or blanking one comma.
  void DetectEraMarkers(std::string &sText, bool &bBeforeCommonEra, bool &bCommonEra);
  // sText without era and circa marks, brackets, a final comma or period and repeated blanks.
  std::string RemoveEraAndCircaMarkers(const std::string &sText);
  // sText from where its date (a four-digit year, else its first digit 1-9) begins.
  std::string FindDateInString(const std::string &sText);
  // (date sort-form declarations end)

  // ---- Roman numerals (src/cataloging/roman_numerals.cpp); nothing outside calls them ----
  // The value of a word (blanks passed over, 0 for a non-letter); can be negative; error 6
  // beyond 32 bits.
  Long RomanNumberValue(const std::string &sNormalizedPutativeRomanNumeral) const;
  // Whether the word as passed in is a written form of the value of its normal form.
  bool IsThisARomanNumeral(const std::string &sPotentialRomanNumeral);
  // The written forms of one place of a value; each raises error 5 for a negative value.
  std::string RomanThousands(Long lValue) const;        // as many "M" as whole thousands
  std::string RomanHundreds(Long lValue) const;         // CD, CM for 4, 9
  std::string RomanHundredsAdditive(Long lValue) const; // CCCC, DCCCC for 4, 9
  std::string RomanTens(Long lValue) const;             // XL, XC for 4, 9
  std::string RomanTensAdditive(Long lValue) const;     // XXXX, LXXXX for 4, 9
  std::string RomanUnits(Long lValue) const;            // IV, IX for 4, 9
  std::string RomanUnitsAdditive(Long lValue) const;    // IIII, VIIII for 4, 9
  // (roman-numeral declarations end)

  // ---- Series-numbering sort forms (src/cataloging/series_sort_forms.cpp); nothing outside
  // calls them. Schemes: 1 matching form, 2 padded numbers, 3 numbers first, 4 by captions.
  std::string NormalizeSeriesNumberForSorting(Long NormalizationMode, std::string sOriginalHeading,
                                              std::string sHeading, std::string sSeriesSubfieldV);
  std::string PadNumbersForSorting(const std::string &sText);
  std::string NormalizeSeriesNumberingNumbersFirst(const std::string &sText);
  std::string NormalizeSeriesNumberingByCaptions(const std::string &sOriginalHeading,
                                                 const std::string &sHeading,
                                                 const std::string &sNumbering);
  std::string RemoveLeadingChapterCaption(const std::string &sText);
  bool StringContainsDigit(std::string sText) const;
  bool TextContainsDigit(const std::string &sText) const;
  // (series sort-form declarations end)

  // ---- Series caption tables (src/cataloging/series_caption_tables.cpp) ----
  void InitializeSeriesNumberingTables();
  std::string StandardizeSeriesCaptions(const std::string &sText, bool bKeep);
  // (series caption-table declarations end)

  // ---- Numero signs, volume captions, ordinal endings (src/cataloging/series_numero.cpp) ----
  std::string ReplaceNumeroSign(const std::string &sText, const std::string &sSign);
  std::string ReplaceNumeroSignOld(const std::string &sText, const std::string &sSign);
  std::string SeparateVolumeCaption(const std::string &sText, bool bBoth);
  bool FirstNonVWordIsRomanNumeral(const std::string &sText);
  std::string RemoveOrdinalSuffixes(const std::string &sText, bool bLast);
  bool OrdinalBelongsToCaption(const std::string &sPreviousWords, const std::string &sRest);
  // (series numero declarations end)

  // ---- Single-letter series captions (src/cataloging/single_letter_captions.cpp) ----
  std::string SeparateSingleLetterCaptions(const std::string &sLetters, const std::string &sText,
                                           bool bBoth);
  bool AdjacentWordIsInList(Long lPosition, const std::string &sText, const std::string &sFirstList,
                            const std::string &sSecondList);
  // (single-letter caption declarations end)

  // ---- Series-numbering segment assembly (src/cataloging/series_segment_assembly.cpp) ----
  void AppendSeriesNumberingSegment(std::string &sAssembled, const std::string &sSegment,
                                    const std::string &sSeparator,
                                    const std::string &sPreviousSeparator, bool bLast);
  void AppendCaptionAndNumber(std::string &sAssembled, std::string &sCaptionText, bool bSlash,
                              bool bNumberSeen, bool bClosing, bool &bSeriesSeen,
                              bool &bCounterExpected);
  void AppendPaddedNumber(std::string &sAssembled, std::string &sNumber);
  // (series segment-assembly declarations end)

  // ---- Series title words in numbering (src/cataloging/series_title_words.cpp) ----
  void RemoveSeriesTitleWordsFromNumbering(const std::string &sOriginalHeading,
                                           const std::string &sHeading, std::string &sAssembled);
  // (series title-word declarations end)

  // ---- Heading sorting forms (src/cataloging/heading_sort_forms.cpp) ----
  std::string FldSortingForm();
  std::string SfdSortingForm(bool bSubfieldComesFromPersonalNameHeading);
  // (heading sort-form declarations end)

  // ---- Chronological subdivision sorting forms (src/cataloging/chronological_sort_forms.cpp)
  std::string SfdSortingFormY(const std::string &sSfdText);
  Integer ChronologicalRangeSortForm(std::string &sRangeText, Long lLastBlankPosition,
                                     bool &bBeforeCommonEra, bool &bCommonEra);
  bool ParseMonthName(const std::string &sText, std::string &sMonthNumber);
  bool DigitFollowsTo(const std::string &sText, Long lPosition);
  // (chronological sort-form declarations end)

  // ---- Character-set settings and record translation (src/translate/character_set_settings.cpp)
  // The set incoming record text is read in (taking effect at the next load), and the set the
  // record is held in: giving it another set translates the record held. Both raise error 380 for
  // a code they do not know.
  std::string CharacterSetIn();
  void CharacterSetIn(const std::string &vNewValue);
  std::string CharacterSetOut();
  void CharacterSetOut(const std::string &vNewValue);
  // Whether the last whole-record translation changed a field.
  bool MarcRecordTranslated() const;
  // Whether each load holds the record in the set it reads it in (CharacterSetOut then gives that
  // set, and nothing is translated) instead of the set CharacterSetOut named before the load.
  // False for a new object.
  bool HoldsRecordInSetRead() const;
  void HoldsRecordInSetRead(bool bHold);
  // Nothing in the system calls these two: MARC-8 marks moved behind the octet that follows them,
  // and, in the second, turned into their combining characters as well.
  void MoveDiacriticsAfterBase(std::string &sText, bool &bChanged);
  void ConvertMarc8DiacriticsToUnicode(std::string &sText, bool &bChanged);
  // The character set of record text: "U", "M", "O", "V", "X" or "Y", followed by a report of
  // the octets no set allows. An empty text asks about the record that the last load accepted.
  std::string CharacterizeCharacterSet(const std::string &sMarcRecord = "");

  // ---- Legacy variant octet tables (src/translate/legacy_octet_tables.cpp) ----
  // Sets up the octet table of a direction between the MARC-8 variants: 0 "M" to "O", 1 "M" to
  // "V", 2 "O" to "M", 3 "O" to "V", 4 "V" to "M", 5 "V" to "O".
  void SetUpTranslation(Long Translation);
  // Sets up the direction "L2M": Windows-1252 fields into MARC-8.
  void SetUpLatinToMarcTranslation();
  // Converts one escape-delimited piece of an 880 field in the direction set up.
  void Translate880FieldTranslateThePiece(std::string &sPiece, bool &bChanged);
  // Runs the direction set up over every field of the record; ends with no current field.
  void TranslateAllFieldsWithTable();
  // Translates one text in the direction set up; an 880 field's text that holds escapes is
  // translated in its Latin, superscript, subscript and Greek-symbol runs only. They set bChanged
  // when the text changed and never clear it.
  void TranslateFieldTextByTable(std::string &sText, bool &bChanged);
  void Translate880FieldTextByTable(std::string &sText, bool &bChanged);
  // Replaces every occurrence of sFind, each search from the start of the text.
  void ReplaceAllInPlace(std::string &sText, const std::string &sFind,
                         const std::string &sReplacement, bool &bChanged);
  // Walks that nothing in the library calls. By pairs: every field by slot, deleted ones
  // included, but control and 880 fields, each replaced octet searched for from the highest slot
  // down. Escaped fields: as TranslateAllFieldsWithTable, over the fields that hold an escape.
  // With resume: as TranslateAllFieldsWithTable, by slot with deleted fields, until an error.
  void TranslateAllFieldsByPairs();
  void TranslateEscapedFields();
  void TranslateAllFieldsWithResume();
  // MARC-8 text with escapes into UTF-8: the Latin runs are converted, the others kept.
  void TranslateMarc8TextWithEscapesToUtf8(std::string &sText, bool &bChanged);

  // ---- Windows-1252 input (src/legacy/windows_1252_input.cpp) ----
  // Windows-1252 text into UTF-8 while Utf8Mode is set, else into MARC-8.
  std::string MsoftAscii2Marc(const std::string &sIn);

  // ---- Windows-1252 display text (src/legacy/windows_1252_display.cpp) ----
  // Record text into text a Windows-1252 screen shows, in flavour 1, 2 or 9 (any other value
  // takes flavour 2's table on UTF-8 text, with flavour 1's empty default replacement).
  std::string Marc2MsoftAscii(const std::string &sIn, const Long &sFlavor);

  // ---- OCLC screen font (src/legacy/oclc_screen_font.cpp) ----
  // Text of the output set into the screen-font form and back, through the "V" set; text held
  // as "U" or "L" comes back unchanged. The forward conversion yields to the host once per octet
  // and never raises.
  std::string Marc2OclcScreenFont(const std::string &sField);
  std::string OclcScreenFont2Marc(const std::string &sField);

  // ---- Diacritic labels (src/legacy/diacritic_labels.cpp) ----
  // Marks, special letters and the spacing "_" "~" "^" as "<-label->" and back.
  std::string TranslateDiacriticsIntoLabels(const std::string &sText);
  std::string TranslateLabelsIntoDiacritics(const std::string &sText);

  // ---- RTF text (src/legacy/rtf_text.cpp) ----
  // Field text as an RTF body ("\uN?" escapes, the delimiter as "\u8225?" and its code), or a
  // whole document around it; and back.
  std::string TranslateMarc2RTF(const std::string &sIn, bool bIncludeRtfWrapper,
                                Integer iFontSizeForRtfInPoints);
  std::string TranslateRTF2Marc(const std::string &sIn);

  // ---- Hexadecimal display form read back (src/legacy/hex_display_read_back.cpp) ----
  // "\&H" and two hexadecimal digits as that octet, every "|" as the delimiter.
  std::string HexDisplay2Marc(const std::string &sField);
  // Hexadecimal digits, two an octet ("0" put in front of an odd count).
  std::string Hex2CharString(const std::string &sIn);

  // ---- Hexadecimal display form (src/display/hex_display.cpp) ----
  // Octets a screen cannot show as "\&H" and two upper-case hexadecimal digits, the delimiter as
  // "|"; which octets, by Utf8Mode.
  std::string Marc2HexDisplay(const std::string &sField);

  // ---- SACO proposal and plain text (src/display/saco_proposal.cpp, plain_text.cpp) ----
  // Field text with subfields as "$" and code, special characters and marks spelled out.
  std::string Marc2SacoProposal(const std::string &sIn);
  // Subfield text as plain ASCII: marks dropped, special letters as their nearest letters.
  std::string Marc2PlainText(const std::string &sIn);

  // ---- Field display forms (src/display/field_display_forms.cpp) ----
  // The current field, or the current subfield, in the display form of a display code: the
  // hexadecimal display form, Windows-1252 screen text, raw text, SACO text, RTF text, the normal
  // forms. "" without a current field (or subfield) and for an unknown code.
  std::string FldTextFormatted(Integer iOutput, bool bIncludeRtfWrapper,
                               Integer iRtfFontSizeInPoints, const std::string &sSubfieldsToInclude,
                               const std::string &sSubfieldsToExclude);
  std::string SfdTextFormatted(Integer iOutput);

  // ---- Record display text (src/display/record_display_text.cpp) ----
  // The whole record for a screen or a rich-text control: the leader and 008 block in a layout,
  // then a line for each field shown. The current field is current again afterwards.
  std::string TextFormatted(Integer iOutput, Integer iFixedFieldFormat, const std::string &sTagList,
                            const bool &bIncludeRtfWrapper, Integer iRtfFontSizeInPoints);
  std::string TextRaw();

  // ---- Printer lines (src/display/printer_lines.cpp) ----
  // One display line as lines that fit the printer, joined by CR LF. Raises 484 when there is
  // no printer.
  std::string BreakLongLinesForPrinter(const std::string &sIn);

  // ---- MARC-8 document text for the XML export (src/xml/marc8_document_conversion.cpp) ----
  // MARC-8 text of the record's set into UTF-8, marks after their base; sets bChanged on a change.
  void TranslateMarc8TextToUtf8(std::string &sText, bool &bChanged);

  // ---- XML export (src/xml/xml_record_out.cpp, xml_text.cpp, marcxml.cpp) ----
  // The record as one XML document in UTF-8: 0 MARCXML, 1 and 3 MADS or MODS by format, 2 Dublin
  // Core in RDF, 4 OAI Dublin Core, 5 enriched MODS; "" for any other code.
  std::string XMLRecordOut(const Long &sForm);
  // The parts of that document, for hosts that gather many records into one collection: the head
  // (the declaration and the root's start tag) and the tail (the root's end tag), which every
  // record the form describes shares, and the record's element between them. XMLRecordOut is the
  // three together; all are "" for a record the form does not describe.
  void XmlCollectionFrame(const Long &sForm, std::string &sHead, std::string &sTail);
  std::string XmlRecordElement(const Long &sForm);
  // Where the record's element lies in a document of the XML export: the head stands before
  // `start`, the tail from `end` on.
  struct XmlElementSpan {
    std::size_t start = 0;
    std::size_t end = 0;
  };
  std::string AddQuotes(const std::string &sInputString) const;
  std::string XmlTags(const std::string &sTag, const std::string &sText) const;
  std::string XmlConditionText(const std::string &sText) const;

private:
  // The document of the form with where its element lies (XMLRecordOut).
  std::string XmlDocument(Long form, XmlElementSpan &span);
  // Appends the MARCXML document of the record (src/xml/marcxml.cpp). A record not held in UTF-8
  // is written from UTF-8 copies of its fields; the record itself is left as it is.
  void WriteMarcXml(std::string &sDocument, XmlElementSpan &span);

public:
  // (XML export declarations end)

  // ---- MODS: element assembly, the document and title information (src/xml/element_assembly.cpp,
  // mods_document.cpp) ----
  // One element from the current field's subfields, from the subfield cursor on: the texts of the
  // subfields whose codes are in sSubfieldCodes, joined by sSeparators (one separator, or a map of
  // codes and separators), up to a subfield with a code of sStopCodes; a leading non-filing part
  // as a nonSort element before it; a TAB label as displayLabel (or dropped). Texts converted to
  // UTF-8 and escaped; the path "" gives the bare text; "" when nothing was taken. The subfield
  // cursor is left where the walk stopped.
  std::string XmlAssembleElement(const std::string &sElementPath, Integer iNonfilingCount,
                                 const std::string &sSubfieldCodes, const std::string &sStopCodes,
                                 const std::string &sSeparators, bool bStripTitlePunctuation,
                                 bool bDropTabLabel);
  // Appends the MODS document of a bibliographic record: the declaration, the modsCollection
  // frame and one mods element holding the groups in their fixed order; bEnriched is the enriched
  // variant (form code 5). `span` is where the mods element lies.
  void XmlModsDocument(std::string &sDocument, bool bEnriched, XmlElementSpan &span);
  // Appends a titleInfo element for each title field (130, 210, 240, 242, 245, 246, 730 and 740
  // but those with second indicator 2) that gives a title, subtitle, part number or part name.
  // Cuts the first $a of such a field at a TAB, the text after it becoming the displayLabel.
  void XmlModsTitleInfo(std::string &sDocument, bool bEnriched);
  // (MODS document declarations end)

  // ---- MODS: names, type of resource and genre (src/xml/mods_names.cpp, mods_genre.cpp) ----
  // The name assemblers: the parts of the current field's name as namePart and displayForm
  // elements; without a $a the document is left as it is. Generic wraps the parts (sField) into
  // one name element with its role and appends sCrlfTabTab and the element to sOut.
  void XmlModsAssembleNamePersonal(std::string &sOut, const std::string &sRole,
                                   const std::string &sType, const std::string &sCrlfTabTab,
                                   const std::string &sAuthority);
  void XmlModsAssembleNameCorporate(std::string &sOut, const std::string &sRole,
                                    const std::string &sType, const std::string &sCrlfTabTab,
                                    const std::string &sAuthority);
  void XmlModsAssembleNameConference(std::string &sOut, const std::string &sRole,
                                     const std::string &sType, const std::string &sCrlfTabTab,
                                     const std::string &sAuthority);
  void XmlModsAssembleNameGeneric(std::string &sOut, const std::string &sField,
                                  const std::string &sType, const std::string &sRole,
                                  const std::string &sCrlfTabTab, const std::string &sAuthority);
  // Appends a name element for each 100, 110, 111, 700, 710, 711 (without $t) and 720 in record
  // order; bEnriched gives every name the authority "naf" and 7XX without $8 "Contributor".
  void XmlModsNameGroup(std::string &sOut, bool bEnriched);
  // Appends the typeOfResource element the leader gives, if any.
  void XmlModsTypeOfResourceGroup(std::string &sOut);
  // Appends the genres the 008 (and for maps the 007s) give for the record's format; returns sOut.
  std::string &XmlRecordOutGenreSection(std::string &sOut, const std::string &sCrlfTabTab);
  // Appends one genre element for each 655 with a subfield a, b, v, x, y or z, in record order.
  void XmlModsGenre655Step(std::string &sOut);
  // Appends the whole genre group: the fixed-field genres, then the 655 genres.
  void XmlModsGenreGroup(std::string &sOut);
  // (MODS name and genre declarations end)

  // ---- MODS: origin, language, physical description, abstract, contents, audience and notes
  // (src/xml/mods_origin.cpp, mods_description.cpp) ----
  // Each appends its groups of the MODS document to sDocument, values converted to UTF-8 from
  // the held set, made safe and escaped; bEnriched is the enriched variant (form code 5).
  // originInfo: places, publisher, dates, edition, issuance and frequency.
  void XmlModsOriginInfo(std::string &sDocument, bool bEnriched);
  // The language elements, from each 041, else from 008/35-37.
  void XmlModsLanguage(std::string &sDocument);
  // physicalDescription: form, digital origin, extent, media type, reformatting quality, notes.
  void XmlModsPhysicalDescription(std::string &sDocument, bool bEnriched);
  // abstract from each 520, then tableOfContents from each 505.
  void XmlModsAbstractAndContents(std::string &sDocument);
  // targetAudience from each 521, then from 008/22.
  void XmlModsTargetAudience(std::string &sDocument);
  // note from the 5XX notes, then the statement of responsibility (cuts 245 $c at a TAB).
  void XmlModsNotes(std::string &sDocument, bool bEnriched);
  // (MODS origin and description declarations end)

  // ---- MODS: subjects and classification (src/xml/mods_subjects.cpp,
  // mods_classification.cpp) ----
  // subject elements from the 6XX headings and the coded subjects (045, 043, 752, 255, 656).
  void XmlModsSubjects(std::string &sDocument);
  // classification elements from the 050, 060, 080, 082, 084 and 086.
  void XmlModsClassification(std::string &sDocument);
  // (MODS subject and classification declarations end)

  // ---- MODS: related items and linking entries (src/xml/mods_related_items.cpp,
  // mods_linking_entries.cpp) ----
  // relatedItem elements: series, original versions, name and title entries, linking entries,
  // electronic locations of related resources.
  void XmlModsRelatedItems(std::string &sDocument);

private:
  // The displayLabel attribute (" displayLabel=..." or "") and the content of the relatedItem of
  // the current linking-entry field (760 to 787). A 773 without $3 and $i has its first $t cut at
  // a TAB in the record.
  void XmlModsLinkingEntry(std::string &sLabelAttribute, std::string &sBody);

public:
  // (MODS related-item declarations end)

  // ---- MODS: identifiers, location, access conditions and record information
  // (src/xml/mods_record_info.cpp) ----
  // identifier elements from the standard numbers and the 856 identifiers.
  void XmlModsIdentifiers(std::string &sDocument);
  // location elements: the first 852 and the 856 addresses.
  void XmlModsLocation(std::string &sDocument, bool bEnriched);
  // accessCondition elements from the 506 and 540.
  void XmlModsAccessConditions(std::string &sDocument);
  // recordInfo: source, creation and change dates, identifier, origin.
  void XmlModsRecordInfo(std::string &sDocument, bool bEnriched);
  // (MODS identifier and record-information declarations end)

  // ---- MADS (src/xml/mads_document.cpp) ----
  // Appends the MADS document of an authority record: the declaration, the madsCollection frame
  // and one mads element, which lies at `span`.
  void XmlMadsDocument(std::string &sDocument, XmlElementSpan &span);
  // The MADS heading elements of the current field, by the last two characters of its tag (name,
  // title, temporal, topic, geographic or genre, then title and part elements, then subdivisions),
  // as one text without line breaks; "" for any other tag. A non-empty authority code is written
  // as the main element's authority attribute. Moves the subfield cursor only.
  std::string XmlMadsAssembleHeading(const std::string &sAuthorityCode);
  // (MADS declarations end)

  // ---- Dublin Core (src/xml/dublin_core.cpp, oai_dublin_core.cpp) ----
  // Appends the Dublin Core document of a bibliographic record in RDF (form 2); `span` is where
  // the element lines under the root lie.
  void XmlDublinCoreRdfDocument(std::string &sDocument, XmlElementSpan &span);
  // Appends the OAI Dublin Core document of a bibliographic record (form 4), likewise.
  void XmlOaiDublinCoreDocument(std::string &sDocument, XmlElementSpan &span);
  // (Dublin Core declarations end)

  // ---- XML text unescaping (src/xml/xml_unescape.cpp) ----
  // Escaped XML text back into record text while Utf8Mode is set (xml/xml_unescape.h): entity
  // references of the fixed table and, when bTranslateUnknownAmpsersandNotations is set, numeric
  // character references replaced; CR and LF removed; C2 A0 made a blank. Outside UTF-8 mode the
  // text comes back unchanged. A hexadecimal reference leaves its character current in the
  // character object.
  std::string XmlUnconditionText(std::string sTextIn, bool bTranslateUnknownAmpsersandNotations);
  // The nearer of two found positions (0 for not found): the other when one is 0, else the
  // smaller.
  Long LesserNonZero(Long lNumeral1, Long lNumeral2);
  // (XML unescaping declarations end)

  // ---- Named and control characters (src/translate/named_character_getters.cpp) ----
  // A getter for every named character of record/named_characters.h that has a UTF-8 form and a
  // MARC-8 form or is a bidirectional formatting character (MarcUmlaut, MarcDegree,
  // MarcRightToLeftMarker, ...). Each gives the character object's UTF-8 form while Utf8Mode is
  // set, else its MARC-8 form for OutputCharacterSet ("" for a bidirectional one). They create
  // the character object when there is none yet and change nothing else.
#define VELLUM_RECORD_NAMED_GETTER_Pair(name) std::string Marc##name();
#define VELLUM_RECORD_NAMED_GETTER_PairV(name) std::string Marc##name();
#define VELLUM_RECORD_NAMED_GETTER_Utf8Only(name) std::string Marc##name();
#define VELLUM_RECORD_NAMED_GETTER_MarcOnly(name)
#define VELLUM_RECORD_NAMED_GETTER_Utf8Alias(name)
#define VELLUM_RECORD_NAMED_GETTER(kind, name, ...) VELLUM_RECORD_NAMED_GETTER_##kind(name)
  VELLUM_NAMED_CHARACTERS(VELLUM_RECORD_NAMED_GETTER)
#undef VELLUM_RECORD_NAMED_GETTER
#undef VELLUM_RECORD_NAMED_GETTER_Utf8Alias
#undef VELLUM_RECORD_NAMED_GETTER_MarcOnly
#undef VELLUM_RECORD_NAMED_GETTER_Utf8Only
#undef VELLUM_RECORD_NAMED_GETTER_PairV
#undef VELLUM_RECORD_NAMED_GETTER_Pair

  // The control characters, one octet each in MARC-8 form whatever the output set: the escape,
  // made here, and the others as the character object gives them.
  std::string MarcEscape();
  std::string MarcDelimiter();
  std::string MarcEndOfField();
  std::string MarcEndOfRecord();
  std::string MarcFill();
  std::string MarcNonSortBegin(); // 88
  std::string MarcNonSortEnd();   // 89

  // ---- MARC-8 to UTF-8 (src/translate/marc8_to_utf8.cpp, marc8_set_names.cpp) ----
  // One field from MARC-8 to UTF-8: escape sequences, EACC, marks after their base, character
  // references, the nonfiling count corrected. Sets bChanged and bError, never clears them.
  void TranslateMarc2Utf8OneField(const std::string &sMarcRecordFormat, const std::string &sTag,
                                  std::string &sIndicators, std::string &sField, bool &bChanged,
                                  bool &bError);
  // One data field from UTF-8 to MARC-8 of OutputCharacterSet: escape sequences at each change of
  // set, combining marks in front of their base, "&#x...;" for a character without a MARC-8
  // form; in an 880 field the sets used are added to sMarc8CharacterSetCodes and named in $6.
  void TranslateUtf82MarcOneField(std::string &sMarc8CharacterSetCodes, const std::string &sTag,
                                  std::string &sText, bool &bChanged, bool &bError);
  // Does nothing.
  void TranslateUtf8Text2Marc(Variant &X, Variant &Y);
  // One piece of MARC-8 text without escape sequences, in the G0 and G1 sets given.
  void TranslateMarc2Utf8Text(const std::string &sMarc8CharacterSetCode0,
                              std::string sMarc8CharacterSetCode1, const std::string &sTag,
                              std::string &sText, bool &bChanged, bool &bError);
  // The escape designation written for a short set code; any other value unchanged.
  std::string TranslateUtf82MarcShortCodeToLong(const std::string &sShortCharacterSetCode);
  // Whether every character of a UTF-8 text lies in the Latin set or is a phonetic letter.
  bool Utf8TextContainsOnlyMarc8Characters(const std::string &sIn);
  // The text with every character that has a substitute replaced by it (substitutes.cpp).
  std::string DecomposeUnicodeCharactersInString(const std::string &sField, bool &bChanged);

private:
  // Decomposes the precomposed characters of a UTF-8 record just loaded, unless the user's
  // preference "BypassAutoDecompose" says not to.
  void AutoDecomposeRecord();
  // The whole-record translations: the dispatcher from RecordCharacterSet to OutputCharacterSet
  // and the directions it runs.
  void TranslateRecordCharacterSet();
  void TranslateRecordMToO();
  void TranslateRecordMToV();
  void TranslateRecordOToM();
  void TranslateRecordOToV();
  void TranslateRecordVToM();
  void TranslateRecordVToO();
  void TranslateLatinToMarcAllFields();
  void TranslateRecordToUtf8();
  void TranslateRecordUtf8ToMarc8();
  void TranslateAnsiToUtf8AllFields();
  // The text of a field in Windows-1252 as MsoftAscii2Marc converts text, but subfield by
  // subfield: each code from 80 up is translated alone (src/legacy/windows_1252_input.cpp).
  std::string Windows1252FieldText(const std::string &sField);
  // Puts the note of each field whose codes are not ASCII (LoadReport::CodesNotAscii) in its
  // place among the load's notes, once the record is in the set the load holds it in: what each
  // code the record text holds was written as; none for a field whose codes it holds none of
  // (src/translate/character_set_settings.cpp).
  void NoteCodesNotAsciiAsHeld();
  // The message of a field's codes as the output writes them: only the codes it holds ("" for
  // none), named in the set the record is held in, or, `writtenAsXml`, as the XML forms write them.
  std::string CodesNotAsciiMessageOf(const FieldCodesNotAscii &field, bool writtenAsXml) const;
  bool RecordOutPossible() const;
  bool WalkRecordOut(std::string *directory, std::string *data, std::size_t &directoryLength,
                     std::size_t &dataLength);
  enum class FieldsOut { Written, Refused, WalkAgain };
  FieldsOut WriteFieldsOut(std::size_t &directoryLength, std::size_t &dataLength);
  void EndRecordOutWalk(Integer remembered, int lastVisited);
  std::string_view RecordOutWalkedAgain();
  template <class Convert> void TranslateFieldsIntoUtf8(Convert convert);
  // Deletes every field 066; makes the normal forms of every subfield again; sets leader/09.
  void DeleteFields066();
  void RefreshStoredNormalForms();
  void SetLeaderEncodingScheme(char scheme);
  // The designations of the non-Latin sets of a list of short codes, each after the separator.
  std::string CharacterSetCodesToEscapes(const std::string &sCharacterSetCodes,
                                         const std::string &sSeparator);
  // The queue of combining marks held back until their base character is written.
  void QueueCombiningMark(const std::string &sMark, std::string_view sClassList);
  std::string FlushCombiningMarks();

public:
  // The record object's character object, created on first use.
  Utf8CharClass &CharObj();

  // ---- The parts (src/record/record_parts.h) ----
  // Read-only, for the free functions and helpers of a subsystem that read one part.
  const FieldStore &Store() const { return *this; }
  const CursorState &Cursors() const { return *this; }
  const OrderRules &Rules() const { return *this; }
  const CharacterSetState &CharacterSets() const { return *this; }
  const SeriesTables &SeriesNumberingTables() const { return *this; }
  const CatalogingSettings &Cataloging() const { return *this; }

private:
  // Writable, for the helpers of the operations that change a part.
  CursorState &CursorsToChange() { return *this; }
  CharacterSetState &CharacterSetsToChange() { return *this; }
};

} // namespace vellum
