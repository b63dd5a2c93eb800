// The public class. It creates its record object on first use and forwards each member to the
// record-object operation of the same name; the file members act on its file reader.
#pragma once

#include <memory>
#include <string>

#include "vellumcrafter/automation_types.h"

namespace vellum {

class Utf8MarcRecordClass;
class Utf8MarcFileClass;

class Utf8Vellumcrafter {
public:
  Utf8Vellumcrafter();
  ~Utf8Vellumcrafter();
  Utf8Vellumcrafter(const Utf8Vellumcrafter &) = delete;
  Utf8Vellumcrafter &operator=(const Utf8Vellumcrafter &) = delete;

  // ---- String utilities ----
  std::string ReplaceCharacters(const std::string &sIn, const std::string &sCharacterToRemove,
                                const std::string &sReplacementCharacter = "");
  std::string RemoveSpacesAroundDelimiters(const std::string &sText);
  std::string RemoveSpaces(const std::string &sText);
  std::string RemoveDelimiters(const std::string &sMarcText,
                               const std::string &sDelimiterReplacement = "");
  std::string LeftPad(const std::string &sIn, Integer iFinishedLengthInOctets,
                      const std::string &sPaddingCharacter = "0");
  std::string RemoveRepeatedCharacters(const std::string &sOriginalString,
                                       const std::string &sSingleCharToRemoveIfMultiple = " ");
  Long ExtractSubfield(const std::string &sOriginalField,
                       const std::string &sSubfieldCodeWithoutDelimiter,
                       std::string &sReturnedSubfieldText, Long lStartingPosition = 1);
  std::string SafeMid(const std::string &sSourceString, Long lStart, Long lLengthInCharacters = -1,
                      bool bStartIsGivenInUtf8CharactersNotOctets = false);
  Long Rat(const std::string &sSourceString, const std::string &sStringToFind);
  std::string SafeRight(const std::string &sSourceString, Long lLengthInCharacters);
  std::string SafeStuff(const std::string &sOriginalText, const Variant &lStartingPositionInOctets,
                        Integer iLengthToRemoveInOctets, const std::string &sReplacementText);
  Long LengthInCharacters(const std::string &sString);
  bool IsTrue(const std::string &sInput);
  Long SafeLen(const std::string &sString);
  std::string AddSpacesAroundDelimiters(const std::string &sInputMarcString);
  Long CLCL(const std::string &sString1, const std::string &sString2);

  // ---- Cursors, the current field and subfield, the leader ----
  std::string Leader();
  std::string GetLeaderValue(Integer MarcLeaderPosition, Integer MarcLeaderLength);
  std::string MarcRecordFormat();
  std::string FldText();
  std::string FldTag();
  std::string FldInd();
  Variant FldInd1();
  Variant FldInd2();
  bool FldIsControl();
  bool FldDeleted();
  std::string FldDirectory();
  std::string FldNextTag();
  std::string FldPrevTag();
  bool FldWasFound();
  Integer FldPointer();
  void FldPointer(Integer vNewValue);
  void FldLoadInfo(std::string &sTag, std::string &sIndicators, std::string &sField);
  void FldGetInfo(std::string &sTag, std::string &sIndicators, std::string &sField);
  std::string SfdCode();
  std::string SfdText();
  std::string SfdNorm();
  std::string SfdNormNaco();
  bool SfdDeleted();
  bool SfdWasFound();
  Integer SfdPointer();
  void SfdPointer(Integer vNewValue);
  bool SfdMoveFirst();
  bool SfdMoveLast();
  bool SfdMoveNext();
  bool SfdMovePrev();
  bool SfdMoveTop();
  bool SfdMoveBottom();

  // ---- The record, the field store, the subfield store ----
  void FldAdd(const std::string &sNewTag, const std::string &sNewIndicators = "",
              const std::string &sNewFieldText = "", bool bForceToFirstPosition = false);
  void FldAddGeneric(const std::string &sNewTag, const std::string &sNewIndicators,
                     const std::string &sNewFieldText, Integer &iForceTagLength);
  void FldAddGeneric(const std::string &sNewTag, const std::string &sNewIndicators,
                     const std::string &sNewFieldText);
  void FldInsertAfter(const std::string &sNewTag, const std::string &sNewInd,
                      const std::string &sNewFieldText);
  void FldInsertBefore(const std::string &sNewTag, const std::string &sNewInd,
                       const std::string &sNewFieldText);
  void FldChange(const std::string &sTag, const std::string &sIndicators,
                 const std::string &sField);
  void FldReset(const std::string &sTag, const std::string &sIndicators, const std::string &sField);
  void FldTag(const std::string &vNewValue);
  void FldInd(const std::string &vNewValue);
  void FldInd1(const Variant &vNewValue);
  void FldInd2(const Variant &vNewValue);
  void FldDelete();
  void FldUndelete();
  void FldShiftUp();
  void FldShiftDown();
  void SfdAdd(const std::string &sSubfieldCode, const std::string &sSubfieldText);
  void SfdInsertBefore(const std::string &sSubfieldCode, const std::string &sSubfieldText);
  void SfdInsertAfter(const std::string &sSubfieldCode, const std::string &sSubfieldText);
  void SfdShiftLeft();
  void SfdShiftRight();
  void SfdChange(const std::string &sSubfieldCode, const std::string &sSubfieldText);
  void SfdCode(const std::string &vNewValue);
  void SfdText(const std::string &vNewValue);
  void FldText(const std::string &vNewValue);
  void SfdDelete();
  void SfdUndelete();
  std::string SfdDelim(const std::string &sSubfieldCode);
  std::string SfdMake(std::string &sSubfieldCode, std::string &sSubfieldText);
  // Record text in and out
  std::string MarcRecordIn();
  void MarcRecordIn(const std::string &vNewValue);
  bool IsMarc(const std::string &sSuspect);
  void NewRecord(const std::string &sRecordType, const std::string &sBibliographicLevel = "m");
  std::string MarcRecordOut();
  void Leader(const std::string &vNewValue);
  void ChangeLeaderValue(Integer iStartingPosition, const std::string &sNewLeaderValue);
  std::string SetFormatCode(const std::string &sMarcLeader = "");
  bool SerialBibliographicRecord(const std::string &sLeader = "");
  bool IsAuthority();
  std::string CharacterEncodingScheme();
  // Not offered late bound: why the last record text was refused, for hosts such as the
  // command-line tool.
  std::string IsMarcErrorText();

  // ---- Field steps, finds and tests ----
  bool FldMoveFirst();
  bool FldMoveNext();
  bool FldMovePrev();
  bool FldMoveLast();
  bool FldMoveTop();
  bool FldMoveBottom();
  bool FldFindFirst(const std::string &sTagToFind, const std::string &sNormalizedFieldText = "");
  bool FldFindNext(const std::string &sTagToFind = "",
                   const std::string &sNormalizedFieldText = "");
  bool FldFindLast(const std::string &sTagToFind, const std::string &sNormalizedFieldText = "");
  bool FldFindPrev(const std::string &sTagToFind = "",
                   const std::string &sNormalizedFieldText = "");
  bool SfdFindFirst(const std::string &sSubfieldCode,
                    const std::string &sNormalizedSubfieldText = "");
  bool SfdFindNext(const std::string &sSubfieldCode = "",
                   const std::string &sNormalizedSubfieldText = "");
  bool SfdFindLast(const std::string &sSubfieldCode,
                   const std::string &sNormalizedSubfieldText = "");
  bool Sfdfindprev(const std::string &sSubfieldCode = "",
                   const std::string &sNormalizedSubfieldText = "");
  bool FldTestNext(const std::string &sTag);
  bool FldTestFirst(const std::string &sTag);
  bool FldTestPrev(const std::string &sTag);
  bool FldTestLast(const std::string &sTag);
  bool SfdTestFirst(const std::string &sSubfieldCode);
  bool SfdTestNext(const std::string &sSubfieldCode);
  bool SfdTestPrev(const std::string &sSubfieldCode);
  bool TagCompare(const std::string &sTagWantedOrListOfTags, const std::string &sComparisonTag,
                  Integer iTagWantedLength = 0);
  void DumpArray(const std::string &sTagList = "");
  // Fixed fields
  std::string Get008Value(Integer Marc008Position, Integer Marc008Length);
  Integer Fld008Length();
  std::string GetFixedField(Integer iMarcStartingPosition, Integer iLength);
  void Change008Value(Integer iStartingPosition, const std::string &sNew008Value);
  void ChangeFixedField(Integer iMarcStartingPosition, Integer iLength,
                        const std::string &sNewValue);

  // ---- Field and subfield order rules, cataloging settings ----
  void SetFldOrder(const std::string &sMarcFormat, const std::string &sBeginTag,
                   const std::string &sEndTag, Integer iSortMethod);
  std::string FldOrderFolder();
  void FldOrderFolder(const std::string &vNewValue);
  void SetSfdOrder(const std::string &sMarcFormat, const std::string &sTag,
                   const std::string &sInstruction);
  Integer SfdMax();
  std::string SummarizeFieldOrderInstructions(std::string &sType);
  bool TestFieldOrder();
  void TestFieldOrder(bool vNewValue);
  bool TestSubfieldOrder();
  void TestSubfieldOrder(bool vNewValue);
  bool FldsOutOfOrder();
  bool SubfieldsOutOfOrder();
  std::string FldsWithSfdsOutOfOrder();
  bool MarcRecordModified();
  bool MakeNoChange();
  void MakeNoChange(bool vNewValue);
  bool FldOrderChanged();
  bool SfdOrderChanged();
  void ClearFldOrder(const std::string &sMarcFormat);
  void ClearSfdOrder(const std::string &sMarcFormat);
  std::string SortingIndicatorFor653Field();
  void SortingIndicatorFor653Field(const std::string &vNewValue);
  std::string Nuc();
  void Nuc(const std::string &vNewValue);
  bool AustralianSubdivisionPractice();
  void AustralianSubdivisionPractice(bool vNewValue);

  // ---- Case-changing functions and character tests ----
  // Case-changing string functions
  std::string LCaseFirstWord(const std::string &sString);
  std::string SafeUCase(const std::string &sSourceString);
  std::string UCaseFirstWord(const std::string &sString);
  std::string SafeLCase(const std::string &sSourceString);
  // Character tests
  std::string LastNondiacriticCharacter(const std::string &sMarcString);
  bool StringIsNumeric(const std::string &sInString,
                       const std::string &sAdditionalAllowedCharacters = "");
  std::string CharCategory(const std::string &sChar);
  bool CharIsAlpha(const std::string &sInChar);
  bool CharIsLower(const std::string &sInChar);
  bool CharIsNumeric(const std::string &sInChar, Integer &iReturnValue);
  bool CharIsNumeric(const std::string &sInChar);
  bool CharIsUpper(const std::string &sInChar);

  // ---- Normalization ----
  std::string NormalizeStandardNumber(const std::string &sStandardNumberTag,
                                      const std::string &sStandardNumberText);
  std::string NormalizeWholeField(const std::string &sNormalizationScheme,
                                  const std::string &sMarcFormat, const std::string &sTag,
                                  const std::string &sIndicators, const std::string &sInputText,
                                  std::string &sReturnedSubfieldsOfInterestButNotNormalized);
  std::string NormalizeWholeField(const std::string &sNormalizationScheme,
                                  const std::string &sMarcFormat, const std::string &sTag,
                                  const std::string &sIndicators, const std::string &sInputText);
  std::string FldNorm();
  Variant FldNormNACO();
  std::string NormString(const std::string &sCharacterString, bool bTrim = true);
  Variant ListSubfieldsForNormalization(const std::string &sFormat, const std::string &sTag);
  std::string RemoveNonfilingCharacters(const std::string &sRecordType, const std::string &sTag,
                                        std::string &sIndicators, const std::string &sField);
  std::string NormalizationScheme();
  void NormalizationScheme(const std::string &vNewValue);

  // ---- Character sets ----
  std::string CharacterSetIn();
  void CharacterSetIn(const std::string &vNewValue);
  std::string CharacterSetOut();
  void CharacterSetOut(const std::string &vNewValue);

  // ---- The file reader ----
  Variant FileCharacterizeCharacterSet();
  void FileClose();
  bool FileEnd();
  bool FileIsSegmented();
  std::string FileName();
  void FileName(const std::string &vNewValue);
  void FileOpen(const std::string &sMarcFileName);
  bool FileReadNextRecord(std::string &sRecord);
  Long FileRecordIndex();
  // Not offered late bound: whether the last FileReadNextRecord found no record because the file
  // ended inside one (its text is dropped), for hosts such as the command-line tool. False
  // before any file was opened.
  bool FileEndedInsideRecord() const;

  // True once a member has created the record object (creation is lazy).
  bool HasRecordObject() const { return MarcRecord != nullptr; }
  bool HasFileReader() const { return MarcFile != nullptr; }

private:
  Utf8MarcRecordClass &Record();
  Utf8MarcFileClass &File();

  std::unique_ptr<Utf8MarcRecordClass> MarcRecord;
  std::unique_ptr<Utf8MarcFileClass> MarcFile;
};

} // namespace vellum
