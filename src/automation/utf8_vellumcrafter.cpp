// Forwarding of the public class: each member creates the record object when there is none and
// calls its operation of the same name and kind with the caller's arguments.
#include "vellumcrafter/utf8_vellumcrafter.h"

#include "automation/utf8_marc_file.h"
#include "record/utf8_marc_record.h"

namespace vellum {

Utf8Vellumcrafter::Utf8Vellumcrafter() = default;
Utf8Vellumcrafter::~Utf8Vellumcrafter() = default;

Utf8MarcRecordClass &Utf8Vellumcrafter::Record() {
  if (!MarcRecord)
    MarcRecord = std::make_unique<Utf8MarcRecordClass>();
  return *MarcRecord;
}

Utf8MarcFileClass &Utf8Vellumcrafter::File() {
  if (!MarcFile)
    MarcFile = std::make_unique<Utf8MarcFileClass>();
  return *MarcFile;
}

// ---- The file reader ----
Variant Utf8Vellumcrafter::FileCharacterizeCharacterSet() {
  return Variant(File().CharacterizeCharacterSet());
}
void Utf8Vellumcrafter::FileClose() { File().CloseFile(); }
bool Utf8Vellumcrafter::FileEnd() { return File().EndOfFile(); }
bool Utf8Vellumcrafter::FileIsSegmented() { return File().FileIsSegmented(); }
std::string Utf8Vellumcrafter::FileName() { return File().MarcFileName(); }
void Utf8Vellumcrafter::FileName(const std::string &v) { File().MarcFileName(v); }
void Utf8Vellumcrafter::FileOpen(const std::string &sMarcFileName) {
  File().OpenFile(sMarcFileName);
}
bool Utf8Vellumcrafter::FileReadNextRecord(std::string &sRecord) {
  return File().ReadNextRecord(sRecord, false);
}
Long Utf8Vellumcrafter::FileRecordIndex() { return File().RecordIndex(); }
bool Utf8Vellumcrafter::FileEndedInsideRecord() const {
  return MarcFile && MarcFile->EndedInsideRecord();
}

// ---- Normalization ----
std::string Utf8Vellumcrafter::NormalizationScheme() { return Record().NormalizationScheme(); }
void Utf8Vellumcrafter::NormalizationScheme(const std::string &v) {
  Record().NormalizationScheme(v);
}

// ---- Character sets ----
std::string Utf8Vellumcrafter::CharacterSetIn() { return Record().CharacterSetIn(); }
void Utf8Vellumcrafter::CharacterSetIn(const std::string &v) { Record().CharacterSetIn(v); }
std::string Utf8Vellumcrafter::CharacterSetOut() { return Record().CharacterSetOut(); }
void Utf8Vellumcrafter::CharacterSetOut(const std::string &v) { Record().CharacterSetOut(v); }

// Cursors, the current field and subfield, the leader
std::string Utf8Vellumcrafter::Leader() { return Record().Leader(); }
std::string Utf8Vellumcrafter::GetLeaderValue(Integer MarcLeaderPosition,
                                              Integer MarcLeaderLength) {
  return Record().GetLeaderValue(MarcLeaderPosition, MarcLeaderLength);
}
std::string Utf8Vellumcrafter::MarcRecordFormat() { return Record().MarcRecordFormat(); }
std::string Utf8Vellumcrafter::FldText() { return Record().FldText(); }
std::string Utf8Vellumcrafter::FldTag() { return Record().FldTag(); }
std::string Utf8Vellumcrafter::FldInd() { return Record().FldInd(); }
Variant Utf8Vellumcrafter::FldInd1() { return Variant(Record().FldInd1()); }
Variant Utf8Vellumcrafter::FldInd2() { return Variant(Record().FldInd2()); }
bool Utf8Vellumcrafter::FldIsControl() { return Record().FldIsControl(); }
bool Utf8Vellumcrafter::FldDeleted() { return Record().FldDeleted(); }
std::string Utf8Vellumcrafter::FldDirectory() { return Record().FldDirectory(); }
std::string Utf8Vellumcrafter::FldNextTag() { return Record().FldNextTag(); }
std::string Utf8Vellumcrafter::FldPrevTag() { return Record().FldPrevTag(); }
bool Utf8Vellumcrafter::FldWasFound() { return Record().FldWasFound(); }
Integer Utf8Vellumcrafter::FldPointer() { return Record().FldPointer(); }
void Utf8Vellumcrafter::FldPointer(Integer vNewValue) { Record().FldPointer(vNewValue); }
void Utf8Vellumcrafter::FldLoadInfo(std::string &sTag, std::string &sIndicators,
                                    std::string &sField) {
  Record().FldLoadInfo(sTag, sIndicators, sField);
}
void Utf8Vellumcrafter::FldGetInfo(std::string &sTag, std::string &sIndicators,
                                   std::string &sField) {
  Record().FldGetInfo(sTag, sIndicators, sField);
}
std::string Utf8Vellumcrafter::SfdCode() { return Record().SfdCode(); }
std::string Utf8Vellumcrafter::SfdText() { return Record().SfdText(); }
std::string Utf8Vellumcrafter::SfdNorm() { return Record().SfdNorm(); }
std::string Utf8Vellumcrafter::SfdNormNaco() { return Record().SfdNormNaco(); }
bool Utf8Vellumcrafter::SfdDeleted() { return Record().SfdDeleted(); }
bool Utf8Vellumcrafter::SfdWasFound() { return Record().SfdWasFound(); }
Integer Utf8Vellumcrafter::SfdPointer() { return Record().SfdPointer(); }
void Utf8Vellumcrafter::SfdPointer(Integer vNewValue) { Record().SfdPointer(vNewValue); }
bool Utf8Vellumcrafter::SfdMoveFirst() { return Record().SfdMoveFirst(); }
bool Utf8Vellumcrafter::SfdMoveLast() { return Record().SfdMoveLast(); }
bool Utf8Vellumcrafter::SfdMoveNext() { return Record().SfdMoveNext(); }
bool Utf8Vellumcrafter::SfdMovePrev() { return Record().SfdMovePrev(); }
bool Utf8Vellumcrafter::SfdMoveTop() { return Record().SfdMoveTop(); }
bool Utf8Vellumcrafter::SfdMoveBottom() { return Record().SfdMoveBottom(); }
// String utilities
std::string Utf8Vellumcrafter::ReplaceCharacters(const std::string &sIn,
                                                 const std::string &sCharacterToRemove,
                                                 const std::string &sReplacementCharacter) {
  return Record().ReplaceCharacters(sIn, sCharacterToRemove, sReplacementCharacter, false);
}
std::string Utf8Vellumcrafter::RemoveSpacesAroundDelimiters(const std::string &sText) {
  return Record().RemoveSpacesAroundDelimiters(sText);
}
std::string Utf8Vellumcrafter::RemoveSpaces(const std::string &sText) {
  return Record().RemoveSpaces(sText);
}
std::string Utf8Vellumcrafter::RemoveDelimiters(const std::string &sMarcText,
                                                const std::string &sDelimiterReplacement) {
  return Record().RemoveDelimiters(sMarcText, sDelimiterReplacement);
}
std::string Utf8Vellumcrafter::LeftPad(const std::string &sIn, Integer iFinishedLengthInOctets,
                                       const std::string &sPaddingCharacter) {
  return Record().LeftPad(sIn, iFinishedLengthInOctets, sPaddingCharacter);
}
std::string
Utf8Vellumcrafter::RemoveRepeatedCharacters(const std::string &sOriginalString,
                                            const std::string &sSingleCharToRemoveIfMultiple) {
  return Record().RemoveRepeatedCharacters(sOriginalString, sSingleCharToRemoveIfMultiple);
}
Long Utf8Vellumcrafter::ExtractSubfield(const std::string &sOriginalField,
                                        const std::string &sSubfieldCodeWithoutDelimiter,
                                        std::string &sReturnedSubfieldText,
                                        Long lStartingPosition) {
  return Record().ExtractSubfield(sOriginalField, sSubfieldCodeWithoutDelimiter,
                                  sReturnedSubfieldText, lStartingPosition);
}
std::string Utf8Vellumcrafter::SafeMid(const std::string &sSourceString, Long lStart,
                                       Long lLengthInCharacters,
                                       bool bStartIsGivenInUtf8CharactersNotOctets) {
  return Record().SafeMid(sSourceString, lStart, lLengthInCharacters,
                          bStartIsGivenInUtf8CharactersNotOctets);
}
Long Utf8Vellumcrafter::Rat(const std::string &sSourceString, const std::string &sStringToFind) {
  return Record().Rat(sSourceString, sStringToFind);
}
std::string Utf8Vellumcrafter::SafeRight(const std::string &sSourceString,
                                         Long lLengthInCharacters) {
  return Record().SafeRight(sSourceString, lLengthInCharacters);
}
std::string Utf8Vellumcrafter::SafeStuff(const std::string &sOriginalText,
                                         const Variant &lStartingPositionInOctets,
                                         Integer iLengthToRemoveInOctets,
                                         const std::string &sReplacementText) {
  return Record().SafeStuff(sOriginalText, lStartingPositionInOctets.ToLong(),
                            iLengthToRemoveInOctets, sReplacementText);
}
Long Utf8Vellumcrafter::LengthInCharacters(const std::string &sString) {
  return Record().LengthInCharacters(sString);
}
bool Utf8Vellumcrafter::IsTrue(const std::string &sInput) { return Record().IsTrue(sInput); }
Long Utf8Vellumcrafter::SafeLen(const std::string &sString) { return Record().SafeLen(sString); }
std::string Utf8Vellumcrafter::AddSpacesAroundDelimiters(const std::string &sInputMarcString) {
  return Record().AddSpacesAroundDelimiters(sInputMarcString);
}
Long Utf8Vellumcrafter::CLCL(const std::string &sString1, const std::string &sString2) {
  return Record().CLCL(sString1, sString2);
}
// Case-changing functions and character tests
// Case-changing string functions
std::string Utf8Vellumcrafter::LCaseFirstWord(const std::string &sString) {
  return Record().LCaseFirstWord(sString);
}
std::string Utf8Vellumcrafter::SafeUCase(const std::string &sSourceString) {
  return Record().SafeUCase(sSourceString);
}
std::string Utf8Vellumcrafter::UCaseFirstWord(const std::string &sString) {
  return Record().UCaseFirstWord(sString, false);
}
std::string Utf8Vellumcrafter::SafeLCase(const std::string &sSourceString) {
  return Record().SafeLCase(sSourceString);
}
// Character tests
std::string Utf8Vellumcrafter::LastNondiacriticCharacter(const std::string &sMarcString) {
  return Record().LastNondiacriticCharacter(sMarcString);
}
bool Utf8Vellumcrafter::StringIsNumeric(const std::string &sInString,
                                        const std::string &sAdditionalAllowedCharacters) {
  return Record().StringIsNumeric(sInString, sAdditionalAllowedCharacters);
}
std::string Utf8Vellumcrafter::CharCategory(const std::string &sChar) {
  return Record().CharCategory(sChar);
}
bool Utf8Vellumcrafter::CharIsAlpha(const std::string &sInChar) {
  return Record().CharIsAlpha(sInChar);
}
bool Utf8Vellumcrafter::CharIsLower(const std::string &sInChar) {
  return Record().CharIsLower(sInChar);
}
bool Utf8Vellumcrafter::CharIsNumeric(const std::string &sInChar, Integer &iReturnValue) {
  return Record().CharIsNumeric(sInChar, iReturnValue);
}
bool Utf8Vellumcrafter::CharIsNumeric(const std::string &sInChar) {
  return Record().CharIsNumeric(sInChar);
}
bool Utf8Vellumcrafter::CharIsUpper(const std::string &sInChar) {
  return Record().CharIsUpper(sInChar);
}
// Normalization
std::string Utf8Vellumcrafter::NormalizeStandardNumber(const std::string &sStandardNumberTag,
                                                       const std::string &sStandardNumberText) {
  return Record().NormalizeStandardNumber(sStandardNumberTag, sStandardNumberText);
}
std::string Utf8Vellumcrafter::NormalizeWholeField(
    const std::string &sNormalizationScheme, const std::string &sMarcFormat,
    const std::string &sTag, const std::string &sIndicators, const std::string &sInputText,
    std::string &sReturnedSubfieldsOfInterestButNotNormalized) {
  return Record().NormalizeWholeField(sNormalizationScheme, sMarcFormat, sTag, sIndicators,
                                      sInputText, sReturnedSubfieldsOfInterestButNotNormalized);
}
std::string Utf8Vellumcrafter::FldNorm() { return Record().FldNorm(); }
Variant Utf8Vellumcrafter::FldNormNACO() { return Variant(Record().FldNormNACO()); }
std::string Utf8Vellumcrafter::NormString(const std::string &sCharacterString, bool bTrim) {
  return Record().NormString(sCharacterString, bTrim);
}
Variant Utf8Vellumcrafter::ListSubfieldsForNormalization(const std::string &sFormat,
                                                         const std::string &sTag) {
  return Variant(Record().ListSubfieldsForNormalization(sFormat, sTag));
}
std::string Utf8Vellumcrafter::RemoveNonfilingCharacters(const std::string &sRecordType,
                                                         const std::string &sTag,
                                                         std::string &sIndicators,
                                                         const std::string &sField) {
  return Record().RemoveNonfilingCharacters(sRecordType, sTag, sIndicators, sField);
}
std::string Utf8Vellumcrafter::NormalizeWholeField(const std::string &sNormalizationScheme,
                                                   const std::string &sMarcFormat,
                                                   const std::string &sTag,
                                                   const std::string &sIndicators,
                                                   const std::string &sInputText) {
  return Record().NormalizeWholeField(sNormalizationScheme, sMarcFormat, sTag, sIndicators,
                                      sInputText);
}
// Field and subfield order rules, cataloging settings
void Utf8Vellumcrafter::SetFldOrder(const std::string &sMarcFormat, const std::string &sBeginTag,
                                    const std::string &sEndTag, Integer iSortMethod) {
  Record().SetFldOrder(sMarcFormat, sBeginTag, sEndTag, iSortMethod);
}
std::string Utf8Vellumcrafter::FldOrderFolder() { return Record().FldOrderFolder(); }
void Utf8Vellumcrafter::FldOrderFolder(const std::string &vNewValue) {
  Record().FldOrderFolder(vNewValue);
}
void Utf8Vellumcrafter::SetSfdOrder(const std::string &sMarcFormat, const std::string &sTag,
                                    const std::string &sInstruction) {
  Record().SetSfdOrder(sMarcFormat, sTag, sInstruction);
}
Integer Utf8Vellumcrafter::SfdMax() { return Record().SfdMax(); }
std::string Utf8Vellumcrafter::SummarizeFieldOrderInstructions(std::string &sType) {
  return Record().SummarizeFieldOrderInstructions(sType);
}
bool Utf8Vellumcrafter::TestFieldOrder() { return Record().TestFieldOrder(); }
void Utf8Vellumcrafter::TestFieldOrder(bool vNewValue) { Record().TestFieldOrder(vNewValue); }
bool Utf8Vellumcrafter::TestSubfieldOrder() { return Record().TestSubfieldOrder(); }
void Utf8Vellumcrafter::TestSubfieldOrder(bool vNewValue) { Record().TestSubfieldOrder(vNewValue); }
bool Utf8Vellumcrafter::FldsOutOfOrder() { return Record().FldsOutOfOrder(); }
bool Utf8Vellumcrafter::SubfieldsOutOfOrder() { return Record().SubfieldsOutOfOrder(); }
std::string Utf8Vellumcrafter::FldsWithSfdsOutOfOrder() {
  return Record().FldsWithSfdsOutOfOrder();
}
bool Utf8Vellumcrafter::MarcRecordModified() { return Record().MarcRecordModified(); }
bool Utf8Vellumcrafter::MakeNoChange() { return Record().MakeNoChange(); }
void Utf8Vellumcrafter::MakeNoChange(bool vNewValue) { Record().MakeNoChange(vNewValue); }
bool Utf8Vellumcrafter::FldOrderChanged() { return Record().FldOrderChanged(); }
bool Utf8Vellumcrafter::SfdOrderChanged() { return Record().SfdOrderChanged(); }
void Utf8Vellumcrafter::ClearFldOrder(const std::string &sMarcFormat) {
  Record().ClearFldOrder(sMarcFormat);
}
void Utf8Vellumcrafter::ClearSfdOrder(const std::string &sMarcFormat) {
  Record().ClearSfdOrder(sMarcFormat);
}
std::string Utf8Vellumcrafter::SortingIndicatorFor653Field() {
  return Record().SortingIndicatorFor653Field();
}
void Utf8Vellumcrafter::SortingIndicatorFor653Field(const std::string &vNewValue) {
  Record().SortingIndicatorFor653Field(vNewValue);
}
std::string Utf8Vellumcrafter::Nuc() { return Record().Nuc(); }
void Utf8Vellumcrafter::Nuc(const std::string &vNewValue) { Record().Nuc(vNewValue); }
bool Utf8Vellumcrafter::AustralianSubdivisionPractice() {
  return Record().AustralianSubdivisionPractice();
}
void Utf8Vellumcrafter::AustralianSubdivisionPractice(bool vNewValue) {
  Record().AustralianSubdivisionPractice(vNewValue);
}
// Field steps, finds and tests
bool Utf8Vellumcrafter::FldMoveFirst() { return Record().FldMoveFirst(true); }
bool Utf8Vellumcrafter::FldMoveNext() { return Record().FldMoveNext(true); }
bool Utf8Vellumcrafter::FldMovePrev() { return Record().FldMovePrev(true); }
bool Utf8Vellumcrafter::FldMoveLast() { return Record().FldMoveLast(true); }
bool Utf8Vellumcrafter::FldMoveTop() { return Record().FldMoveTop(); }
bool Utf8Vellumcrafter::FldMoveBottom() { return Record().FldMoveBottom(); }
bool Utf8Vellumcrafter::FldFindFirst(const std::string &sTagToFind,
                                     const std::string &sNormalizedFieldText) {
  return Record().FldFindFirst(sTagToFind, sNormalizedFieldText);
}
bool Utf8Vellumcrafter::FldFindNext(const std::string &sTagToFind,
                                    const std::string &sNormalizedFieldText) {
  return Record().FldFindNext(sTagToFind, sNormalizedFieldText);
}
bool Utf8Vellumcrafter::FldFindLast(const std::string &sTagToFind,
                                    const std::string &sNormalizedFieldText) {
  return Record().FldFindLast(sTagToFind, sNormalizedFieldText);
}
bool Utf8Vellumcrafter::FldFindPrev(const std::string &sTagToFind,
                                    const std::string &sNormalizedFieldText) {
  return Record().FldFindPrev(sTagToFind, sNormalizedFieldText);
}
bool Utf8Vellumcrafter::SfdFindFirst(const std::string &sSubfieldCode,
                                     const std::string &sNormalizedSubfieldText) {
  return Record().SfdFindFirst(sSubfieldCode, sNormalizedSubfieldText);
}
bool Utf8Vellumcrafter::SfdFindNext(const std::string &sSubfieldCode,
                                    const std::string &sNormalizedSubfieldText) {
  return Record().SfdFindNext(sSubfieldCode, sNormalizedSubfieldText);
}
bool Utf8Vellumcrafter::SfdFindLast(const std::string &sSubfieldCode,
                                    const std::string &sNormalizedSubfieldText) {
  return Record().SfdFindLast(sSubfieldCode, sNormalizedSubfieldText);
}
bool Utf8Vellumcrafter::Sfdfindprev(const std::string &sSubfieldCode,
                                    const std::string &sNormalizedSubfieldText) {
  return Record().Sfdfindprev(sSubfieldCode, sNormalizedSubfieldText);
}
bool Utf8Vellumcrafter::FldTestNext(const std::string &sTag) { return Record().FldTestNext(sTag); }
bool Utf8Vellumcrafter::FldTestFirst(const std::string &sTag) {
  return Record().FldTestFirst(sTag);
}
bool Utf8Vellumcrafter::FldTestPrev(const std::string &sTag) { return Record().FldTestPrev(sTag); }
bool Utf8Vellumcrafter::FldTestLast(const std::string &sTag) { return Record().FldTestLast(sTag); }
bool Utf8Vellumcrafter::SfdTestFirst(const std::string &sSubfieldCode) {
  return Record().SfdTestFirst(sSubfieldCode);
}
bool Utf8Vellumcrafter::SfdTestNext(const std::string &sSubfieldCode) {
  return Record().SfdTestNext(sSubfieldCode);
}
bool Utf8Vellumcrafter::SfdTestPrev(const std::string &sSubfieldCode) {
  return Record().SfdTestPrev(sSubfieldCode);
}
bool Utf8Vellumcrafter::TagCompare(const std::string &sTagWantedOrListOfTags,
                                   const std::string &sComparisonTag, Integer iTagWantedLength) {
  return Record().TagCompare(sTagWantedOrListOfTags, sComparisonTag, iTagWantedLength);
}
void Utf8Vellumcrafter::DumpArray(const std::string &sTagList) {
  Record().DumpArray(sTagList, true);
}
// Fixed fields
std::string Utf8Vellumcrafter::Get008Value(Integer Marc008Position, Integer Marc008Length) {
  return Record().Get008Value(Marc008Position, Marc008Length);
}
Integer Utf8Vellumcrafter::Fld008Length() { return Record().Fld008Length(); }
std::string Utf8Vellumcrafter::GetFixedField(Integer iMarcStartingPosition, Integer iLength) {
  return Record().GetFixedField(iMarcStartingPosition, iLength);
}
void Utf8Vellumcrafter::Change008Value(Integer iStartingPosition, const std::string &sNew008Value) {
  Record().Change008Value(iStartingPosition, sNew008Value);
}
void Utf8Vellumcrafter::ChangeFixedField(Integer iMarcStartingPosition, Integer iLength,
                                         const std::string &sNewValue) {
  Record().ChangeFixedField(iMarcStartingPosition, iLength, sNewValue);
}
// The record, the field store, the subfield store
void Utf8Vellumcrafter::FldAdd(const std::string &sNewTag, const std::string &sNewIndicators,
                               const std::string &sNewFieldText, bool bForceToFirstPosition) {
  Record().FldAdd(sNewTag, sNewIndicators, sNewFieldText, bForceToFirstPosition);
}
void Utf8Vellumcrafter::FldAddGeneric(const std::string &sNewTag, const std::string &sNewIndicators,
                                      const std::string &sNewFieldText, Integer &iForceTagLength) {
  Record().FldAddGeneric(sNewTag, sNewIndicators, sNewFieldText, iForceTagLength);
}
void Utf8Vellumcrafter::FldInsertAfter(const std::string &sNewTag, const std::string &sNewInd,
                                       const std::string &sNewFieldText) {
  Record().FldInsertAfter(sNewTag, sNewInd, sNewFieldText);
}
void Utf8Vellumcrafter::FldInsertBefore(const std::string &sNewTag, const std::string &sNewInd,
                                        const std::string &sNewFieldText) {
  Record().FldInsertBefore(sNewTag, sNewInd, sNewFieldText);
}
void Utf8Vellumcrafter::FldChange(const std::string &sTag, const std::string &sIndicators,
                                  const std::string &sField) {
  Record().FldChange(sTag, sIndicators, sField);
}
void Utf8Vellumcrafter::FldReset(const std::string &sTag, const std::string &sIndicators,
                                 const std::string &sField) {
  Record().FldReset(sTag, sIndicators, sField);
}
void Utf8Vellumcrafter::FldTag(const std::string &vNewValue) { Record().FldTag(vNewValue); }
void Utf8Vellumcrafter::FldInd(const std::string &vNewValue) { Record().FldInd(vNewValue); }
void Utf8Vellumcrafter::FldInd1(const Variant &vNewValue) {
  Record().FldInd1(vNewValue.ToString());
}
void Utf8Vellumcrafter::FldInd2(const Variant &vNewValue) {
  Record().FldInd2(vNewValue.ToString());
}
void Utf8Vellumcrafter::FldDelete() { Record().FldDelete(); }
void Utf8Vellumcrafter::FldUndelete() { Record().FldUndelete(); }
void Utf8Vellumcrafter::FldShiftUp() { Record().FldShiftUp(); }
void Utf8Vellumcrafter::FldShiftDown() { Record().FldShiftDown(); }
void Utf8Vellumcrafter::SfdAdd(const std::string &sSubfieldCode, const std::string &sSubfieldText) {
  Record().SfdAdd(sSubfieldCode, sSubfieldText);
}
void Utf8Vellumcrafter::SfdInsertBefore(const std::string &sSubfieldCode,
                                        const std::string &sSubfieldText) {
  Record().SfdInsertBefore(sSubfieldCode, sSubfieldText);
}
void Utf8Vellumcrafter::SfdInsertAfter(const std::string &sSubfieldCode,
                                       const std::string &sSubfieldText) {
  Record().SfdInsertAfter(sSubfieldCode, sSubfieldText);
}
void Utf8Vellumcrafter::SfdShiftLeft() { Record().SfdShiftLeft(); }
void Utf8Vellumcrafter::SfdShiftRight() { Record().SfdShiftRight(); }
void Utf8Vellumcrafter::SfdChange(const std::string &sSubfieldCode,
                                  const std::string &sSubfieldText) {
  Record().SfdChange(sSubfieldCode, sSubfieldText);
}
void Utf8Vellumcrafter::SfdCode(const std::string &vNewValue) { Record().SfdCode(vNewValue); }
void Utf8Vellumcrafter::SfdText(const std::string &vNewValue) { Record().SfdText(vNewValue); }
void Utf8Vellumcrafter::FldText(const std::string &vNewValue) { Record().FldText(vNewValue); }
void Utf8Vellumcrafter::SfdDelete() { Record().SfdDelete(); }
void Utf8Vellumcrafter::SfdUndelete() { Record().SfdUndelete(); }
std::string Utf8Vellumcrafter::SfdDelim(const std::string &sSubfieldCode) {
  return Record().SfdDelim(sSubfieldCode);
}
std::string Utf8Vellumcrafter::SfdMake(std::string &sSubfieldCode, std::string &sSubfieldText) {
  return Record().SfdMake(sSubfieldCode, sSubfieldText);
}
// Record text in and out
std::string Utf8Vellumcrafter::MarcRecordIn() { return Record().MarcRecordIn(); }
void Utf8Vellumcrafter::MarcRecordIn(const std::string &vNewValue) {
  Record().MarcRecordIn(vNewValue);
}
bool Utf8Vellumcrafter::IsMarc(const std::string &sSuspect) { return Record().IsMarc(sSuspect); }
void Utf8Vellumcrafter::NewRecord(const std::string &sRecordType,
                                  const std::string &sBibliographicLevel) {
  Record().NewRecord(sRecordType, sBibliographicLevel);
}
std::string Utf8Vellumcrafter::MarcRecordOut() { return Record().MarcRecordOut(); }
void Utf8Vellumcrafter::Leader(const std::string &vNewValue) { Record().Leader(vNewValue); }
void Utf8Vellumcrafter::ChangeLeaderValue(Integer iStartingPosition,
                                          const std::string &sNewLeaderValue) {
  Record().ChangeLeaderValue(iStartingPosition, sNewLeaderValue);
}
std::string Utf8Vellumcrafter::SetFormatCode(const std::string &sMarcLeader) {
  return Record().SetFormatCode(sMarcLeader);
}
bool Utf8Vellumcrafter::SerialBibliographicRecord(const std::string &sLeader) {
  return Record().SerialBibliographicRecord(sLeader);
}
bool Utf8Vellumcrafter::IsAuthority() { return Record().IsAuthority(); }
std::string Utf8Vellumcrafter::CharacterEncodingScheme() {
  return Record().CharacterEncodingScheme();
}
void Utf8Vellumcrafter::FldAddGeneric(const std::string &sNewTag, const std::string &sNewIndicators,
                                      const std::string &sNewFieldText) {
  Record().FldAddGeneric(sNewTag, sNewIndicators, sNewFieldText);
}
std::string Utf8Vellumcrafter::IsMarcErrorText() { return Record().IsMarcErrorText(); }
} // namespace vellum
