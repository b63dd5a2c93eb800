#include "convert.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "call_steps.h"
#include "platform/user_preferences.h"
#include "vellumcrafter/automation_types.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum::cli {

namespace {

constexpr std::string_view kMarcForm = "marc";
constexpr std::string_view kTextForm = "text";
constexpr std::string_view kRawForm = "raw";
constexpr std::string_view kMarcXmlForm = "marcxml";
constexpr std::string_view kModsForm = "mods";
constexpr std::string_view kMadsForm = "mads";
constexpr std::string_view kDublinCoreForm = "dc";
// Ends each record's display text, so that an empty line stands between records.
constexpr std::string_view kDisplaySeparator = "\r\n\r\n";
// The record object writes one record as a whole MARCXML document: the declaration and the
// collection's start tag, the record element (from its indented start tag up to the line break
// after its end tag), then the collection's end tag. The tool keeps the record elements and
// writes the frame once.
constexpr std::string_view kMarcXmlRecordStart = "\t<marc:record>";
constexpr std::string_view kMarcXmlCollectionEnd = "</marc:collection>";
// Held for the XML forms unless the caller names a set: a MARC-8 record is then translated once,
// as it loads, and the document is written from the store without converting each value.
constexpr std::string_view kXmlCharacterSet = "U";

struct CollectionForm;
const CollectionForm *FindCollectionForm(std::string_view name);

bool TakesValue(const std::string &option) {
  return option == "--to" || option == "--charset-in" || option == "--charset-out" ||
         option == "--order-folder" || option == "-o";
}

bool IsXmlForm(std::string_view form) {
  return form == kMarcXmlForm || FindCollectionForm(form) != nullptr;
}

// Settings go to the instance before the first record, exactly as a caller would set them.
void ApplySettings(const ConvertOptions &options, Utf8Vellumcrafter &object) {
  if (!options.orderFolder.empty())
    object.FldOrderFolder(options.orderFolder);
  object.CharacterSetIn(options.charsetIn);
  if (!options.charsetOut.empty())
    object.CharacterSetOut(options.charsetOut);
  else if (IsXmlForm(options.to))
    object.CharacterSetOut(std::string(kXmlCharacterSet));
}

// ---- Each record in its own set ----

// The set the load reads a record text in, as it settles it: UTF-8 when leader/09 is "a", else
// the set of the setting, detected when the setting is "U" (the verdicts "X" and "Y" standing for
// "V" and "M").
std::string SetOfRecordText(Utf8Vellumcrafter &object, const std::string &text,
                            const std::string &setting) {
  constexpr std::size_t kEncodingScheme = 9;
  if (text.size() > kEncodingScheme && text[kEncodingScheme] == 'a')
    return "U";
  if (setting != "U")
    return setting;
  const std::string verdict = object.CharacterizeCharacterSet(text).substr(0, 1);
  if (verdict == "X")
    return "V";
  if (verdict == "Y")
    return "M";
  return verdict;
}

// Holds the object's records in `set` from the next load on. A change of set translates the record
// held now, which the next load replaces.
void HoldIn(Utf8Vellumcrafter &object, const std::string &set) {
  if (object.CharacterSetOut() != set)
    object.CharacterSetOut(set);
}

// While it lives, the record objects of the calling thread load UTF-8 records with every character
// as it came: it answers the preference BypassAutoDecompose with TRUE, and leaves every other
// preference to the handler installed before it, or to the preferences file.
class CharactersKeptAsTheyCome {
public:
  CharactersKeptAsTheyCome() : previous_(platform::SetUserPreferenceHandler({})) {
    platform::SetUserPreferenceHandler(
        [previous = previous_](const std::string &section,
                               const std::string &name) -> std::optional<std::string> {
          if (section == "Preferences" && name == "BypassAutoDecompose")
            return "TRUE";
          return previous ? previous(section, name) : std::nullopt;
        });
  }
  ~CharactersKeptAsTheyCome() { platform::SetUserPreferenceHandler(std::move(previous_)); }
  CharactersKeptAsTheyCome(const CharactersKeptAsTheyCome &) = delete;
  CharactersKeptAsTheyCome &operator=(const CharactersKeptAsTheyCome &) = delete;

private:
  platform::UserPreferenceHandler previous_;
};

// ---- Fields the load leaves out ----

constexpr std::size_t kLeaderLength = 24;
constexpr std::size_t kEntryLength = 12;
constexpr std::size_t kIndicatorLength = 2;

// A number of the leader or of a directory entry, read as the load reads it: blanks are skipped
// and the first other character that is not a digit ends it; no digit at all reads as 0.
std::size_t NumberIn(std::string_view digits) {
  std::size_t value = 0;
  for (const char c : digits) {
    // Digits first: a directory is made of them.
    if (const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'}; digit <= 9) {
      value = value * 10 + digit;
      continue;
    }
    if (c != ' ')
      break;
  }
  return value;
}

// The length and start of a directory entry (its octets after the tag), read as NumberIn reads
// them; digits throughout, the most often case, are read at once.
struct EntryNumbers {
  std::size_t length;
  std::size_t start;
};

EntryNumbers EntryNumbersIn(std::string_view entry) {
  std::uint64_t octets = 0;
  std::memcpy(&octets, entry.data() + 3, sizeof octets);
  constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0;
  constexpr std::uint64_t kDigitHighHalves = 0x3030303030303030;
  constexpr std::uint64_t kPastNine = 0x0606060606060606;
  // An octet is a digit when its high half is 3 and adding 6 to its low half carries nothing.
  const bool digits = (octets & kHighHalves) == kDigitHighHalves &&
                      ((octets + kPastNine) & kHighHalves) == kDigitHighHalves &&
                      entry[11] >= '0' && entry[11] <= '9';
  if (!digits)
    return {NumberIn(entry.substr(3, 4)), NumberIn(entry.substr(7, 5))};
  const auto digit = [entry](std::size_t at) { return static_cast<std::size_t>(entry[at] - '0'); };
  return {((digit(3) * 10 + digit(4)) * 10 + digit(5)) * 10 + digit(6),
          (((digit(7) * 10 + digit(8)) * 10 + digit(9)) * 10 + digit(10)) * 10 + digit(11)};
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsThreeDigitTag(std::string_view tag) {
  return tag.size() == 3 && IsDigit(tag[0]) && IsDigit(tag[1]) && IsDigit(tag[2]);
}

// A tag as an index of a table of every three-digit tag.
constexpr std::size_t kTagCount = 1000;
std::size_t TagNumber(std::string_view tag) {
  return static_cast<std::size_t>(tag[0] - '0') * 100 +
         static_cast<std::size_t>(tag[1] - '0') * 10 + static_cast<std::size_t>(tag[2] - '0');
}

// The tag the store gives a field read under `tag`: a field whose first $6 names its own tag is
// the alternate-script form of that field, kept as an 880.
std::string_view StoredTag(std::string_view tag, std::string_view text) {
  constexpr std::string_view kAlternateScriptTag = "880";
  constexpr std::string_view kLink = "\x1F"
                                     "6";
  if (tag.size() != 3 || tag == kAlternateScriptTag)
    return tag;
  const std::size_t link = text.find(kLink);
  if (link == std::string_view::npos || text.substr(link + kLink.size(), 3) != tag)
    return tag;
  return kAlternateScriptTag;
}

// Why a field of the text read is not in the record written.
enum class LeftOutBecause {
  kNot,
  kLengthOfNoOctet,
  kStartPastTheData,
  kPointsIntoAnEnd,
  kPartialEntry,
  kSecond008,
  kTagNotThreeDigits,
  kIndicatorsAlone,
  kNoFieldHeld,
};

// What the load makes of each entry of a record text it accepted, in directory order: the field
// it stores, or the reason it leaves the field out. It leaves out an entry that gives it nothing
// to read (a length of no octet before the terminator, a start past the data, a start on or just
// before another field's terminator: an entry overlapping that field), a tag that is not three
// digits, and a second 008, whose text is written into the first; a partial entry at the end of
// the directory is not read.
struct EntryRead {
  std::string_view entry; // the directory entry, or what there is of it
  std::string_view field; // up to its entry's length; empty when the field is left out
  LeftOutBecause leftOut = LeftOutBecause::kNot;
  bool bare = false; // a data field of indicators alone, which the store holds empty

  std::string_view Tag() const { return entry.substr(0, 3); }
};

std::string ReasonFor(const EntryRead &read) {
  switch (read.leftOut) {
  case LeftOutBecause::kLengthOfNoOctet:
    return "its directory entry gives the length " + std::string(read.entry.substr(3, 4));
  case LeftOutBecause::kStartPastTheData:
    return "its directory entry starts at " + std::string(read.entry.substr(7, 5)) +
           ", past the data";
  case LeftOutBecause::kPointsIntoAnEnd:
    return "its directory entry points into the end of another field";
  case LeftOutBecause::kPartialEntry:
    return "its directory entry is cut short";
  case LeftOutBecause::kSecond008:
    return "a second 008, written into the first";
  case LeftOutBecause::kTagNotThreeDigits:
    return "its tag is not three digits";
  case LeftOutBecause::kIndicatorsAlone:
    return "it holds nothing but its indicators";
  case LeftOutBecause::kNoFieldHeld:
    return "the record holds no field for it";
  case LeftOutBecause::kNot:
    break;
  }
  return "";
}

bool IsControlTag(std::string_view tag) { return tag[0] == '0' && tag[1] == '0'; }
constexpr bool IsTerminator(char octet) { return octet == '\x1E' || octet == '\x1D'; }

// The text the store reads of a field: it ends at the first terminator whatever its entry says,
// and a data field's begins after its indicators.
std::string_view FieldText(std::string_view tag, std::string_view field) {
  field = field.substr(0, std::min(field.find('\x1E'), field.find('\x1D')));
  return IsControlTag(tag) ? field : field.substr(std::min(field.size(), kIndicatorLength));
}

struct EntriesRead {
  std::vector<EntryRead> entries;
  bool anyLeftOut = false;
  bool anyBare = false;
};

// The octets of the UTF-8 character at text[at], as the load counts them: a lead octet with the
// continuation octets it calls for, when they make a code point of that length that is no
// surrogate and not past U+10FFFF; any other octet stands alone.
std::size_t Utf8CharacterOctets(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 1;
  if (length == 1 || text.size() - at < length)
    return 1;
  char32_t codePoint = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto trail = static_cast<unsigned char>(text[at + i]);
    if ((trail & 0xC0) != 0x80)
      return 1;
    codePoint = (codePoint << 6) | (trail & 0x3Fu);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool sound = codePoint >= kLeast[length] && codePoint <= 0x10FFFF &&
                     !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
  return sound ? length : 1;
}

// Whether a data field, up to its entry's length, holds nothing but its indicators once it is cut
// at its first terminator, as the load cuts it. The indicators are two characters: in a record
// read as UTF-8 one may take several octets.
bool HoldsIndicatorsAlone(std::string_view field, bool utf8) {
  // The field has no terminator among its first three octets (it would point into an end). So
  // when its indicators are two octets, it holds more than them exactly when it is longer.
  const auto octetAbove7F = [field](std::size_t at) {
    return static_cast<unsigned char>(field[at]) > 0x7F;
  };
  if (field.size() <= kIndicatorLength || !utf8 || !(octetAbove7F(0) || octetAbove7F(1)))
    return field.size() <= kIndicatorLength;
  // Two characters take eight octets at most: only so much is looked at.
  constexpr std::size_t kLongestIndicators = 8;
  std::string_view head = field.substr(0, kLongestIndicators + 1);
  head = head.substr(0, std::min(head.find('\x1E'), head.find('\x1D')));
  if (head.size() > kLongestIndicators)
    return false;
  std::size_t at = 0;
  for (std::size_t character = 0; character < kIndicatorLength && at < head.size(); ++character)
    at += utf8 ? Utf8CharacterOctets(head, at) : 1;
  return at >= head.size();
}

// Reads the entries into `read`, whose room is kept from one record to the next; `utf8` when the
// record is read as UTF-8.
void ReadEntries(std::string_view text, bool utf8, EntriesRead &read) {
  read.entries.clear();
  read.anyLeftOut = false;
  read.anyBare = false;
  const std::size_t base = NumberIn(text.substr(12, 5));
  // The load accepted the text: 1 <= base < its length, a field terminator before the data and
  // the record terminator at the end.
  const std::string_view data = text.substr(base, text.size() - 1 - base);
  const std::string_view directory =
      base - 1 > kLeaderLength ? text.substr(kLeaderLength, base - 1 - kLeaderLength) : "";
  bool holds008 = false;
  const auto leaveOut = [&read](std::string_view entry, LeftOutBecause reason) {
    read.entries.push_back({entry, {}, reason, false});
    read.anyLeftOut = true;
  };
  std::size_t at = 0;
  for (; at + kEntryLength <= directory.size(); at += kEntryLength) {
    const std::string_view entry = directory.substr(at, kEntryLength);
    const std::string_view tag = entry.substr(0, 3);
    const auto [length, start] = EntryNumbersIn(entry);
    if (length <= 1) {
      leaveOut(entry, LeftOutBecause::kLengthOfNoOctet);
      continue;
    }
    if (start >= data.size()) {
      leaveOut(entry, LeftOutBecause::kStartPastTheData);
      continue;
    }
    // A field that ends before its own text (at the first octet of a control field, or before the
    // octet after a data field's indicators) has nothing of its own.
    const bool control = IsControlTag(tag);
    const std::string_view field = data.substr(start, length - 1);
    const std::string_view head = field.substr(0, control ? 1 : kIndicatorLength + 1);
    if (std::any_of(head.begin(), head.end(), IsTerminator)) {
      leaveOut(entry, LeftOutBecause::kPointsIntoAnEnd);
      continue;
    }
    // Only a tag the store may refuse is looked at again as the store takes it (a field whose $6
    // names its own tag is an 880).
    const bool is008 = control && tag[2] == '8';
    const bool refusable = is008 || !IsThreeDigitTag(tag);
    const std::string_view stored = refusable ? StoredTag(tag, FieldText(tag, field)) : tag;
    if (stored == "008" && holds008) {
      leaveOut(entry, LeftOutBecause::kSecond008);
      continue;
    }
    if (!IsThreeDigitTag(stored)) {
      leaveOut(entry, LeftOutBecause::kTagNotThreeDigits);
      continue;
    }
    holds008 = holds008 || stored == "008";
    const bool bare = !control && HoldsIndicatorsAlone(field, utf8);
    read.anyBare = read.anyBare || bare;
    read.entries.push_back({entry, field, LeftOutBecause::kNot, bare});
  }
  if (at < directory.size())
    leaveOut(directory.substr(at), LeftOutBecause::kPartialEntry);
}

// The number of whole entries in the directory of a record text the load accepted, or none when
// the directory ends in a partial entry.
std::optional<std::size_t> WholeEntriesIn(std::string_view text) {
  const std::size_t base = NumberIn(text.substr(12, 5));
  const std::size_t directory = base - 1 > kLeaderLength ? base - 1 - kLeaderLength : 0;
  if (directory % kEntryLength != 0)
    return std::nullopt;
  return directory / kEntryLength;
}

// Whether the directory of a record text the store wrote holds an entry for the tag.
bool HoldsEntryFor(std::string_view written, std::string_view tag) {
  const std::size_t base = NumberIn(written.substr(12, 5));
  for (std::size_t at = kLeaderLength; at + kEntryLength < base; at += kEntryLength) {
    if (written.substr(at, 3) == tag)
      return true;
  }
  return false;
}

// How many fields of each tag the store holds, as the store itself tells.
using TagCounts = std::array<std::uint16_t, kTagCount>;

void CountTagsHeld(Utf8Vellumcrafter &object, TagCounts &counts) {
  for (bool more = object.FldMoveFirst(); more; more = object.FldMoveNext()) {
    if (const std::string tag = object.FldTag(); IsThreeDigitTag(tag))
      ++counts[TagNumber(tag)];
  }
}

// How many fields of each tag a record text holds.
void CountTagsWritten(std::string_view written, TagCounts &counts) {
  const std::size_t base = NumberIn(written.substr(12, 5));
  for (std::size_t at = kLeaderLength; at + kEntryLength < base; at += kEntryLength) {
    if (const std::string_view tag = written.substr(at, 3); IsThreeDigitTag(tag))
      ++counts[TagNumber(tag)];
  }
}

// Whether a form writes the fields of the store that hold nothing: record text, MARCXML and the
// raw display write none, the formatted display each; the descriptions (MODS, MADS, Dublin Core)
// are no copy of the fields, so no field of indicators alone is missed there.
enum class FieldsWritten { kEvery, kWithText };

// Names each field of the text read that the record written lacks: every whole entry that the
// load makes no field of, with the reason the entry shows, every entry the store holds no field
// for, and, where the form writes no empty field, each field of indicators alone. A text whose
// entry map stands at leader/20-21 was accepted as it came; any other may have had its leader
// mended, and the record text read is then the one the object holds. `written` is the record text
// written from the store, when the form is record text: the load makes no field but from an
// entry, except the 066 that a translation into MARC-8 adds, so a text written without a 066,
// with an entry for each whole entry read, lacks nothing. A translation makes the 066 anew, from
// the sets the record written uses (UTF-8 none): a 066 read is no field lost.
void WarnOfFieldsLeftOut(Utf8Vellumcrafter &object, const std::string &record,
                         std::string_view written, FieldsWritten form, EntriesRead &read,
                         const std::string &name, long number, std::ostream &err) {
  constexpr std::size_t kEntryMap = 20;
  std::string mended;
  std::string_view text = record;
  if (text.substr(kEntryMap, 2) != "45") {
    mended = object.MarcRecordIn();
    text = mended;
  }
  if (!written.empty() && !HoldsEntryFor(written, "066") &&
      WholeEntriesIn(text) == WholeEntriesIn(written))
    return;
  // The store is walked only for a record whose entries show a field left out or, where the form
  // writes no empty field, one of indicators alone: every other entry makes a field of the store,
  // which every form but record text (compared whole above) writes.
  ReadEntries(text, object.CharacterSetIn() == "U", read);
  if (written.empty() && !read.anyLeftOut && !(read.anyBare && form == FieldsWritten::kWithText))
    return;
  TagCounts held{};
  if (!written.empty())
    CountTagsWritten(written, held);
  else
    CountTagsHeld(object, held);
  const bool translated = object.CharacterSetOut() != object.CharacterSetIn();
  for (EntryRead &entry : read.entries) {
    if (entry.leftOut != LeftOutBecause::kNot)
      continue;
    const std::string_view stored = StoredTag(entry.Tag(), FieldText(entry.Tag(), entry.field));
    std::uint16_t &count = held[TagNumber(stored)];
    if (entry.bare && form == FieldsWritten::kWithText) {
      // The store holds it empty; record text written from the store has no entry for it.
      if (written.empty() && count > 0)
        --count;
      entry.leftOut = LeftOutBecause::kIndicatorsAlone;
    } else if (count > 0) {
      --count;
    } else if (!(translated && stored == "066")) {
      entry.leftOut = LeftOutBecause::kNoFieldHeld;
    }
  }
  for (const EntryRead &entry : read.entries) {
    if (entry.leftOut == LeftOutBecause::kNot)
      continue;
    err << name << ": record " << number << ": warning: field " << ShownOctets(entry.Tag())
        << " left out: " << ShownOctets(ReasonFor(entry)) << "\n";
  }
}

// The two parts of a MARCXML document that the collection takes: everything before the record
// element (the declaration and the collection's start tag), and the record element with the line
// break after it. Both are empty when the text is not such a document.
struct MarcXmlPieces {
  std::string_view head;
  std::string_view record;
};

MarcXmlPieces SplitMarcXml(std::string_view document) {
  const std::size_t start = document.find(kMarcXmlRecordStart);
  if (start == std::string_view::npos || !document.ends_with(kMarcXmlCollectionEnd))
    return {};
  const std::size_t end = document.size() - kMarcXmlCollectionEnd.size();
  if (end < start)
    return {};
  return {document.substr(0, start), document.substr(start, end - start)};
}

// The MARCXML document of the record the object holds.
std::string MarcXmlDocument(Utf8Vellumcrafter &object) {
  constexpr Integer kMarcXml = 0;
  return object.XMLRecordOut(kMarcXml);
}

// The declaration and the collection's start tag, as the record object writes them for any
// record: taken from the document of an object that holds none.
std::string MarcXmlCollectionHead() {
  Utf8Vellumcrafter empty;
  return std::string(SplitMarcXml(MarcXmlDocument(empty)).head);
}

// A form whose documents the tool gathers into one collection: the record object writes one
// record as a whole document (the declaration and the collection's start, the record's element,
// the collection's end); the tool keeps the elements and writes the frame once.
struct CollectionForm {
  std::string_view name;
  Integer code; // the XMLRecordOut form
  // Where the record's element begins: at this text (from the line break before its start tag),
  // or, when `root` is set, right after the root's start tag, the record's lines then being
  // wrapped in `wrapper`.
  std::string_view start;
  std::string_view root;
  std::string_view wrapper;
  std::string_view end;       // the document ends with the collection's end tag
  std::string_view sample;    // a record the form describes, for the frame
  std::string_view described; // what the form describes, for the message on any other record
};

// MODS and Dublin Core in RDF describe bibliographic records (a book is the sample), MADS
// authority records.
constexpr std::string_view kSampleBook = "a";
constexpr std::string_view kSampleAuthority = "z";
constexpr CollectionForm kCollectionForms[] = {
    {kModsForm, 1, "\r\n\t<mods>", "", "", "\r\n</modsCollection>", kSampleBook, "bibliographic"},
    {kMadsForm, 1, "\r\n\t<mads>", "", "", "\r\n</madsCollection>", kSampleAuthority, "authority"},
    // Dublin Core in RDF writes a record's elements directly under the root; in the collection
    // each record's lines stand in an rdf:Description of their own.
    {kDublinCoreForm, 2, "", "<rdf:RDF", "rdf:Description", "\r\n</rdf:RDF>", kSampleBook,
     "bibliographic"},
};

// The form's name in messages.
std::string FormLabel(std::string_view name) {
  if (name == kDublinCoreForm)
    return "Dublin Core";
  std::string label(name);
  for (char &c : label)
    c = static_cast<char>(c - 'a' + 'A');
  return label;
}

const CollectionForm *FindCollectionForm(std::string_view name) {
  for (const CollectionForm &form : kCollectionForms) {
    if (form.name == name)
      return &form;
  }
  return nullptr;
}

// The two parts of a document that the collection takes: everything before the record's element,
// and the element itself. Both are empty when the text is not such a document.
struct CollectionPieces {
  std::string_view head;
  std::string_view element;
};

CollectionPieces SplitDocument(const CollectionForm &form, std::string_view document) {
  if (!document.ends_with(form.end))
    return {};
  std::size_t start = std::string_view::npos;
  if (form.root.empty()) {
    start = document.find(form.start);
  } else if (const std::size_t root = document.find(form.root); root != std::string_view::npos) {
    const std::size_t close = document.find('>', root);
    start = close == std::string_view::npos ? close : close + 1;
  }
  if (start == std::string_view::npos)
    return {};
  const std::size_t end = document.size() - form.end.size();
  if (end < start + form.start.size())
    return {};
  return {document.substr(0, start), document.substr(start, end - start)};
}

// The document of the record the object holds ("" for a record the form does not describe).
std::string FormDocument(const CollectionForm &form, Utf8Vellumcrafter &object) {
  return object.XMLRecordOut(form.code);
}

// The declaration and the collection's start, as the record object writes them for any record
// the form describes: taken from the document of a new record of that kind.
std::string CollectionHead(const CollectionForm &form) {
  Utf8Vellumcrafter sample;
  sample.NewRecord(std::string(form.sample));
  return std::string(SplitDocument(form, FormDocument(form, sample)).head);
}

// Why the record the object holds has no document of the form.
std::string NoDocumentReason(const CollectionForm &form, Utf8Vellumcrafter &object) {
  const std::string format = object.MarcRecordFormat();
  const std::string what = FormLabel(form.name);
  if (format == "A")
    return "an authority record has no " + what;
  if (format == "H")
    return "a holdings record has no " + what;
  const std::string leader = object.Leader();
  if (format == "Q" || format == "W" || format == "?") {
    const std::string type = leader.size() > 6 ? leader.substr(6, 1) : "";
    return "a record of leader/06 '" + type + "' has no " + what;
  }
  if (form.described == "authority")
    return "a bibliographic record has no " + what;
  return "it cannot be written as " + what;
}

// Why the path cannot be read as a file of records, or "" when it can. The reader is silent
// about a path it cannot open, and it "opens" a folder as a file with nothing in it.
std::string UnreadableReason(const std::string &path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    return "is a folder, not a file";
  std::FILE *probe = std::fopen(path.c_str(), "rb");
  if (!probe)
    return std::string("cannot open file: ") + std::strerror(errno);
  std::fclose(probe);
  return "";
}

// Gathers record texts and writes them in large pieces: a file stream hands any write of a
// kilobyte or more straight to the system, and a record is about that long. Whatever is gathered
// is written when the writer goes, also when an error ends the run. A write that fails is kept
// with the system's reason, and nothing more is written after it.
class BatchedWriter {
public:
  explicit BatchedWriter(std::ostream &out) : out_(out) { pending_.reserve(kBatchSize); }
  ~BatchedWriter() { Flush(); }
  BatchedWriter(const BatchedWriter &) = delete;
  BatchedWriter &operator=(const BatchedWriter &) = delete;

  void Write(std::string_view text) {
    pending_ += text;
    if (pending_.size() >= kBatchSize)
      Flush();
  }

  // Writes what is gathered and hands it on from the stream's own buffer.
  void Finish() {
    Flush();
    errno = 0;
    if (!Failed() && !out_.flush())
      error_ = ErrorOrUnknown();
  }

  void Flush() {
    if (pending_.empty() || Failed()) {
      pending_.clear();
      return;
    }
    errno = 0;
    if (!out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size())))
      error_ = ErrorOrUnknown();
    pending_.clear();
  }

  bool Failed() const { return error_ != 0; }
  int Error() const { return error_; }

private:
  // A stream that fails without a system error (none set errno) still failed.
  static int ErrorOrUnknown() { return errno != 0 ? errno : EIO; }

  static constexpr std::size_t kBatchSize = std::size_t{1} << 16;
  std::ostream &out_;
  std::string pending_;
  int error_ = 0;
};

// Writes one record's element into the collection.
void WriteElement(const CollectionForm &form, std::string_view element, BatchedWriter &writer) {
  if (form.wrapper.empty()) {
    writer.Write(element);
    return;
  }
  writer.Write("\r\n<");
  writer.Write(form.wrapper);
  writer.Write(">");
  writer.Write(element);
  writer.Write("\r\n</");
  writer.Write(form.wrapper);
  writer.Write(">");
}

// Names the damaged stretch that the last read passed over, with its octets; True when there was
// one. A stretch is no record and takes no record number.
bool ReportSkippedStretch(Utf8Vellumcrafter &object, const std::string &name, std::ostream &err) {
  const SkippedStretch stretch = object.FileSkippedStretch();
  if (stretch.reason.empty())
    return false;
  err << name << ": octets " << stretch.first << " to " << stretch.last
      << " skipped: " << ShownOctets(stretch.reason) << "\n";
  return true;
}

// The record the last read found, by its number among the records of its file and its octets,
// as a rejection names it.
std::string RecordFound(Utf8Vellumcrafter &object, long number) {
  const OctetSpan octets = object.FileRecordOctets();
  std::string label = "record " + std::to_string(number);
  if (octets.last >= octets.first)
    label +=
        " (octets " + std::to_string(octets.first) + " to " + std::to_string(octets.last) + ")";
  return label;
}

void ReportProgress(bool showProgress, long written, std::ostream &err) {
  if (showProgress && written % 1000 == 0)
    err << "\r" << written << " records" << std::flush;
}

} // namespace

bool WritesStandardOutput(const ConvertOptions &options) {
  return options.outputPath.empty() || options.outputPath == kStandardStream;
}

std::string OutputName(const ConvertOptions &options) {
  return WritesStandardOutput(options) ? "(standard output)" : options.outputPath;
}

std::string InputAtOutput(const ConvertOptions &options) {
  // Only a file is truncated as it opens: a device (/dev/null, a terminal) is no input lost.
  struct stat output {};
  if (WritesStandardOutput(options) || ::stat(options.outputPath.c_str(), &output) != 0 ||
      !S_ISREG(output.st_mode))
    return "";
  for (const std::string &file : options.files) {
    struct stat input {};
    if (file != kStandardStream && ::stat(file.c_str(), &input) == 0 &&
        input.st_dev == output.st_dev && input.st_ino == output.st_ino)
      return file;
  }
  return "";
}

bool ParseConvertArguments(const std::vector<std::string> &args, ConvertOptions &options,
                           std::string &error) {
  std::set<std::string> given;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (optionsEnded) {
      options.files.push_back(args[i]);
      continue;
    }
    std::string a = args[i];
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    // A long option may carry its value after "=": --to=text is --to text.
    std::optional<std::string> attached;
    if (const std::size_t equals = a.find('=');
        a.starts_with("--") && equals != std::string::npos) {
      attached = a.substr(equals + 1);
      a.resize(equals);
    }
    if (a == "--help" || a == "-h") {
      if (attached) {
        error = a + " takes no value";
        return false;
      }
      options.help = true;
      return true;
    }
    if (TakesValue(a)) {
      if (!given.insert(a).second) {
        error = a + " is given more than once";
        return false;
      }
      if (!attached && i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      const std::string &v = attached ? *attached : args[++i];
      if (a == "--to")
        options.to = v;
      if (a == "--charset-in")
        options.charsetIn = v;
      if (a == "--charset-out")
        options.charsetOut = v;
      if (a == "--order-folder")
        options.orderFolder = v;
      if (a == "-o")
        options.outputPath = v;
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option " + args[i];
      return false;
    } else {
      options.files.push_back(a);
    }
  }
  if (options.to != kMarcForm && options.to != kTextForm && options.to != kRawForm &&
      !IsXmlForm(options.to)) {
    error = "unknown output form '" + options.to +
            "' (known: marc, text, raw, marcxml, mods, mads, dc)";
    return false;
  }
  if (options.files.empty()) {
    error = "no input file";
    return false;
  }
  return true;
}

int RunConvert(const ConvertOptions &options, std::ostream &out, std::ostream &err,
               bool showProgress) {
  Utf8Vellumcrafter object;
  try {
    ApplySettings(options, object);
  } catch (const AutomationError &e) {
    err << "vellumcrafter convert: " << e.Description() << "\n";
    return 2;
  }
  // Before any load, the set the records are read in (the setting, first letter only).
  const std::string setting = object.CharacterSetIn();
  // Record text and the displays, unless a set is named, write each record in its own set.
  const bool ownSet = options.charsetOut.empty() && !IsXmlForm(options.to);
  // Records written in UTF-8 keep every character; records turned into MARC-8 from UTF-8 are
  // decomposed and substituted as the load does it, which is what fits them into MARC-8.
  std::optional<CharactersKeptAsTheyCome> keep;
  if (options.charsetOut.empty() || object.CharacterSetOut() == "U")
    keep.emplace();
  long written = 0;
  long rejected = 0;
  long skipped = 0; // damaged stretches passed over, which are no records
  bool unopened = false;
  bool unreadable = false; // reading a file failed
  bool emptyFile = false;
  std::string record;
  EntriesRead entries; // room kept from one record to the next
  const bool marcXml = options.to == kMarcXmlForm;
  const CollectionForm *collection = FindCollectionForm(options.to);
  BatchedWriter writer(out);
  // The collection is written whole whatever happens to the files: its start tag now, its end
  // tag after the last file.
  if (marcXml)
    writer.Write(MarcXmlCollectionHead());
  if (collection != nullptr)
    writer.Write(CollectionHead(*collection));
  for (const std::string &given : options.files) {
    const bool standardInput = given == kStandardStream;
    const std::string path = standardInput ? "/dev/stdin" : given;
    // The file's name in messages.
    const std::string name = standardInput ? "(standard input)" : given;
    if (const std::string reason = UnreadableReason(path); !reason.empty()) {
      err << name << ": " << reason << "\n";
      unopened = true;
      continue;
    }
    object.FileOpen(path);
    long number = 0;
    while (object.FileReadNextRecord(record)) {
      ++number;
      if (ReportSkippedStretch(object, name, err))
        ++skipped;
      if (ownSet)
        HoldIn(object, SetOfRecordText(object, record, setting));
      object.MarcRecordIn(record);
      // A load that rejects the text keeps no text, and only a rejected text leaves a message
      // (an empty text is rejected without one); asking for the message spares copying the
      // record back out.
      if (record.empty() || !object.IsMarcErrorText().empty()) {
        ++rejected;
        const std::string reason = object.IsMarcErrorText();
        err << name << ": " << RecordFound(object, number)
            << " rejected: " << (reason.empty() ? "the record text is empty" : reason) << "\n";
        continue;
      }
      // The load has the last word on the set (it reads a mended leader, for one): a record read
      // in another set than the one it is held in is loaded again, held in its own.
      if (ownSet && object.CharacterSetIn() != object.CharacterSetOut()) {
        HoldIn(object, object.CharacterSetIn());
        object.MarcRecordIn(record);
      }
      // Each form is made before the fields left out are looked for: record text, so that they
      // are looked for only where the text written may lack some, and the other forms because
      // the look walks the store. The warnings still come before any rejection.
      std::string_view textOut; // stands in room the object keeps for the next record
      std::string made;         // the document or the display of the other forms
      if (marcXml)
        made = MarcXmlDocument(object);
      else if (collection != nullptr)
        made = FormDocument(*collection, object);
      else if (options.to == kTextForm)
        made = object.TextFormatted();
      else if (options.to == kRawForm)
        made = object.TextRaw();
      else
        textOut = object.MarcRecordOutInPlace();
      const bool everyField = collection != nullptr || options.to == kTextForm;
      WarnOfFieldsLeftOut(object, record, textOut,
                          everyField ? FieldsWritten::kEvery : FieldsWritten::kWithText, entries,
                          name, number, err);
      // MARCXML reads the store as the displays do.
      if (marcXml) {
        const std::string_view element = SplitMarcXml(made).record;
        if (element.empty()) {
          ++rejected;
          err << name << ": " << RecordFound(object, number)
              << " rejected: it cannot be written as MARCXML\n";
          continue;
        }
        writer.Write(element);
      } else if (collection != nullptr) {
        // MODS and Dublin Core describe bibliographic records, MADS authority records; any other
        // record is named and left out.
        const std::string_view element = SplitDocument(*collection, made).element;
        if (element.empty()) {
          ++rejected;
          err << name << ": " << RecordFound(object, number)
              << " rejected: " << NoDocumentReason(*collection, object) << "\n";
          continue;
        }
        WriteElement(*collection, element, writer);
      } else if (options.to != kMarcForm) {
        // The displays read the store, not record text: a store that could not be written back
        // as record text is still shown.
        writer.Write(made);
        writer.Write(kDisplaySeparator);
      } else if (textOut.empty()) {
        // A store that no reader would read back as it stands gives no record text at all.
        ++rejected;
        err << name << ": " << RecordFound(object, number)
            << " rejected: it cannot be written as record text\n";
        continue;
      } else {
        writer.Write(textOut);
      }
      if (writer.Failed())
        break;
      ++written;
      ReportProgress(showProgress, written, err);
    }
    if (writer.Failed()) {
      object.FileClose();
      break;
    }
    if (ReportSkippedStretch(object, name, err))
      ++skipped;
    // The reader drops a record that the end of the file cuts short without a word; the tool
    // counts it with the number it has among the records found. A read that failed is no end.
    if (const int error = object.FileReadError(); error != 0) {
      err << name << ": cannot read: " << std::strerror(error) << "\n";
      unreadable = true;
    } else if (object.FileEndedInsideRecord()) {
      ++rejected;
      err << name << ": " << RecordFound(object, number + 1)
          << " rejected: the file ends inside the record\n";
    } else if (number == 0) {
      err << name << ": no records\n";
      emptyFile = true;
    }
    object.FileClose();
  }
  if (marcXml)
    writer.Write(kMarcXmlCollectionEnd);
  if (collection != nullptr)
    writer.Write(collection->end);
  writer.Finish();
  if (writer.Failed()) {
    if (showProgress && written >= 1000)
      err << "\r";
    // A reader that went away (a pipe into head) has all it wanted: nothing to tell.
    if (writer.Error() != EPIPE)
      err << "vellumcrafter convert: cannot write " << OutputName(options) << ": "
          << std::strerror(writer.Error()) << "\n";
    return 1;
  }
  if (showProgress && written >= 1000)
    err << "\r";
  if (rejected > 0 || skipped > 0) {
    err << "vellumcrafter convert: " << written << " records written, " << rejected << " rejected";
    if (skipped > 0)
      err << ", " << skipped << (skipped == 1 ? " damaged stretch" : " damaged stretches")
          << " skipped";
    err << "\n";
  }
  if (unopened)
    return 2;
  return rejected > 0 || skipped > 0 || emptyFile || unreadable ? 1 : 0;
}

} // namespace vellum::cli
