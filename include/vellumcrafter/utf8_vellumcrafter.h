// The public class. It creates its record object on first use and forwards each member to the
// record-object operation of the same name; the file members act on its file reader.
#pragma once

#include <memory>
#include <string>

#include "vellumcrafter/automation_types.h"

namespace vellum {

class Utf8MarcRecordClass;

class Utf8Vellumcrafter {
 public:
  Utf8Vellumcrafter();
  ~Utf8Vellumcrafter();
  Utf8Vellumcrafter(const Utf8Vellumcrafter&) = delete;
  Utf8Vellumcrafter& operator=(const Utf8Vellumcrafter&) = delete;

  // ---- String utilities ----
  std::string ReplaceCharacters(const std::string& sIn, const std::string& sCharacterToRemove, const std::string& sReplacementCharacter = "");
  std::string RemoveSpacesAroundDelimiters(const std::string& sText);
  std::string RemoveSpaces(const std::string& sText);
  std::string RemoveDelimiters(const std::string& sMarcText, const std::string& sDelimiterReplacement = "");
  std::string LeftPad(const std::string& sIn, Integer iFinishedLengthInOctets, const std::string& sPaddingCharacter = "0");
  std::string RemoveRepeatedCharacters(const std::string& sOriginalString, const std::string& sSingleCharToRemoveIfMultiple = " ");
  Long ExtractSubfield(const std::string& sOriginalField, const std::string& sSubfieldCodeWithoutDelimiter, std::string& sReturnedSubfieldText, Long lStartingPosition = 1);
  std::string SafeMid(const std::string& sSourceString, Long lStart, Long lLengthInCharacters = -1, bool bStartIsGivenInUtf8CharactersNotOctets = false);
  Long Rat(const std::string& sSourceString, const std::string& sStringToFind);
  std::string SafeRight(const std::string& sSourceString, Long lLengthInCharacters);
  std::string SafeStuff(const std::string& sOriginalText, const Variant& lStartingPositionInOctets, Integer iLengthToRemoveInOctets, const std::string& sReplacementText);
  Long LengthInCharacters(const std::string& sString);
  bool IsTrue(const std::string& sInput);
  Long SafeLen(const std::string& sString);
  std::string AddSpacesAroundDelimiters(const std::string& sInputMarcString);
  Long CLCL(const std::string& sString1, const std::string& sString2);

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
  void FldLoadInfo(std::string& sTag, std::string& sIndicators, std::string& sField);
  void FldGetInfo(std::string& sTag, std::string& sIndicators, std::string& sField);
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

  // ---- Normalization ----
  std::string NormalizationScheme();
  void NormalizationScheme(const std::string& vNewValue);

  // ---- Character sets ----
  std::string CharacterSetIn();
  void CharacterSetIn(const std::string& vNewValue);
  std::string CharacterSetOut();
  void CharacterSetOut(const std::string& vNewValue);

  // True once a member has created the record object (creation is lazy).
  bool HasRecordObject() const { return MarcRecord != nullptr; }

 private:
  Utf8MarcRecordClass& Record();

  std::unique_ptr<Utf8MarcRecordClass> MarcRecord;
};

}  // namespace vellum
