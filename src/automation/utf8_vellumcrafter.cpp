// Forwarding of the public class: each member creates the record object when there is none and
// calls its operation of the same name and kind with the caller's arguments. The plain and
// fixed-argument forwarders are generated (member_forwarders.inc); the ones written here act on
// the file reader or convert the caller's values first.
#include "vellumcrafter/utf8_vellumcrafter.h"

#include <string>
#include <string_view>

#include "automation/utf8_marc_file.h"
#include "display/field_display_forms.h"
#include "platform/message_box.h"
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

#include "automation/member_forwarders.inc"

// ---- Conversions of the caller's values ----
std::string Utf8Vellumcrafter::SafeStuff(const std::string &sOriginalText,
                                         const Variant &lStartingPositionInOctets,
                                         Integer iLengthToRemoveInOctets,
                                         const std::string &sReplacementText) {
  return Record().SafeStuff(sOriginalText, lStartingPositionInOctets.ToLong(),
                            iLengthToRemoveInOctets, sReplacementText);
}
// The caller's Variant is never written: the operation gets a Long of its own.
void Utf8Vellumcrafter::SetUpTranslation(const Variant &Translation) {
  Record().SetUpTranslation(Translation.ToLong());
}
// Public callers have flavours 1 and 2 only: 2 stays 2, any other value (9 among them) is 1.
std::string Utf8Vellumcrafter::Marc2MsoftAscii(const std::string &sIn, Integer sFlavor) {
  const Long flavor = sFlavor == 2 ? 2 : 1;
  return Record().Marc2MsoftAscii(sIn, flavor);
}
// Public callers reach display codes 0 to 4 only: any other code shows as 1. The caller's value is
// never written.
namespace {
Integer PublicDisplayCode(Integer iOutput) { return iOutput >= 0 && iOutput <= 4 ? iOutput : 1; }
// Public callers reach the XML forms 0, 1 and 2 only: any other code gives MARCXML. The record
// object gets a Long of its own, so the caller's value is never written.
Long PublicXmlForm(Integer sForm) { return sForm == 1 || sForm == 2 ? sForm : 0; }
} // namespace
std::string Utf8Vellumcrafter::TextFormatted(Integer iOutput) {
  const bool includeRtfWrapper = true;
  return Record().TextFormatted(PublicDisplayCode(iOutput), 2, "", includeRtfWrapper, 10);
}
std::string Utf8Vellumcrafter::FldTextFormatted(Integer iOutput) {
  return Record().FldTextFormatted(PublicDisplayCode(iOutput), false, 10,
                                   std::string(display::kDisplayedSubfieldCodes), "");
}
std::string Utf8Vellumcrafter::XMLRecordOut(Integer sForm) {
  return Record().XMLRecordOut(PublicXmlForm(sForm));
}
void Utf8Vellumcrafter::FldInd1(const Variant &vNewValue) {
  Record().FldInd1(vNewValue.ToString());
}
void Utf8Vellumcrafter::FldInd2(const Variant &vNewValue) {
  Record().FldInd2(vNewValue.ToString());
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

// ---- The message box: it touches neither object, and the caller's three values are never
// written ----
Variant Utf8Vellumcrafter::MyMsgBox(const std::string &sMessage, Long lOptions,
                                    const std::string &sCaption) {
  return Variant(Long{platform::ShowMessageBox(sMessage, lOptions, sCaption)});
}

// ---- Not offered late bound ----
void Utf8Vellumcrafter::XmlCollectionFrame(Integer sForm, std::string &sHead, std::string &sTail) {
  Record().XmlCollectionFrame(PublicXmlForm(sForm), sHead, sTail);
}
std::string Utf8Vellumcrafter::XmlRecordElement(Integer sForm) {
  return Record().XmlRecordElement(PublicXmlForm(sForm));
}
bool Utf8Vellumcrafter::FileEndedInsideRecord() const {
  return MarcFile && MarcFile->EndedInsideRecord();
}
SkippedStretch Utf8Vellumcrafter::FileSkippedStretch() const {
  return MarcFile ? MarcFile->Skipped() : SkippedStretch{};
}
std::vector<SkippedStretch> Utf8Vellumcrafter::FileSkippedInRecord() const {
  return MarcFile ? MarcFile->SkippedInRecord() : std::vector<SkippedStretch>{};
}
std::string Utf8Vellumcrafter::FileRecordMended() const {
  return MarcFile ? MarcFile->Mended() : std::string();
}
OctetSpan Utf8Vellumcrafter::FileRecordOctets() const {
  return MarcFile ? MarcFile->RecordOctets() : OctetSpan{};
}
void Utf8Vellumcrafter::FileOpenStandardInput() { File().OpenStandardInput(); }
void Utf8Vellumcrafter::FileOpenDescriptor(int iDescriptor) {
  File().OpenDescriptor(iDescriptor, true);
}
int Utf8Vellumcrafter::FileReadError() const { return MarcFile ? MarcFile->ReadError() : 0; }
std::string Utf8Vellumcrafter::IsMarcErrorText() { return Record().IsMarcErrorText(); }
std::vector<LoadNote> Utf8Vellumcrafter::LoadNotes() { return Record().LoadNotes(); }
std::vector<LoadNote> Utf8Vellumcrafter::LoadNotesAsXmlWritesTheRecord() {
  return Record().LoadNotesAsXmlWritesTheRecord();
}
bool Utf8Vellumcrafter::HoldsRecordInSetRead() { return Record().HoldsRecordInSetRead(); }
void Utf8Vellumcrafter::HoldsRecordInSetRead(bool bHold) { Record().HoldsRecordInSetRead(bHold); }
void Utf8Vellumcrafter::MarcRecordInTaking(std::string &vText) {
  Record().MarcRecordInTaking(vText);
}

std::string_view Utf8Vellumcrafter::MarcRecordOutInPlace() {
  return Record().MarcRecordOutInPlace();
}

} // namespace vellum
