// Starting a new record: an empty store under a fresh leader, with the 005 and the 008 that every
// record begins with.
#include <string>
#include <string_view>

#include "platform/local_time.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

// The local date and time as "yyyymmddhhnnss".
std::string LocalDateAndTime() { return platform::LocalTimeText("%Y%m%d%H%M%S", 14); }

} // namespace

void Utf8MarcRecordClass::NewRecord(const std::string &sRecordType,
                                    const std::string &sBibliographicLevel) {
  // The directory and data of the last load outlive its text.
  LoadedDirectory.TakeOut(IncomingRecordText);
  LoadedData.TakeOut(IncomingRecordText);
  IncomingRecordText.clear();
  CreatedByNewRecord = true;
  HeldCharacterSet = OutputCharacterSet; // text a caller adds is in the output set
  FieldOrderChanged = false;
  SubfieldOrderChanged = false;
  FirstFieldIndex = -1;
  LastFieldIndex = -1;
  Fields.assign(1, FieldEntry{});
  Field008Index = -1;
  FieldSlotCount = 0;

  RecordLeader = kNewLeaderTemplate;
  ChangeLeaderValue(6, sRecordType);
  // Classification, holdings and authority records have no bibliographic level; an empty type
  // counts among them.
  const bool withoutLevel = std::string_view("wuvxyz").find(sRecordType) != std::string_view::npos;
  ChangeLeaderValue(7, withoutLevel ? std::string(" ") : sBibliographicLevel);
  ChangeLeaderValue(9, Utf8Mode ? "a" : " ");
  RecordFormatCode = SetFormatCode("");

  // The group's rules are completed as a load completes them, so that what a caller adds is
  // placed alike whatever the object loaded before.
  if (OrderRulesDirty.Take(FormatGroupOf(RecordFormatCode)))
    CompleteOrderRulesOfFormatGroup();
  else
    CompleteFldOrderOf(FormatGroupOf(RecordFormatCode));

  FldAdd("005", "", LocalDateAndTime() + ".0", false);
  const std::string text005 = FldText();
  const std::string date = text005.size() > 2 ? text005.substr(2, 6) : std::string();
  FldAdd("008", "", Default008(RecordFormatCode, date), false);
  if (RecordFormatCode == "H")
    Change008Value(26, date);
}

} // namespace vellum
