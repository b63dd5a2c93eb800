// The public class. It creates its record object on first use and forwards each member to the
// record-object operation of the same name; the file members act on its file reader. The members
// offered late bound are declared from src/automation/interface.txt by
// scripts/make_member_table.py, in interface order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

  // BEGIN generated members: written by scripts/make_member_table.py from
  // src/automation/interface.txt in interface order; do not edit by hand.
  // clang-format off
  std::string MsoftAscii2Marc(const std::string &sIn);
  bool TestForCallNumber(const std::string &sIndicators, const std::string &sField,
                         const std::string &sTnp = "Superscript6Superscript6.");
  void ExpandPlaceAbbreviation(std::string &sZ2, const std::string &sOldField, std::string &sField);
  std::string IndirectSubdivisionForm(std::string &sHeading);
  bool IndirectSubdivisionFormIsJurisdiction(std::string &sIn);
  std::string NormalizeStandardNumber(const std::string &sStandardNumberTag,
                                      const std::string &sStandardNumberText);
  std::string MarcRecordIn();
  std::string ReplaceCharacters(const std::string &sIn, const std::string &sCharacterToRemove,
                                const std::string &sReplacementCharacter = "");
  void MarcRecordIn(const std::string &vNewValue);
  bool IsMarc(const std::string &sSuspect);
  bool FldFindFirst(const std::string &sTagToFind, const std::string &sNormalizedFieldText = "");
  void FldText(const std::string &vNewValue);
  std::string FldText();
  bool FldFindNext(const std::string &sTagToFind = "",
                   const std::string &sNormalizedFieldText = "");
  void FldAdd(const std::string &sNewTag, const std::string &sNewIndicators = "",
              const std::string &sNewFieldText = "", bool bForceToFirstPosition = false);
  void NewRecord(const std::string &sRecordType, const std::string &sBibliographicLevel = "m");
  std::string Nuc();
  void Nuc(const std::string &vNewValue);
  std::string Get008Value(Integer Marc008Position, Integer Marc008Length);
  std::string Leader();
  void Leader(const std::string &vNewValue);
  std::string NormalizeWholeField(const std::string &sNormalizationScheme,
                                  const std::string &sMarcFormat, const std::string &sTag,
                                  const std::string &sIndicators, const std::string &sInputText,
                                  std::string &sReturnedSubfieldsOfInterestButNotNormalized);
  std::string NormalizeWholeField(const std::string &sNormalizationScheme,
                                  const std::string &sMarcFormat, const std::string &sTag,
                                  const std::string &sIndicators, const std::string &sInputText);
  std::string MarcRecordOut();
  std::string GetLeaderValue(Integer MarcLeaderPosition, Integer MarcLeaderLength);
  std::string FldNorm();
  bool IsAuthority();
  void FldDelete();
  void FldInsertAfter(const std::string &sNewTag, const std::string &sNewInd,
                      const std::string &sNewFieldText);
  void FldInsertBefore(const std::string &sNewTag, const std::string &sNewInd,
                       const std::string &sNewFieldText);
  std::string FldTag();
  void FldTag(const std::string &vNewValue);
  Integer Fld008Length();
  std::string FldInd();
  void FldInd(const std::string &vNewValue);
  Variant MarcRecordTranslated();
  Variant FldNormNACO();
  std::string NormalizationScheme();
  void NormalizationScheme(const std::string &vNewValue);
  std::string MarcRecordFormat();
  void FldChange(const std::string &sTag, const std::string &sIndicators,
                 const std::string &sField);
  std::string TextFormatted(Integer iOutput = 0);
  std::string Marc2HexDisplay(const std::string &sField);
  void SetFldOrder(const std::string &sMarcFormat, const std::string &sBeginTag,
                   const std::string &sEndTag, Integer iSortMethod);
  bool FldWasFound();
  bool NationalAuthorityRecord(std::string &sReturnedAuthorityStandardNumber);
  bool SerialBibliographicRecord(const std::string &sLeader = "");
  std::string SetFormatCode(const std::string &sMarcLeader = "");
  std::string ReduceSeriesNumberingToPattern1(const std::string &sSeriesNumbering);
  std::string RemoveSpacesAroundDelimiters(const std::string &sText);
  std::string RemoveSpaces(const std::string &sText);
  std::string RemoveDelimiters(const std::string &sMarcText,
                               const std::string &sDelimiterReplacement = "");
  std::string LeftPad(const std::string &sIn, Integer iFinishedLengthInOctets,
                      const std::string &sPaddingCharacter = "0");
  std::string ReduceSeriesNumberingToPattern2(const std::string &sSeriesNumbering);
  std::string RemoveRepeatedCharacters(const std::string &sOriginalString,
                                       const std::string &sSingleCharToRemoveIfMultiple = " ");
  Long ExtractSubfield(const std::string &sOriginalField,
                       const std::string &sSubfieldCodeWithoutDelimiter,
                       std::string &sReturnedSubfieldText, Long lStartingPosition = 1);
  bool FldMoveFirst();
  bool FldMoveNext();
  bool FldMovePrev();
  bool FldMoveLast();
  std::string RemoveNonfilingCharacters(const std::string &sRecordType, const std::string &sTag,
                                        std::string &sIndicators, const std::string &sField);
  std::string LCaseFirstWord(const std::string &sString);
  std::string SafeMid(const std::string &sSourceString, Long lStart, Long lLengthInCharacters = -1,
                      bool bStartIsGivenInUtf8CharactersNotOctets = false);
  Long Rat(const std::string &sSourceString, const std::string &sStringToFind);
  std::string SafeRight(const std::string &sSourceString, Long lLengthInCharacters);
  std::string SafeStuff(const std::string &sOriginalText, const Variant &lStartingPositionInOctets,
                        Integer iLengthToRemoveInOctets, const std::string &sReplacementText);
  std::string NormalizeCallNumber(const std::string &sCallNumber,
                                  const std::string &sCallNumbertype);
  std::string SafeUCase(const std::string &sSourceString);
  std::string UCaseFirstWord(const std::string &sString);
  Long LengthInCharacters(const std::string &sString);
  std::string NormString(const std::string &sCharacterString, bool bTrim = true);
  std::string SafeLCase(const std::string &sSourceString);
  bool IsTrue(const std::string &sInput);
  Integer IsTheFullStopAtTheEndProbablyIntegral(const std::string &sHeading);
  void DumpArray(const std::string &sTagList = "");
  void SfdAdd(const std::string &sSubfieldCode, const std::string &sSubfieldText);
  bool SfdFindFirst(const std::string &sSubfieldCode,
                    const std::string &sNormalizedSubfieldText = "");
  std::string SfdCode();
  void SfdCode(const std::string &vNewValue);
  std::string SfdText();
  void SfdText(const std::string &vNewValue);
  std::string SfdNorm();
  std::string SfdNormNaco();
  void SfdChange(const std::string &sSubfieldCode, const std::string &sSubfieldText);
  bool SfdFindNext(const std::string &sSubfieldCode = "",
                   const std::string &sNormalizedSubfieldText = "");
  bool SfdMoveFirst();
  bool SfdMoveLast();
  bool SfdMoveNext();
  bool SfdMovePrev();
  void SfdDelete();
  void FldShiftUp();
  void FldShiftDown();
  void SfdShiftLeft();
  void SfdShiftRight();
  bool FldIsControl();
  void SfdInsertBefore(const std::string &sSubfieldCode, const std::string &sSubfieldText);
  void SfdInsertAfter(const std::string &sSubfieldCode, const std::string &sSubfieldText);
  bool FldTestNext(const std::string &sTag);
  bool FldTestFirst(const std::string &sTag);
  bool SfdTestFirst(const std::string &sSubfieldCode);
  bool SfdWasFound();
  bool SfdTestNext(const std::string &sSubfieldCode);
  std::string TextRaw();
  std::string GetFixedField(Integer iMarcStartingPosition, Integer iLength);
  bool TagCompare(const std::string &sTagWantedOrListOfTags, const std::string &sComparisonTag,
                  Integer iTagWantedLength = 0);
  Variant ListSubfieldsForNormalization(const std::string &sFormat, const std::string &sTag);
  bool FldFindLast(const std::string &sTagToFind, const std::string &sNormalizedFieldText = "");
  std::string SfdDelim(const std::string &sSubfieldCode);
  void FldAddGeneric(const std::string &sNewTag, const std::string &sNewIndicators,
                     const std::string &sNewFieldText, Integer &iForceTagLength);
  void FldAddGeneric(const std::string &sNewTag, const std::string &sNewIndicators,
                     const std::string &sNewFieldText);
  bool FldDeleted();
  bool SfdDeleted();
  bool SfdFindLast(const std::string &sSubfieldCode,
                   const std::string &sNormalizedSubfieldText = "");
  bool Sfdfindprev(const std::string &sSubfieldCode = "",
                   const std::string &sNormalizedSubfieldText = "");
  bool FldFindPrev(const std::string &sTagToFind = "",
                   const std::string &sNormalizedFieldText = "");
  void FldUndelete();
  void SfdUndelete();
  std::string FldNextTag();
  std::string FldPrevTag();
  bool FldTestPrev(const std::string &sTag);
  bool FldTestLast(const std::string &sTag);
  bool SfdTestPrev(const std::string &sSubfieldCode);
  std::string SfdMake(std::string &sSubfieldCode, std::string &sSubfieldText);
  Integer FldPointer();
  void FldPointer(Integer vNewValue);
  Integer SfdPointer();
  void SfdPointer(Integer vNewValue);
  bool FldMoveTop();
  bool FldMoveBottom();
  bool SfdMoveTop();
  bool SfdMoveBottom();
  std::string FldDirectory();
  std::string HexDisplay2Marc(const std::string &sField);
  std::string LastNondiacriticCharacter(const std::string &sMarcString);
  void FldLoadInfo(std::string &sTag, std::string &sIndicators, std::string &sField);
  Variant MarcUmlaut();
  std::string Marc2MsoftAscii(const std::string &sIn, Integer sFlavor = 0);
  bool StringIsNumeric(const std::string &sInString,
                       const std::string &sAdditionalAllowedCharacters = "");
  std::string MarcCircumflex();
  std::string MarcHacek();
  std::string MarcOEUpper();
  std::string MarcAEUpper();
  std::string MarcGrave();
  std::string MarcMiagkiiZnak();
  std::string MarcTverdiiZnak();
  std::string MarcTilde();
  std::string MarcOELower();
  std::string MarcAELower();
  std::string MarcExclamationInverted();
  std::string MarcQuestionInverted();
  std::string MarcBritishPound();
  std::string MarcDSlashUpper();
  std::string MarcThornUpper();
  std::string MarcCopyright();
  std::string MarcRegistered();
  std::string MarcOSlashUpper();
  std::string MarcBeta();
  std::string MarcEth();
  std::string MarcOSlashLower();
  std::string MarcThornLower();
  std::string MarcDegree();
  std::string MarcPlusMinus();
  std::string MarcSuperscript2();
  std::string MarcSuperscript1();
  std::string MarcSuperscript3();
  std::string MarcSuperscript0();
  std::string MarcAcute();
  std::string MarcAngstrom();
  std::string MarcCedilla();
  std::string MarcLSlashUpper();
  std::string MarcLSlashLower();
  std::string MarcFlat();
  std::string MarcDotMiddle();
  std::string MarcOHookUpper();
  std::string MarcUHookUpper();
  std::string MarcUHookLower();
  std::string MarcOHookLower();
  std::string MarcAlif();
  std::string MarcAyn();
  std::string MarcIDotless();
  std::string MarcLScript();
  std::string MarcPressing();
  std::string MarcSharp();
  std::string MarcQuestionPseudo();
  std::string MarcMacron();
  std::string MarcBreve();
  std::string MarcDotAbove();
  std::string MarcLigatureLeft();
  std::string MarcLigatureRight();
  std::string MarcCommaHighOffCenter();
  std::string MarcAcuteDouble();
  std::string MarcCandrabindu();
  std::string MarcHookRight();
  std::string MarcDotBelow();
  std::string MarcDotBelowDouble();
  std::string MarcCircleBelow();
  std::string MarcUnderscoreDouble();
  std::string MarcUnderscore();
  std::string MarcHookLeft();
  std::string MarcCedillaRight();
  std::string MarcUpadhmaniya();
  std::string MarcTildeDoubleLeft();
  std::string MarcTildeDoubleRight();
  std::string MarcCommaHighCentered();
  std::string MarcSuperscript4();
  std::string MarcSuperscript5();
  std::string MarcSuperscript6();
  std::string MarcSuperscript7();
  std::string MarcSuperscript8();
  std::string MarcSuperscript9();
  std::string MarcSuperscriptPlus();
  std::string MarcSuperscriptMinus();
  std::string MarcSuperscriptParensLeft();
  std::string MarcSuperscriptParensRight();
  std::string MarcSubscript0();
  std::string MarcSubscript1();
  std::string MarcSubscript2();
  std::string MarcSubscript3();
  std::string MarcSubscript4();
  std::string MarcSubscript5();
  std::string MarcSubscript6();
  std::string MarcSubscript7();
  std::string MarcSubscript8();
  std::string MarcSubscript9();
  std::string MarcSubscriptPlus();
  std::string MarcSubscriptMinus();
  std::string MarcSubscriptParensLeft();
  std::string MarcSubscriptParensRight();
  std::string MarcNonSortBegin();
  std::string MarcNonSortEnd();
  std::string MarcJoinerZeroWidth();
  std::string MarcNonJoinerZeroWidth();
  std::string MarcDSlashLower();
  std::string MarcAlpha();
  std::string MarcGamma();
  std::string MarcEscape();
  std::string MarcDelimiter();
  std::string MarcEndOfField();
  std::string MarcEndOfRecord();
  std::string MarcFill();
  std::string Hex2CharString(const std::string &sIn);
  void TranslateMarc2Utf8OneField(const std::string &sMarcRecordFormat, const std::string &sTag,
                                  std::string &sIndicators, std::string &sField, bool &bChanged,
                                  bool &bError);
  void TranslateMarc2Utf8Text(const std::string &sMarc8CharacterSetCode0,
                              const std::string &sMarc8CharacterSetCode1, const std::string &sTag,
                              std::string &sText, bool &bChanged, bool &bError);
  void TranslateUtf8Text2Marc(Variant &X, Variant &Y);
  void TranslateUtf82MarcOneField(std::string &sMarc8CharacterSetCodes, const std::string &sTag,
                                  std::string &sText, bool &bChanged, bool &bError);
  void Translate880FieldTranslateThePiece(std::string &sPiece, bool &bChanged);
  Variant FldInd1();
  void FldInd1(const Variant &vNewValue);
  Variant FldInd2();
  void FldInd2(const Variant &vNewValue);
  void FldGetInfo(std::string &sTag, std::string &sIndicators, std::string &sField);
  Long SafeLen(const std::string &sString);
  std::string FldOrderFolder();
  void FldOrderFolder(const std::string &vNewValue);
  void SetSfdOrder(const std::string &sMarcFormat, const std::string &sTag,
                   const std::string &sInstruction);
  Integer SfdMax();
  void FldReset(const std::string &sTag, const std::string &sIndicators, const std::string &sField);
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
  std::string XMLRecordOut(Integer sForm);
  std::string XmlTags(const std::string &sTag, const std::string &sText);
  void SetUpTranslation(const Variant &Translation);
  std::string XmlConditionText(const std::string &sText);
  std::string FldTextFormatted(Integer iOutput = 0);
  std::string Marc2SacoProposal(const std::string &sIn);
  std::string SortingIndicatorFor653Field();
  void SortingIndicatorFor653Field(const std::string &vNewValue);
  std::string AddQuotes(const std::string &sInputString);
  std::string AddSpacesAroundDelimiters(const std::string &sInputMarcString);
  bool AustralianSubdivisionPractice();
  void AustralianSubdivisionPractice(bool vNewValue);
  std::string BreakLongLinesForPrinter(const std::string &sIn);
  void Change008Value(Integer iStartingPosition, const std::string &sNew008Value);
  void ChangeFixedField(Integer iMarcStartingPosition, Integer iLength,
                        const std::string &sNewValue);
  void ChangeLeaderValue(Integer iStartingPosition, const std::string &sNewLeaderValue);
  std::string CharacterEncodingScheme();
  std::string CharacterizeCharacterSet(const std::string &sMarcRecord = "");
  std::string CharacterSetIn();
  void CharacterSetIn(const std::string &vNewValue);
  std::string CharacterSetOut();
  void CharacterSetOut(const std::string &vNewValue);
  std::string CharCategory(const std::string &sChar);
  bool CharIsAlpha(const std::string &sInChar);
  bool CharIsLower(const std::string &sInChar);
  bool CharIsNumeric(const std::string &sInChar, Integer &iReturnValue);
  bool CharIsNumeric(const std::string &sInChar);
  bool CharIsUpper(const std::string &sInChar);
  bool CheckISXN(const std::string &sIsbnOrIssn);
  Long CLCL(const std::string &sString1, const std::string &sString2);
  void ClearFldOrder(const std::string &sMarcFormat);
  void ClearSfdOrder(const std::string &sMarcFormat);
  std::string Convert533Sfd7To539(const std::string &s533Subfield7);
  std::string Convert539To533Sfd7(const std::string &sWhole539Field);
  std::string ConvertISBN10To13(const std::string &s10CharacterISBN);
  std::string ConvertISBN13To10(const std::string &s13CharacterISBN);
  Variant FileCharacterizeCharacterSet();
  void FileClose();
  bool FileEnd();
  bool FileIsSegmented();
  std::string FileName();
  void FileName(const std::string &vNewValue);
  void FileOpen(const std::string &sMarcFileName);
  bool FileReadNextRecord(std::string &sRecord);
  Long FileRecordIndex();
  std::string Marc2OclcScreenFont(const std::string &sString);
  std::string OclcScreenFont2Marc(const std::string &sString);
  Variant MyMsgBox(const std::string &sMessage, Long lOptions, const std::string &sCaption);
  // clang-format on
  // END generated members

  // Not offered late bound: why the last record text was refused, for hosts such as the
  // command-line tool.
  std::string IsMarcErrorText();
  // Not offered late bound: whether the last FileReadNextRecord found no record because the file
  // ended inside one (its text is dropped), for hosts such as the command-line tool. False
  // before any file was opened.
  bool FileEndedInsideRecord() const;
  // Not offered late bound: the damaged stretch that the last FileReadNextRecord passed over
  // before the record it returned or the end of the file (octets that are neither filler between
  // records nor a record, counted from 0), with why; its reason is empty when nothing was passed
  // over.
  SkippedStretch FileSkippedStretch() const;
  // Not offered late bound: the stretches of no record inside the segments of the record the last
  // FileReadNextRecord returned from a segmented file, in the order of the file: stray octets
  // between two of its segments, and octets after its terminator in its last segment.
  std::vector<SkippedStretch> FileSkippedInRecord() const;
  // Not offered late bound: what the last FileReadNextRecord mended of the record text it
  // returned, in words ("record text mended: ..."): its stated length, its record terminator or
  // its last field terminator, or octets after its last field; the text comes back whole. Empty
  // when the text is returned as the file holds it.
  std::string FileRecordMended() const;
  // Not offered late bound: what the last MarcRecordIn left out of the record text it was given,
  // kept empty, wrote over or mended, one note each in the order the load met them (LoadNote);
  // empty after a text loaded as it stands and after a rejected one.
  std::vector<LoadNote> LoadNotes();
  // Not offered late bound: as LoadNotes, for a host that writes the record in an XML form
  // (XmlRecordElement, XMLRecordOut): a subfield code that is not ASCII is named as the XML writes
  // it, in UTF-8, whatever set the record is held in.
  std::vector<LoadNote> LoadNotesAsXmlWritesTheRecord();
  // Not offered late bound: the octets (counted from 0) of the record the last FileReadNextRecord
  // found: the text it returned, or the text it dropped when the file ended inside a record;
  // empty (last below first) when it found none.
  OctetSpan FileRecordOctets() const;
  // Not offered late bound: the system's error number when reading the open file failed (a
  // FileReadNextRecord that met the failure returned False, as at the end of the file), 0 when
  // no read failed since the last FileOpen.
  int FileReadError() const;
  // Not offered late bound: the parts of the document XMLRecordOut gives in the form, for hosts
  // that gather many records into one collection: the head (the declaration and the root's start
  // tag) and the tail (the root's end tag), which every record the form describes shares, and
  // the record's element between them. XMLRecordOut is the three together; all are "" for a
  // record the form does not describe.
  void XmlCollectionFrame(Integer sForm, std::string &sHead, std::string &sTail);
  std::string XmlRecordElement(Integer sForm);
  // Not offered late bound: as FileOpen, on the standard input the process inherited (file
  // descriptor 0), read on from where it stands without opening it again: a pipe, a socket or a
  // file partly read already. It is left open when the reader closes; FileName becomes "".
  void FileOpenStandardInput();
  // Not offered late bound: as FileOpenStandardInput, on a descriptor the host opened for reading
  // (a file, a named pipe, a socket, a device), read from where it stands without opening anything
  // again; the reader takes it over and closes it when it closes. FileName becomes "".
  void FileOpenDescriptor(int iDescriptor);
  // Not offered late bound: whether each MarcRecordIn holds the record in the set the load
  // settles for it (UTF-8 for leader/09 "a", else CharacterSetIn, detected when that is "U"), so
  // that CharacterSetOut then gives that set and nothing is translated, instead of the set
  // CharacterSetOut named before the load. False for a new object.
  bool HoldsRecordInSetRead();
  void HoldsRecordInSetRead(bool bHold);
  // Not offered late bound: the text MarcRecordOut gives, in room the object keeps from one record
  // to the next, for hosts that write many records; it stands until the object is used again.
  std::string_view MarcRecordOutInPlace();
  // Not offered late bound: MarcRecordIn of a text the host gives up, for hosts that load many
  // records: a text loaded as it came is kept as the record's text itself instead of a copy, and
  // vText is left holding room (its content unspecified) to read the next record into. A text the
  // load rejects is left as it was.
  void MarcRecordInTaking(std::string &vText);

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
