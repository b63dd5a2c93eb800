// Edits one record with a program of steps decoded from the input, and checks every record text
// that the store writes on the way. The text must be well-formed ISO 2709: lengths, base address
// and directory right, no terminator inside a field or in the leader, two indicators in every
// data field. It must pass the structural test, and a fresh object that loads it must write a
// text as sound with the same leader and as many fields: a load may normalize a field's content
// by design, but it loses none. What that load wrote must be stable: loaded once more, it writes
// the same leader and the same fields (tag, indicators, text), in the same order unless links are
// involved, and the object that wrote it, loading it again, writes what a fresh object writes.
//
// The first octet picks the record to start from; then each step is an octet naming the member
// followed by the octets of its arguments. Tags, indicators, codes and texts may hold any octet,
// the separators included; a few chosen values stand beside the raw ones so that the short
// programs the fuzzer starts with already reach real fields. Refusals (AutomationError) are part
// of the game: the program goes on.
//
// With VELLUM_FUZZ_TRACE set in the environment, each step is printed as a step of
// `vellumcrafter call`, and a broken check says what it found, so that an input replayed by hand
// reads as a program.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "vellumcrafter/automation_types.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace {

constexpr char kEndOfRecord = '\x1D';
constexpr char kEndOfField = '\x1E';
constexpr char kDelimiter = '\x1F';
constexpr std::size_t kLeaderLength = 24;
constexpr std::size_t kEntryLength = 12;
constexpr std::size_t kShortestLoadable = 50;
constexpr int kMaxSteps = 64;
// A check of a text loaded again takes two fresh objects, which cost far more than the rest of a
// program; one text besides the last keeps a program at four fresh objects at most, as when a
// check took one and three texts besides the last were loaded again.
constexpr int kMaxLoadsAgain = 1;
constexpr std::size_t kMaxRawText = 63;
constexpr std::size_t kMaxPieces = 15;

// ---- Tracing ----

bool Tracing() {
  static const bool tracing = std::getenv("VELLUM_FUZZ_TRACE") != nullptr;
  return tracing;
}

// An argument as `vellumcrafter call` reads it back: double-quoted, with every octet that is not
// printable ASCII (and the shell's single quote) as \xNN.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto octet = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (octet < 0x20 || octet > 0x7E || c == '\'') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", octet);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

std::string Shown(const std::string &value) { return Quoted(value); }
std::string Shown(const char *value) { return Quoted(value); }
std::string Shown(bool value) { return value ? "True" : "False"; }
std::string Shown(int value) { return std::to_string(value); }

// Prints a call of a member with its arguments, or a property write when the member's name ends
// with "=".
template <typename... Arguments> void Note(std::string_view member, const Arguments &...arguments) {
  if (!Tracing())
    return;
  std::string step(member);
  std::string separator = step.ends_with('=') ? "" : " ";
  ((step += separator + Shown(arguments), separator = " "), ...);
  std::fprintf(stderr, "  '%s'\n", step.c_str());
}

[[noreturn]] void Broken(const char *what) {
  if (Tracing())
    std::fprintf(stderr, "broken: %s\n", what);
  __builtin_trap();
}

// ---- The input as a stream of arguments ----

class StepReader {
public:
  StepReader(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

  bool AtEnd() const { return at_ >= size_; }
  // Zero once the input is used up, so that every program ends.
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string Raw(std::size_t length) {
    std::string octets;
    while (octets.size() < length && !AtEnd())
      octets += static_cast<char>(Byte());
    return octets;
  }

  std::string Tag() {
    static constexpr std::string_view kTags[] = {
        "001", "003", "005", "006", "007", "008", "009", "010", "020", "035", "040", "041",
        "050", "082", "100", "110", "130", "240", "245", "246", "250", "260", "264", "300",
        "400", "490", "500", "504", "505", "520", "600", "650", "651", "670", "700", "710",
        "776", "800", "830", "852", "853", "856", "880", "900", "999", "000", "00",  "1000"};
    const std::uint8_t pick = Byte();
    if (pick < 0xF0)
      return std::string(kTags[pick % std::size(kTags)]);
    return Raw(pick % 5);
  }

  std::string Indicators() {
    static constexpr std::string_view kIndicators[] = {"  ", "",  "0 ", "10", "14", "04", " 0",
                                                       "1",  "7", " ",  "00", "9 ", "012"};
    const std::uint8_t pick = Byte();
    if (pick < 0xE0)
      return std::string(kIndicators[pick % std::size(kIndicators)]);
    return Raw(pick % 4);
  }

  std::string Code() {
    static constexpr std::string_view kCodes[] = {"a", "b", "c", "d", "e", "h", "t",
                                                  "v", "x", "y", "z", "0", "2", "5",
                                                  "6", "8", "9", " ", "",  "ab"};
    const std::uint8_t pick = Byte();
    if (pick < 0xE0)
      return std::string(kCodes[pick % std::size(kCodes)]);
    return Raw(pick % 3);
  }

  // Raw octets, or a text made of pieces that real fields are built from (\037 is the subfield
  // delimiter, \036 and \035 the field and record terminators).
  std::string Text() {
    static constexpr std::string_view kPieces[] = {"\037a",
                                                   "\037b",
                                                   "\037c",
                                                   "\0376",
                                                   "\037h",
                                                   "\037t",
                                                   "\0375",
                                                   "\037w",
                                                   "\037",
                                                   "880-01",
                                                   "245-01",
                                                   "100-02/r",
                                                   "Title",
                                                   "Smith, John,",
                                                   "Note",
                                                   "[videorecording] :",
                                                   " ",
                                                   "  ",
                                                   ".",
                                                   ",",
                                                   "/",
                                                   "(OCoLC)123",
                                                   "0",
                                                   "\xCA\xBE",
                                                   "\xE2\x80\x99",
                                                   "\036",
                                                   "\035",
                                                   "\x1B(B",
                                                   "abc1"};
    const std::uint8_t header = Byte();
    if (header < 0x80)
      return Raw(header % (kMaxRawText + 1));
    std::string text;
    const std::size_t pieces = header % (kMaxPieces + 1);
    for (std::size_t i = 0; i < pieces && !AtEnd(); ++i)
      text += kPieces[Byte() % std::size(kPieces)];
    return text;
  }

  // Around 24 octets: a shorter leader is ignored, a longer one cut.
  std::string Leader() { return Raw(22 + Byte() % 5); }

private:
  const std::uint8_t *data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// ---- Record text, read and written here without the library ----

struct Field {
  std::string tag;
  std::string indicators;
  std::string text;
  auto operator<=>(const Field &) const = default;
};

constexpr std::size_t kNoNumber = static_cast<std::size_t>(-1);

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t NumberAt(std::string_view text, std::size_t at, std::size_t width) {
  std::size_t value = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (!IsDigit(text[i]))
      return kNoNumber;
    value = value * 10 + static_cast<std::size_t>(text[i] - '0');
  }
  return value;
}

bool IsControlTag(std::string_view tag) { return tag.starts_with("00"); }

bool HoldsTerminator(std::string_view text) {
  return text.find(kEndOfField) != std::string_view::npos ||
         text.find(kEndOfRecord) != std::string_view::npos;
}

// The fields of a record text that the store wrote; any flaw of its structure is broken: the
// record length and base address must be right, the directory must end where the data starts
// and each entry name three digits and one whole field in the data, which ends with the field
// terminator and holds no terminator otherwise. A data field starts with two indicators, neither
// of them a delimiter. The leader holds no terminator either.
std::vector<Field> FieldsOf(std::string_view record) {
  if (record.size() < kLeaderLength + 2 || record.back() != kEndOfRecord)
    Broken("no leader or no record terminator");
  if (NumberAt(record, 0, 5) != record.size())
    Broken("record length");
  if (HoldsTerminator(record.substr(0, kLeaderLength)))
    Broken("a terminator in the leader");
  const std::size_t base = NumberAt(record, 12, 5);
  if (base == kNoNumber || base <= kLeaderLength || base >= record.size() ||
      record[base - 1] != kEndOfField || (base - 1 - kLeaderLength) % kEntryLength != 0)
    Broken("base address or directory");
  const std::string_view data = record.substr(base, record.size() - 1 - base);
  std::vector<Field> fields;
  for (std::size_t at = kLeaderLength; at < base - 1; at += kEntryLength) {
    const std::string_view tag = record.substr(at, 3);
    const std::size_t length = NumberAt(record, at + 3, 4);
    const std::size_t start = NumberAt(record, at + 7, 5);
    if (!IsDigit(tag[0]) || !IsDigit(tag[1]) || !IsDigit(tag[2]))
      Broken("a tag that is not three digits");
    if (length == kNoNumber || start == kNoNumber || length < 2 || start > data.size() ||
        length > data.size() - start)
      Broken("a directory entry outside the data");
    const std::string_view whole = data.substr(start, length);
    const std::string_view content = whole.substr(0, length - 1);
    if (whole.back() != kEndOfField)
      Broken("a field without its terminator");
    if (HoldsTerminator(content))
      Broken("a terminator inside a field");
    Field field{std::string(tag), {}, std::string(content)};
    if (!IsControlTag(tag)) {
      if (content.size() < 2 || content[0] == kDelimiter || content[1] == kDelimiter)
        Broken("a data field without two indicators");
      field.indicators = content.substr(0, 2);
      field.text = content.substr(2);
    }
    fields.push_back(std::move(field));
  }
  return fields;
}

void ShowFields(const char *title, const std::vector<Field> &fields) {
  if (!Tracing())
    return;
  std::fprintf(stderr, "%s\n", title);
  for (const Field &field : fields) {
    std::fprintf(stderr, "    %s %s %s\n", Quoted(field.tag).c_str(),
                 Quoted(field.indicators).c_str(), Quoted(field.text).c_str());
  }
}

// The fields as a load of a UTF-8 record (leader/09 "a") stores them: with every right half ring
// (U+02BE) made a modifier letter apostrophe (U+02BC).
void AsLoadedFromUtf8(std::vector<Field> &fields) {
  for (Field &field : fields) {
    for (std::string *part : {&field.indicators, &field.text}) {
      for (std::size_t at = part->find("\xCA\xBE"); at != std::string::npos;
           at = part->find("\xCA\xBE", at + 2))
        part->replace(at, 2, "\xCA\xBC");
    }
  }
}

// A field as a load that goes on loading would leave it in the end: a load drops one leading
// delimiter and code of a control field (and an 008 then gets its format's length again), and a
// subfield without text unless it is the first, so a text holding several of either settles only
// after as many loads. What those drops leave is compared.
Field Settled(Field field) {
  if (IsControlTag(field.tag)) {
    while (!field.text.empty() && field.text.front() == kDelimiter)
      field.text.erase(0, std::min<std::size_t>(2, field.text.size()));
    while (!field.text.empty() && field.text.back() == ' ')
      field.text.pop_back();
    return field;
  }
  std::string kept;
  for (std::size_t at = field.text.find(kDelimiter); at != std::string::npos;) {
    const std::size_t next = field.text.find(kDelimiter, at + 1);
    const std::size_t end = next == std::string::npos ? field.text.size() : next;
    if (end - at > 2)
      kept.append(field.text, at, end - at);
    at = next;
  }
  field.text = kept;
  return field;
}

// The settled fields, sorted, without control fields that nothing is left of. Loads may order
// linked fields again, and fields whose order key came from a text that was stored otherwise
// (subfields moved into order or dropped), so the order is not compared.
std::vector<Field> SettledFields(const std::vector<Field> &fields) {
  std::vector<Field> settled;
  for (const Field &field : fields) {
    Field done = Settled(field);
    if (!(IsControlTag(done.tag) && done.text.empty()))
      settled.push_back(std::move(done));
  }
  std::sort(settled.begin(), settled.end());
  return settled;
}

// Whether two record texts have the same leader but for the record length and the base address,
// which follow from the fields.
bool SameLeaderBesideTheNumbers(std::string_view a, std::string_view b) {
  return a.substr(5, 7) == b.substr(5, 7) && a.substr(17, 7) == b.substr(17, 7);
}

void ShowTexts(const char *first_title, const std::string &first, const char *second_title,
               const std::string &second) {
  if (!Tracing())
    return;
  std::fprintf(stderr, "%s %s\n%s %s\n", first_title, Quoted(first).c_str(), second_title,
               Quoted(second).c_str());
}

// What an object writes after it loads a record text, which the structural test and the load
// must take; the text written must be sound and keep the leader but for its numbers.
std::string LoadedAndWritten(vellum::Utf8Vellumcrafter &record, const std::string &text,
                             const std::string &what) {
  if (!record.IsMarc(text))
    Broken(("the structural test refuses " + what).c_str());
  // The object holds the record in the set it comes in, so that the load translates nothing.
  record.CharacterSetOut(text[9] == 'a' ? "U" : "V");
  record.MarcRecordIn(text);
  if (record.MarcRecordIn().empty())
    Broken(("a load refuses " + what).c_str());
  std::string written = record.MarcRecordOut();
  if (written.empty())
    Broken((what + ", loaded, writes nothing").c_str());
  if (!SameLeaderBesideTheNumbers(written, text)) {
    ShowTexts("loaded: ", text, "written:", written);
    Broken((what + ", loaded, writes another leader").c_str());
  }
  return written;
}

// Checks a record text out1 that MarcRecordOut gave after editing steps, with its fields. A load
// normalizes some things by design: a blank or malformed subfield code becomes "9", blanks around
// delimiters are trimmed, an 008 gets its format's length, a control field loses a leading
// delimiter and code, a subfield without text goes unless it is the first, a field whose $6 names
// its own tag becomes an 880, linked fields may move. So a fresh object that loads out1 is held
// only to writing a sound text out2 with every field and the same leader; out2 must then be stable:
// a fresh object that loads it writes out3 with the same leader and the same fields (tag,
// indicators, text, as SettledFields compares them), and the object that wrote out2 writes out3
// too when it loads out2 again.
void CheckLoadedAgain(const std::string &out1, const std::vector<Field> &fields1) {
  // The structural test refuses a text this short, however sound.
  if (out1.size() < kShortestLoadable)
    return;
  vellum::Utf8Vellumcrafter first;
  const std::string out2 = LoadedAndWritten(first, out1, "the record text");
  const std::vector<Field> fields2 = FieldsOf(out2);
  if (SettledFields(fields2).size() != SettledFields(fields1).size()) {
    ShowFields("written:", fields1);
    ShowFields("loaded and written:", fields2);
    Broken("the record text, loaded, writes another number of fields");
  }
  // Trimming and dropping may leave out2 too short for the structural test.
  if (out2.size() < kShortestLoadable)
    return;
  vellum::Utf8Vellumcrafter second;
  const std::string out3 = LoadedAndWritten(second, out2, "a record text that a load wrote");
  std::vector<Field> expected = fields2;
  if (out2[9] == 'a')
    AsLoadedFromUtf8(expected);
  const std::vector<Field> fields3 = SettledFields(FieldsOf(out3));
  expected = SettledFields(expected);
  if (fields3 != expected) {
    ShowFields("loaded and written (sorted):", expected);
    ShowFields("loaded twice and written (sorted):", fields3);
    Broken("a record text that a load wrote, loaded, writes other fields");
  }
  // The object that wrote out2 loads it, as a reader loads one record after another, and must
  // write what the fresh object wrote. Not out2 itself: a load may order linked fields again.
  first.MarcRecordIn(out2);
  const std::string once_more = first.MarcRecordOut();
  if (once_more != out3) {
    ShowTexts("a fresh object:", out3, "the same object:", once_more);
    Broken("a record text that a load wrote, loaded by the object that wrote it, writes another "
           "text than a fresh object");
  }
}

// The checks of what MarcRecordOut gives in one program. The structure of every text is checked;
// a fresh object costs far more than a step (each builds its own order rules), so only the first
// kMaxLoadsAgain texts that differ, and the last one, are loaded again.
class WrittenTexts {
public:
  void Check(const std::string &out, bool last) {
    if (out.empty())
      return;
    const std::vector<Field> fields = FieldsOf(out);
    if (out == loaded_ || (!last && loads_ >= kMaxLoadsAgain))
      return;
    ++loads_;
    loaded_ = out;
    CheckLoadedAgain(out, fields);
  }

private:
  int loads_ = 0;
  std::string loaded_;
};

std::string RecordText(const std::string &leader, const std::vector<Field> &fields) {
  std::string directory;
  std::string data;
  for (const Field &field : fields) {
    const std::string body = field.indicators + field.text + kEndOfField;
    char entry[16];
    std::snprintf(entry, sizeof entry, "%s%04zu%05zu", field.tag.c_str(), body.size(), data.size());
    directory += entry;
    data += body;
  }
  std::string record = leader + directory + kEndOfField + data + kEndOfRecord;
  char number[8];
  std::snprintf(number, sizeof number, "%05zu", record.size());
  record.replace(0, 5, number);
  std::snprintf(number, sizeof number, "%05zu", kLeaderLength + directory.size() + 1);
  record.replace(12, 5, number);
  return record;
}

// ---- Records to start from ----

std::string BookRecord() {
  return RecordText("00000nam a2200000 a 4500",
                    {{"001", "", "ocm12345678"},
                     {"005", "", "20240101120000.0"},
                     {"008", "", "240101s2024    nyu           000 0 eng d"},
                     {"020", "  ", "\037a0123456789"},
                     {"040", "  ", "\037aDLC\037cDLC"},
                     {"100", "1 ", "\037aSmith, John,\037d1950-"},
                     {"245", "10", "\0376880-01\037aA title :\037bother things /\037cJohn Smith."},
                     {"260", "  ", "\037aNew York :\037bPublisher,\037c2024."},
                     {"300", "  ", "\037a200 p."},
                     {"500", "  ", "\037aA note."},
                     {"650", " 0", "\037aCataloging\037xData processing."},
                     {"700", "1 ", "\037aDoe, Jane."},
                     {"880", "10", "\0376245-01\037aOther script title."}});
}

std::string AuthorityRecord() {
  return RecordText("00000nz  a2200000n  4500",
                    {{"001", "", "n  00000001"},
                     {"008", "", "240101n| azannaabn          |a aaa      "},
                     {"040", "  ", "\037aDLC\037beng\037cDLC"},
                     {"100", "1 ", "\037aSmith, John,\037d1950-"},
                     {"400", "1 ", "\037aSmith, J."},
                     {"670", "  ", "\037aHis A title, 2024."}});
}

std::string HoldingsRecord() {
  return RecordText("00000nx  a2200000   4500", {{"001", "", "h1"},
                                                 {"008", "", "2401010u    8   4001aa   0240101"},
                                                 {"852", "01", "\037aDLC\037hQA76\037i.S65"},
                                                 {"853", "20", "\03781\037av.\037bno."}});
}

void Start(vellum::Utf8Vellumcrafter &record, std::uint8_t pick) {
  if (pick % 6 < 3) {
    const std::string text =
        pick % 6 == 0 ? BookRecord() : (pick % 6 == 1 ? AuthorityRecord() : HoldingsRecord());
    Note("MarcRecordIn=", text);
    record.MarcRecordIn(text);
    return;
  }
  // A new record dates its 005 and 008 by the clock; fixed dates keep the run repeatable.
  static constexpr const char *kTypes[] = {"a", "z", "u"};
  const char *type = kTypes[pick % 3];
  Note("NewRecord", type, "m");
  record.NewRecord(type, "m");
  Note("FldFindFirst", "005");
  if (record.FldFindFirst("005")) {
    Note("FldText=", "20240101120000.0");
    record.FldText("20240101120000.0");
  }
  Note("Change008Value", 0, "240101");
  record.Change008Value(0, "240101");
  Note("FldMoveFirst");
  record.FldMoveFirst();
}

// ---- Steps ----

void FieldStep(vellum::Utf8Vellumcrafter &record, StepReader &in, std::uint8_t op) {
  switch (op) {
  case 0: {
    const std::string tag = in.Tag();
    const std::string indicators = in.Indicators();
    const std::string text = in.Text();
    const bool first = (in.Byte() & 1) != 0;
    Note("FldAdd", tag, indicators, text, first);
    record.FldAdd(tag, indicators, text, first);
    return;
  }
  case 1:
  case 2:
  case 3: {
    const std::string tag = in.Tag();
    const std::string indicators = in.Indicators();
    const std::string text = in.Text();
    if (op == 1) {
      Note("FldInsertAfter", tag, indicators, text);
      record.FldInsertAfter(tag, indicators, text);
    } else if (op == 2) {
      Note("FldInsertBefore", tag, indicators, text);
      record.FldInsertBefore(tag, indicators, text);
    } else {
      Note("FldChange", tag, indicators, text);
      record.FldChange(tag, indicators, text);
    }
    return;
  }
  case 4: {
    const std::string text = in.Text();
    Note("FldText=", text);
    record.FldText(text);
    return;
  }
  case 5: {
    const std::string tag = in.Tag();
    Note("FldTag=", tag);
    record.FldTag(tag);
    return;
  }
  case 6: {
    const std::string indicators = in.Indicators();
    Note("FldInd=", indicators);
    record.FldInd(indicators);
    return;
  }
  case 7:
  case 8: {
    const std::string indicator = in.Raw(in.Byte() % 3);
    Note(op == 7 ? "FldInd1=" : "FldInd2=", indicator);
    if (op == 7) {
      record.FldInd1(vellum::Variant(indicator));
    } else {
      record.FldInd2(vellum::Variant(indicator));
    }
    return;
  }
  case 9:
    Note("FldDelete");
    record.FldDelete();
    return;
  default:
    break;
  }
  switch (in.Byte() % 10) {
  case 0:
    Note("FldMoveFirst");
    record.FldMoveFirst();
    return;
  case 1:
  case 2:
    Note("FldMoveNext");
    record.FldMoveNext();
    return;
  case 3:
    Note("FldMovePrev");
    record.FldMovePrev();
    return;
  case 4:
    Note("FldMoveLast");
    record.FldMoveLast();
    return;
  case 5: {
    const std::string tag = in.Tag();
    Note("FldFindFirst", tag);
    record.FldFindFirst(tag);
    return;
  }
  case 6: {
    // Slots of deleted and replaced fields as well.
    const int slot = static_cast<std::int8_t>(in.Byte());
    Note("FldPointer=", slot);
    record.FldPointer(static_cast<vellum::Integer>(slot));
    return;
  }
  case 7:
    Note("FldShiftUp");
    record.FldShiftUp();
    return;
  case 8:
    Note("FldShiftDown");
    record.FldShiftDown();
    return;
  default:
    Note("FldUndelete");
    record.FldUndelete();
    return;
  }
}

void SubfieldStep(vellum::Utf8Vellumcrafter &record, StepReader &in, std::uint8_t op) {
  switch (op) {
  case 0:
  case 1:
  case 2:
  case 3: {
    const std::string code = in.Code();
    const std::string text = in.Text();
    if (op == 0) {
      Note("SfdAdd", code, text);
      record.SfdAdd(code, text);
    } else if (op == 1) {
      Note("SfdInsertBefore", code, text);
      record.SfdInsertBefore(code, text);
    } else if (op == 2) {
      Note("SfdInsertAfter", code, text);
      record.SfdInsertAfter(code, text);
    } else {
      Note("SfdChange", code, text);
      record.SfdChange(code, text);
    }
    return;
  }
  case 4: {
    const std::string text = in.Text();
    Note("SfdText=", text);
    record.SfdText(text);
    return;
  }
  case 5: {
    const std::string code = in.Code();
    Note("SfdCode=", code);
    record.SfdCode(code);
    return;
  }
  case 6:
    Note("SfdDelete");
    record.SfdDelete();
    return;
  case 7:
    Note("SfdUndelete");
    record.SfdUndelete();
    return;
  default:
    break;
  }
  switch (in.Byte() % 6) {
  case 0:
    Note("SfdMoveFirst");
    record.SfdMoveFirst();
    return;
  case 1:
  case 2:
    Note("SfdMoveNext");
    record.SfdMoveNext();
    return;
  case 3:
    Note("SfdMovePrev");
    record.SfdMovePrev();
    return;
  case 4:
    Note("SfdShiftLeft");
    record.SfdShiftLeft();
    return;
  default:
    Note("SfdShiftRight");
    record.SfdShiftRight();
    return;
  }
}

void Step(vellum::Utf8Vellumcrafter &record, StepReader &in, WrittenTexts &texts) {
  const std::uint8_t op = in.Byte() % 24;
  if (op < 11) {
    FieldStep(record, in, op);
  } else if (op < 20) {
    SubfieldStep(record, in, static_cast<std::uint8_t>(op - 11));
  } else if (op == 20) {
    // A new leader lands whole even where the change of the type of record (06) that it asks
    // for is refused, and a leader that names another kind of record than the store was built
    // for loads back under other rules; the type changes through ChangeLeaderValue, which guards
    // it.
    std::string leader = in.Leader();
    const std::string current = record.Leader();
    if (leader.size() > 6 && current.size() > 6)
      leader[6] = current[6];
    Note("Leader=", leader);
    record.Leader(leader);
  } else if (op == 21) {
    const int position = in.Byte() % 28 - 2;
    const std::string value = in.Raw(in.Byte() % 5);
    Note("ChangeLeaderValue", position, value);
    record.ChangeLeaderValue(static_cast<vellum::Integer>(position), value);
  } else {
    Note("MarcRecordOut");
    texts.Check(record.MarcRecordOut(), false);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  StepReader in(data, size);
  vellum::Utf8Vellumcrafter record;
  if (Tracing())
    std::fprintf(stderr, "steps:\n");
  Start(record, in.Byte());
  WrittenTexts texts;
  for (int step = 0; step < kMaxSteps && !in.AtEnd(); ++step) {
    try {
      Step(record, in, texts);
    } catch (const vellum::AutomationError &error) {
      // A refusal of the library's own; the program goes on with the record as it stands.
      if (Tracing())
        std::fprintf(stderr, "    error %d: %s\n", static_cast<int>(error.Number()), error.what());
    }
  }
  Note("MarcRecordOut");
  try {
    texts.Check(record.MarcRecordOut(), true);
  } catch (const vellum::AutomationError &error) {
    if (Tracing())
      std::fprintf(stderr, "    error %d: %s\n", static_cast<int>(error.Number()), error.what());
  }
  return 0;
}
