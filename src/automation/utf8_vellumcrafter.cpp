// Forwarding of the public class: each member creates the record object when there is none and
// calls its operation of the same name and kind with the caller's arguments.
#include "vellumcrafter/utf8_vellumcrafter.h"

#include "automation/utf8_marc_file.h"
#include "record/utf8_marc_record.h"

namespace vellum {

Utf8Vellumcrafter::Utf8Vellumcrafter() = default;
Utf8Vellumcrafter::~Utf8Vellumcrafter() = default;

Utf8MarcRecordClass& Utf8Vellumcrafter::Record() {
  if (!MarcRecord) MarcRecord = std::make_unique<Utf8MarcRecordClass>();
  return *MarcRecord;
}

Utf8MarcFileClass& Utf8Vellumcrafter::File() {
  if (!MarcFile) MarcFile = std::make_unique<Utf8MarcFileClass>();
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
void Utf8Vellumcrafter::FileName(const std::string& v) { File().MarcFileName(v); }
void Utf8Vellumcrafter::FileOpen(const std::string& sMarcFileName) { File().OpenFile(sMarcFileName); }
bool Utf8Vellumcrafter::FileReadNextRecord(std::string& sRecord) {
  return File().ReadNextRecord(sRecord, false);
}
Long Utf8Vellumcrafter::FileRecordIndex() { return File().RecordIndex(); }

// ---- Normalization ----
std::string Utf8Vellumcrafter::NormalizationScheme() { return Record().NormalizationScheme(); }
void Utf8Vellumcrafter::NormalizationScheme(const std::string& v) {
  Record().NormalizationScheme(v);
}

// ---- Character sets ----
std::string Utf8Vellumcrafter::CharacterSetIn() { return Record().CharacterSetIn(); }
void Utf8Vellumcrafter::CharacterSetIn(const std::string& v) { Record().CharacterSetIn(v); }
std::string Utf8Vellumcrafter::CharacterSetOut() { return Record().CharacterSetOut(); }
void Utf8Vellumcrafter::CharacterSetOut(const std::string& v) { Record().CharacterSetOut(v); }

// Cursors, the current field and subfield, the leader
std::string Utf8Vellumcrafter::Leader() { return Record().Leader(); }
std::string Utf8Vellumcrafter::GetLeaderValue(Integer MarcLeaderPosition, Integer MarcLeaderLength) { return Record().GetLeaderValue(MarcLeaderPosition, MarcLeaderLength); }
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
void Utf8Vellumcrafter::FldLoadInfo(std::string& sTag, std::string& sIndicators, std::string& sField) { Record().FldLoadInfo(sTag, sIndicators, sField); }
void Utf8Vellumcrafter::FldGetInfo(std::string& sTag, std::string& sIndicators, std::string& sField) { Record().FldGetInfo(sTag, sIndicators, sField); }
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
std::string Utf8Vellumcrafter::ReplaceCharacters(const std::string& sIn, const std::string& sCharacterToRemove, const std::string& sReplacementCharacter) { return Record().ReplaceCharacters(sIn, sCharacterToRemove, sReplacementCharacter, false); }
std::string Utf8Vellumcrafter::RemoveSpacesAroundDelimiters(const std::string& sText) { return Record().RemoveSpacesAroundDelimiters(sText); }
std::string Utf8Vellumcrafter::RemoveSpaces(const std::string& sText) { return Record().RemoveSpaces(sText); }
std::string Utf8Vellumcrafter::RemoveDelimiters(const std::string& sMarcText, const std::string& sDelimiterReplacement) { return Record().RemoveDelimiters(sMarcText, sDelimiterReplacement); }
std::string Utf8Vellumcrafter::LeftPad(const std::string& sIn, Integer iFinishedLengthInOctets, const std::string& sPaddingCharacter) { return Record().LeftPad(sIn, iFinishedLengthInOctets, sPaddingCharacter); }
std::string Utf8Vellumcrafter::RemoveRepeatedCharacters(const std::string& sOriginalString, const std::string& sSingleCharToRemoveIfMultiple) { return Record().RemoveRepeatedCharacters(sOriginalString, sSingleCharToRemoveIfMultiple); }
Long Utf8Vellumcrafter::ExtractSubfield(const std::string& sOriginalField, const std::string& sSubfieldCodeWithoutDelimiter, std::string& sReturnedSubfieldText, Long lStartingPosition) { return Record().ExtractSubfield(sOriginalField, sSubfieldCodeWithoutDelimiter, sReturnedSubfieldText, lStartingPosition); }
std::string Utf8Vellumcrafter::SafeMid(const std::string& sSourceString, Long lStart, Long lLengthInCharacters, bool bStartIsGivenInUtf8CharactersNotOctets) { return Record().SafeMid(sSourceString, lStart, lLengthInCharacters, bStartIsGivenInUtf8CharactersNotOctets); }
Long Utf8Vellumcrafter::Rat(const std::string& sSourceString, const std::string& sStringToFind) { return Record().Rat(sSourceString, sStringToFind); }
std::string Utf8Vellumcrafter::SafeRight(const std::string& sSourceString, Long lLengthInCharacters) { return Record().SafeRight(sSourceString, lLengthInCharacters); }
std::string Utf8Vellumcrafter::SafeStuff(const std::string& sOriginalText, const Variant& lStartingPositionInOctets, Integer iLengthToRemoveInOctets, const std::string& sReplacementText) { return Record().SafeStuff(sOriginalText, lStartingPositionInOctets.ToLong(), iLengthToRemoveInOctets, sReplacementText); }
Long Utf8Vellumcrafter::LengthInCharacters(const std::string& sString) { return Record().LengthInCharacters(sString); }
bool Utf8Vellumcrafter::IsTrue(const std::string& sInput) { return Record().IsTrue(sInput); }
Long Utf8Vellumcrafter::SafeLen(const std::string& sString) { return Record().SafeLen(sString); }
std::string Utf8Vellumcrafter::AddSpacesAroundDelimiters(const std::string& sInputMarcString) { return Record().AddSpacesAroundDelimiters(sInputMarcString); }
Long Utf8Vellumcrafter::CLCL(const std::string& sString1, const std::string& sString2) { return Record().CLCL(sString1, sString2); }
// Case-changing functions and character tests
// Case-changing string functions
std::string Utf8Vellumcrafter::LCaseFirstWord(const std::string& sString) { return Record().LCaseFirstWord(sString); }
std::string Utf8Vellumcrafter::SafeUCase(const std::string& sSourceString) { return Record().SafeUCase(sSourceString); }
std::string Utf8Vellumcrafter::UCaseFirstWord(const std::string& sString) { return Record().UCaseFirstWord(sString, false); }
std::string Utf8Vellumcrafter::SafeLCase(const std::string& sSourceString) { return Record().SafeLCase(sSourceString); }
// Character tests
std::string Utf8Vellumcrafter::LastNondiacriticCharacter(const std::string& sMarcString) { return Record().LastNondiacriticCharacter(sMarcString); }
bool Utf8Vellumcrafter::StringIsNumeric(const std::string& sInString, const std::string& sAdditionalAllowedCharacters) { return Record().StringIsNumeric(sInString, sAdditionalAllowedCharacters); }
std::string Utf8Vellumcrafter::CharCategory(const std::string& sChar) { return Record().CharCategory(sChar); }
bool Utf8Vellumcrafter::CharIsAlpha(const std::string& sInChar) { return Record().CharIsAlpha(sInChar); }
bool Utf8Vellumcrafter::CharIsLower(const std::string& sInChar) { return Record().CharIsLower(sInChar); }
bool Utf8Vellumcrafter::CharIsNumeric(const std::string& sInChar, Integer& iReturnValue) { return Record().CharIsNumeric(sInChar, iReturnValue); }
bool Utf8Vellumcrafter::CharIsNumeric(const std::string& sInChar) { return Record().CharIsNumeric(sInChar); }
bool Utf8Vellumcrafter::CharIsUpper(const std::string& sInChar) { return Record().CharIsUpper(sInChar); }
// Normalization
std::string Utf8Vellumcrafter::NormalizeStandardNumber(const std::string& sStandardNumberTag, const std::string& sStandardNumberText) { return Record().NormalizeStandardNumber(sStandardNumberTag, sStandardNumberText); }
std::string Utf8Vellumcrafter::NormalizeWholeField(const std::string& sNormalizationScheme, const std::string& sMarcFormat, const std::string& sTag, const std::string& sIndicators, const std::string& sInputText, std::string& sReturnedSubfieldsOfInterestButNotNormalized) { return Record().NormalizeWholeField(sNormalizationScheme, sMarcFormat, sTag, sIndicators, sInputText, sReturnedSubfieldsOfInterestButNotNormalized); }
std::string Utf8Vellumcrafter::FldNorm() { return Record().FldNorm(); }
Variant Utf8Vellumcrafter::FldNormNACO() { return Variant(Record().FldNormNACO()); }
std::string Utf8Vellumcrafter::NormString(const std::string& sCharacterString, bool bTrim) { return Record().NormString(sCharacterString, bTrim); }
Variant Utf8Vellumcrafter::ListSubfieldsForNormalization(const std::string& sFormat, const std::string& sTag) { return Variant(Record().ListSubfieldsForNormalization(sFormat, sTag)); }
std::string Utf8Vellumcrafter::RemoveNonfilingCharacters(const std::string& sRecordType, const std::string& sTag, std::string& sIndicators, const std::string& sField) { return Record().RemoveNonfilingCharacters(sRecordType, sTag, sIndicators, sField); }
std::string Utf8Vellumcrafter::NormalizeWholeField(const std::string& sNormalizationScheme, const std::string& sMarcFormat, const std::string& sTag, const std::string& sIndicators, const std::string& sInputText) { return Record().NormalizeWholeField(sNormalizationScheme, sMarcFormat, sTag, sIndicators, sInputText); }
// Field and subfield order rules, cataloging settings
void Utf8Vellumcrafter::SetFldOrder(const std::string& sMarcFormat, const std::string& sBeginTag, const std::string& sEndTag, Integer iSortMethod) { Record().SetFldOrder(sMarcFormat, sBeginTag, sEndTag, iSortMethod); }
std::string Utf8Vellumcrafter::FldOrderFolder() { return Record().FldOrderFolder(); }
void Utf8Vellumcrafter::FldOrderFolder(const std::string& vNewValue) { Record().FldOrderFolder(vNewValue); }
void Utf8Vellumcrafter::SetSfdOrder(const std::string& sMarcFormat, const std::string& sTag, const std::string& sInstruction) { Record().SetSfdOrder(sMarcFormat, sTag, sInstruction); }
Integer Utf8Vellumcrafter::SfdMax() { return Record().SfdMax(); }
std::string Utf8Vellumcrafter::SummarizeFieldOrderInstructions(std::string& sType) { return Record().SummarizeFieldOrderInstructions(sType); }
bool Utf8Vellumcrafter::TestFieldOrder() { return Record().TestFieldOrder(); }
void Utf8Vellumcrafter::TestFieldOrder(bool vNewValue) { Record().TestFieldOrder(vNewValue); }
bool Utf8Vellumcrafter::TestSubfieldOrder() { return Record().TestSubfieldOrder(); }
void Utf8Vellumcrafter::TestSubfieldOrder(bool vNewValue) { Record().TestSubfieldOrder(vNewValue); }
bool Utf8Vellumcrafter::FldsOutOfOrder() { return Record().FldsOutOfOrder(); }
bool Utf8Vellumcrafter::SubfieldsOutOfOrder() { return Record().SubfieldsOutOfOrder(); }
std::string Utf8Vellumcrafter::FldsWithSfdsOutOfOrder() { return Record().FldsWithSfdsOutOfOrder(); }
bool Utf8Vellumcrafter::MarcRecordModified() { return Record().MarcRecordModified(); }
bool Utf8Vellumcrafter::MakeNoChange() { return Record().MakeNoChange(); }
void Utf8Vellumcrafter::MakeNoChange(bool vNewValue) { Record().MakeNoChange(vNewValue); }
bool Utf8Vellumcrafter::FldOrderChanged() { return Record().FldOrderChanged(); }
bool Utf8Vellumcrafter::SfdOrderChanged() { return Record().SfdOrderChanged(); }
void Utf8Vellumcrafter::ClearFldOrder(const std::string& sMarcFormat) { Record().ClearFldOrder(sMarcFormat); }
void Utf8Vellumcrafter::ClearSfdOrder(const std::string& sMarcFormat) { Record().ClearSfdOrder(sMarcFormat); }
std::string Utf8Vellumcrafter::SortingIndicatorFor653Field() { return Record().SortingIndicatorFor653Field(); }
void Utf8Vellumcrafter::SortingIndicatorFor653Field(const std::string& vNewValue) { Record().SortingIndicatorFor653Field(vNewValue); }
std::string Utf8Vellumcrafter::Nuc() { return Record().Nuc(); }
void Utf8Vellumcrafter::Nuc(const std::string& vNewValue) { Record().Nuc(vNewValue); }
bool Utf8Vellumcrafter::AustralianSubdivisionPractice() { return Record().AustralianSubdivisionPractice(); }
void Utf8Vellumcrafter::AustralianSubdivisionPractice(bool vNewValue) { Record().AustralianSubdivisionPractice(vNewValue); }
}  // namespace vellum
