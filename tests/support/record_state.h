// The record object's state that no operation reaches or reports, for the tests that need it.
// Everything else a test sets up through the record's operations or the builders in
// record_setup.h; each function here says why no operation serves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "translate/legacy_octet_tables.h"

namespace vellum {

struct RecordTestAccess {
  using Record = Utf8MarcRecordClass;

  // ---- The field store as laid out ----
  // The slots with their links, order keys, capacities, stored normal forms and deleted entries:
  // the readers give one field or subfield's text at a time and pass over what is deleted.
  static const std::vector<FieldEntry> &Slots(const Record &r) { return r.Fields; }
  // Slots taken since the store was emptied; deleted fields keep theirs and no reader counts them.
  static int SlotsInUse(const Record &r) { return r.FieldSlotCount; }
  // The ends of the record-order chain, deleted fields included; the steps pass over those.
  static int FirstSlotInOrder(const Record &r) { return r.FirstFieldIndex; }
  static int LastSlotInOrder(const Record &r) { return r.LastFieldIndex; }
  // The 008 the fixed-field operations work on: they give its text, not its slot.
  static int Field008Slot(const Record &r) { return r.Field008Index; }

  // The store's parts, for the tests that lay a store out by hand or damage one: chains no order
  // rule makes (fields against their keys, subfields against slot order, a broken link), normal
  // forms that tell which reader gave them, and text or indicators the store operations refuse.
  struct StoreParts {
    std::vector<FieldEntry> &fields;
    int &slotsInUse;
    int &first;
    int &last;
    int &field008;
  };
  static StoreParts StoreToLayOutByHand(Record &r) {
    return {r.Fields, r.FieldSlotCount, r.FirstFieldIndex, r.LastFieldIndex, r.Field008Index};
  }

  // ---- Cursors and finds ----
  // The park marks of FldMoveTop/Bottom and SfdMoveTop/Bottom: only the next step reads them.
  struct CursorMarks {
    bool &fieldTop;
    bool &fieldBottom;
    bool &subfieldTop;
    bool &subfieldBottom;
  };
  static CursorMarks Marks(Record &r) {
    return {r.FieldCursorAtTop, r.FieldCursorAtBottom, r.SubfieldCursorAtTop,
            r.SubfieldCursorAtBottom};
  }
  struct CursorMarkValues {
    bool fieldTop;
    bool fieldBottom;
    bool subfieldTop;
    bool subfieldBottom;
  };
  static CursorMarkValues Marks(const Record &r) {
    return {r.FieldCursorAtTop, r.FieldCursorAtBottom, r.SubfieldCursorAtTop,
            r.SubfieldCursorAtBottom};
  }
  // The cursors as slot numbers beyond the 16-bit range that FldPointer and SfdPointer take.
  struct CursorSlots {
    int &field;
    int &subfield;
  };
  static CursorSlots Cursors(Record &r) { return {r.CurrentFieldIndex, r.CurrentSubfieldIndex}; }
  // What the finds remember for the next find given no tags, codes or text; no reader gives it.
  struct RememberedFinds {
    std::string fieldTags;
    std::string fieldText;
    std::string subfieldCodes;
    std::string subfieldText;
  };
  static RememberedFinds Finds(const Record &r) {
    return {r.FieldFindTags, r.FieldFindText, r.SubfieldFindCodes, r.SubfieldFindText};
  }

  // ---- Order rules ----
  // The subfield-order rule the position test works under: no operation names it, and a rule
  // that no table holds can only be put in force here.
  static const SubfieldOrderEntry *&SelectedSubfieldRule(Record &r) {
    return r.CurrentSubfieldOrder;
  }
  static const SubfieldOrderEntry *SelectedSubfieldRule(const Record &r) {
    return r.CurrentSubfieldOrder;
  }
  // The format groups whose rules the next load of one of their records completes: only the
  // outcome of a load shows them, and a test clears them to see which operations mark them.
  static OrderRulesPending &PendingRuleCompletion(Record &r) { return r.OrderRulesDirty; }
  // A group's tables as the completion that a load applies takes them, for the tests of the
  // completion alone: the public readers give the tables to read only.
  static FieldOrderTable &FieldRulesToComplete(Record &r, FormatGroup group) {
    return r.FldOrderTableToChange(group);
  }
  static SubfieldOrderTable &SubfieldRulesToComplete(Record &r, FormatGroup group) {
    return r.SfdOrderTableToChange(group);
  }
  // Whether the record was started by NewRecord rather than loaded: it decides whether a change
  // of the output set translates, and no reader reports it.
  static bool StartedByNewRecord(const Record &r) { return r.CreatedByNewRecord; }

  // ---- Character sets ----
  // The output set and UTF-8 mode set without translating what the record holds, and apart from
  // each other, as they stand midway through a whole-record translation: every setting operation
  // moves the two together and translates the record held.
  static void SetOutputSetWithoutTranslation(Record &r, const std::string &set, bool utf8) {
    r.OutputCharacterSet = set;
    r.Utf8Mode = utf8;
  }
  // A setting of the incoming set that CharacterSetIn refuses (a lower-case code): the character
  // tests must compare the setting exactly.
  static void PutCharacterSetInUnchecked(Record &r, const std::string &set) {
    r.CharacterSetInSetting = set;
  }
  // What the last whole-record translation left, whichever way: an export must leave it alone.
  static void PutTranslatedFlag(Record &r, bool changed) { r.TranslationChangedRecord = changed; }
  // The "ULC" request, which CharacterSetOut reports as "U".
  static bool LcPatternOutput(const Record &r) { return r.LcPatternOutput; }
  // The set that leader/09 blank goes back to, and the set read from the last load's text.
  static const std::string &NonUnicodeSet(const Record &r) { return r.NonUnicodeCharacterSet; }
  static const std::string &SetReadFromText(const Record &r) { return r.RecordCharacterSet; }
  // The octet table the legacy translations work with: only its outcome on text shows otherwise.
  static legacy_octets::OctetTable &OctetTable(Record &r) { return r.TranslationTable; }
  // The character object, which the record creates on first use: a test drops it to see who
  // creates it again, and reads what a conversion left current in it.
  static std::unique_ptr<Utf8CharClass> &CharacterObject(Record &r) { return r.CharObject; }

  // ---- Leader ----
  // A leader that Leader() and ChangeLeaderValue refuse (shorter than 24 octets, or holding a
  // separator), as damaged record text may leave it: readers and writers must cope with it.
  static void PutLeaderUnchecked(Record &r, const std::string &text) { r.RecordLeader = text; }

  // ---- Cataloging lists and tables, built on first use and never reported ----
  static const std::string &InstitutionCodes(const Record &r) { return r.InstitutionCodes; }
  static const std::string &LocalSubfield5List(const Record &r) { return r.LocalSubfield5List; }
  static const std::string &LocalSubfield5Text(const Record &r) { return r.LocalSubfield5Text; }
  static const std::string &Subfield6Marker(const Record &r) { return r.Subfield6Marker; }
  // The bibliographic list of fields tested for empty subfields as stored: "*" is stored as unset,
  // and the reader gives "*" for both.
  static const std::string &StoredEmptySubfieldFieldsBib(const Record &r) {
    return r.FieldsToTestForEmptySubfieldsBibText;
  }
  struct SeriesTables {
    bool ready;
    const std::string &brackets;
    const std::string &punctuation;
    const std::string &captionWords;
    const std::string &nonAlphanumeric;
    const std::string &captionMark;
    const std::string &superscriptDigits;
    const std::string &subscriptDigits;
  };
  static SeriesTables SeriesTablesOf(const Record &r) {
    return {r.SeriesTablesReady,
            r.SeriesBracketCharacters,
            r.SeriesPunctuationCharacters,
            r.SeriesCaptionWords,
            r.SeriesNonAlphanumericCharacters,
            r.SeriesCaptionMark,
            r.SeriesSuperscriptDigits,
            r.SeriesSubscriptDigits};
  }
  // The list of caption variants, built once; a test puts in its own to see that it is kept.
  static bool CaptionListBuilt(const Record &r) { return r.StandardCaptionListBuilt; }
  static std::string &CaptionList(Record &r) { return r.StandardCaptionList; }
};

} // namespace vellum
