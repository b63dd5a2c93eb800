// Every UTF-8 record of the corpus written in MARC-8, and read back by MARC::Charset (Perl) and by
// yaz-marcdump: each letter comes back, after NFC, as the record held it. What no MARC-8 set holds
// is written as its reference, which the peers show as it stands and our own reader turns back
// into the character, with the marks on it; none of those characters is in the code tables. Our
// reader gives every character back, the double marks as their two halves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "record/octets.h"
#include "record/utf8_marc_record.h"
#include "support/corpus_list.h"
#include "support/marc_fields.h"
#include "support/peer_programs.h"
#include "support/preference_file.h"
#include "support/record_builders.h"
#include "support/utf8_text.h"
#include "translate/canonical_decomposition.h"
#include "translate/utf8_to_marc8.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;
using test_support::Shown;

// One subfield of a data field: where it stands and its text.
struct Subfield {
  std::string where; // file, record number, tag and code
  std::string text;
};

// The non-empty subfields of the data fields of a record text but 066, which the way into MARC-8
// adds; the fields in the order of their tags, as the record store keeps them.
void AddSubfields(std::string_view record, const std::string &where,
                  std::vector<Subfield> &subfields) {
  std::vector<test_support::DirectoryField> fields = test_support::FieldsOf(record);
  std::stable_sort(fields.begin(), fields.end(),
                   [](const auto &a, const auto &b) { return a.tag < b.tag; });
  for (const test_support::DirectoryField &field : fields) {
    if (field.tag < "010" || field.tag == "066") {
      continue;
    }
    std::size_t at = field.text.find('\x1F');
    while (at != std::string::npos && at + 1 < field.text.size()) {
      const std::size_t end = field.text.find('\x1F', at + 1);
      const std::string text =
          field.text.substr(at + 2, end == std::string::npos ? end : end - at - 2);
      if (!text.empty()) {
        subfields.push_back({where + " " + field.tag + "$" + field.text[at + 1], text});
      }
      at = end;
    }
  }
}

// The texts in NFC, as Perl's Unicode::Normalize gives it: each text either UTF-8 ('u') or MARC-8
// that MARC::Charset reads first ('m'). One Perl process for all.
std::vector<std::string> InNfc(const std::vector<std::pair<char, std::string>> &texts) {
  // Blanks and ASCII graphic characters read as themselves in either form: only the others go.
  const auto plain = [](const std::string &text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
  };
  std::vector<std::string> sent;
  for (const auto &[form, text] : texts) {
    if (!plain(text))
      sent.push_back(form + text);
  }
  const std::vector<std::string> answers = test_support::PerlOverTexts(
      "require MARC::Charset; my ($form, $t) = $octets =~ /^(.)(.*)$/s; "
      "my $u = NFC($form eq \"m\" ? MARC::Charset::marc8_to_utf8($t) : decode(\"UTF-8\", $t)); "
      "utf8::encode($u); $_ = $u;",
      sent);
  std::vector<std::string> read;
  auto answer = answers.begin();
  for (const auto &[form, text] : texts)
    read.push_back(plain(text) ? text : *answer++);
  return read;
}

// Whether our writer holds a character in MARC-8, whole or in pieces.
bool Held(char32_t codePoint) {
  static std::map<char32_t, bool> known;
  const auto found = known.find(codePoint);
  if (found != known.end()) {
    return found->second;
  }
  Utf8MarcRecordClass record;
  record.CharacterSetOut("M");
  std::string text(octets::Utf8Form(codePoint).View());
  std::string sets;
  bool changed = false;
  bool error = false;
  record.TranslateUtf82MarcOneField(sets, "500", text, changed, error);
  return known[codePoint] = !error;
}

bool IsDoubleMark(char32_t codePoint) { return codePoint == 0x0360 || codePoint == 0x0361; }

// The text as the peers show it: every character that MARC-8 does not hold in its reference form
// (those characters are added to `notHeld`), the marks on such a character as their own
// references after its reference (those MARC-8 holds are added to `heldOnNotHeld`), and the
// halves of a double mark as the peers read them.
std::string AsPeersShow(const std::string &text, std::set<char32_t> &notHeld,
                        std::set<char32_t> &heldOnNotHeld) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const octets::Utf8Read read = octets::ReadUtf8(text, at);
    at += read.length;
    if (read.codePoint == 0x200E || read.codePoint == 0x200F) {
      continue; // the direction marks, which MARC-8 leaves to the script
    }
    // A double mark between two letters is written as its halves.
    if (read.codePoint < 0x80 || Held(read.codePoint) ||
        (IsDoubleMark(read.codePoint) && at > read.length && at < text.size())) {
      out.append(text, at - read.length, read.length);
      continue;
    }
    notHeld.insert(read.codePoint);
    const std::string reference = marc8::CharacterReference(read.codePoint);
    if (canonical::CombiningClass(read.codePoint) != 0) {
      out += reference;
      continue;
    }
    // The marks of the character, each as its reference after the character's.
    out += reference;
    while (at < text.size()) {
      const octets::Utf8Read mark = octets::ReadUtf8(text, at);
      if (canonical::CombiningClass(mark.codePoint) == 0) {
        break;
      }
      (Held(mark.codePoint) ? heldOnNotHeld : notHeld).insert(mark.codePoint);
      out += marc8::CharacterReference(mark.codePoint);
      at += mark.length;
    }
  }
  return test_support::WithDoubleMarkHalvesJoined(out);
}

// Every character that the code tables of the Library of Congress give a set for: the <ucs> and
// <alt> values of every code.
std::set<char32_t> CharactersOfTheCodeTables() {
  const std::string text =
      test_support::ReadFileBytes(fs::path(VELLUM_CORPUS_DIR) / "loc" / "codetables.xml");
  std::set<char32_t> characters;
  for (const std::string tag : {"<ucs>", "<alt>"}) {
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
      const std::size_t start = at + tag.size();
      const std::size_t end = text.find('<', start);
      if (end > start) {
        characters.insert(
            static_cast<char32_t>(std::stoul(text.substr(start, end - start), nullptr, 16)));
      }
    }
  }
  return characters;
}

// The text without the direction marks U+200E and U+200F, which MARC-8 leaves to the script.
std::string WithoutDirectionMarks(std::string text) {
  for (const std::string_view mark : {"\xE2\x80\x8E", "\xE2\x80\x8F"}) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
      text.erase(at, mark.size());
    }
  }
  return text;
}

// Whether a text has a combining mark on a blank, which MARC::Charset puts on the letter after
// the blank and yaz on the blank.
bool HasMarkOnBlank(const std::string &text) {
  for (std::size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
    const octets::Utf8Read read = octets::ReadUtf8(text, at + 1);
    if (at + 1 < text.size() && read.wellFormed && read.codePoint >= 0x300 &&
        read.codePoint < 0x370) {
      return true;
    }
  }
  return false;
}

// Whether a record has a subfield whose code is not ASCII: our writer writes it as text, a
// reference that the peers read as a code and its text.
bool HasCodeOutsideAscii(std::string_view record) {
  for (std::size_t at = record.find('\x1F'); at != std::string_view::npos;
       at = record.find('\x1F', at + 1)) {
    if (at + 1 < record.size() && static_cast<unsigned char>(record[at + 1]) >= 0x80) {
      return true;
    }
  }
  return false;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const octets::Utf8Read read = octets::ReadUtf8(text, at);
    if (!read.wellFormed) {
      return false;
    }
    at += read.length;
  }
  return true;
}

TEST(Utf8ToMarc8PeerTest, PeersReadEveryLetterOfTheCorpusBack) {
  VELLUM_NEED_PERL_MODULE("MARC::Charset", "libmarc-charset-perl");
  VELLUM_NEED_PROGRAM("yaz-marcdump", "yaz");
  // No user's preference reaches the loads: they decompose.
  const test_support::PreferenceFile preferences("");
  const std::vector<test_support::ListedCorpusFile> listed =
      test_support::ListedCorpusFiles(fs::path(VELLUM_CORPUS_DIR));
  ASSERT_GT(listed.size(), 250u) << "the corpus list was not read";

  // Per record: as the load holds the UTF-8 record, as we write it in MARC-8, and our MARC-8 as
  // our own reader gives it in UTF-8.
  std::vector<std::vector<Subfield>> loadedRecords, marc8Records, readBackRecords;
  std::string marc8File;
  std::size_t records = 0;
  // Records left out: their text is not UTF-8 throughout, or a subfield code is not ASCII.
  std::size_t notUtf8 = 0;
  Utf8MarcRecordClass record;
  record.CharacterSetIn("U");
  Utf8MarcRecordClass reader;
  reader.CharacterSetIn("M");
  for (const test_support::ListedCorpusFile &file : listed) {
    const std::string bytes = test_support::ReadFileBytes(file.path);
    std::size_t number = 0;
    for (const std::string_view text : test_support::RecordsOf(bytes)) {
      ++number;
      if (text.size() <= 9 || text[9] != 'a') {
        continue;
      }
      record.CharacterSetOut("U");
      record.MarcRecordIn(std::string(text));
      const std::string utf8 = record.MarcRecordOut();
      if (utf8.empty()) {
        continue;
      }
      if (!IsUtf8(utf8) || HasCodeOutsideAscii(utf8)) {
        ++notUtf8;
        continue;
      }
      record.CharacterSetOut("M");
      const std::string written = record.MarcRecordOut();
      reader.CharacterSetOut("U");
      reader.MarcRecordIn(written);
      const std::string where = file.name + " #" + std::to_string(number);
      AddSubfields(utf8, where, loadedRecords.emplace_back());
      AddSubfields(written, where, marc8Records.emplace_back());
      AddSubfields(reader.MarcRecordOut(), where, readBackRecords.emplace_back());
      marc8File += written;
      ++records;
    }
  }
  EXPECT_GT(records, 2000u);
  EXPECT_LT(notUtf8, 100u);

  // yaz-marcdump reads the MARC-8 records into UTF-8 records.
  const std::string marc8Path = ::testing::TempDir() + "utf8_to_marc8_peer.mrc";
  {
    std::ofstream out(marc8Path, std::ios::binary);
    out << marc8File;
  }
  int status = -1;
  const std::string yazOut = test_support::CommandOutput(
      "yaz-marcdump -f MARC-8 -t UTF-8 -o marc '" + marc8Path + "' 2>/dev/null", status);
  std::remove(marc8Path.c_str());
  EXPECT_EQ(status, 0);
  std::vector<std::vector<Subfield>> yazRecords;
  for (const std::string_view text : test_support::RecordsOf(yazOut)) {
    AddSubfields(text, "", yazRecords.emplace_back());
  }
  ASSERT_EQ(yazRecords.size(), loadedRecords.size());
  // The subfields of the records, each source in the same order.
  std::vector<Subfield> loaded, marc8, byYaz, readBack;
  std::vector<std::size_t> recordStarts; // where each record's subfields start
  for (std::size_t r = 0; r < loadedRecords.size(); ++r) {
    const std::size_t size = loadedRecords[r].size();
    if (marc8Records[r].size() != size || yazRecords[r].size() != size ||
        readBackRecords[r].size() != size) {
      ADD_FAILURE() << "the subfields of " << loadedRecords[r].front().where
                    << " do not match: " << size << " held, " << marc8Records[r].size()
                    << " in MARC-8, " << yazRecords[r].size() << " by yaz, "
                    << readBackRecords[r].size() << " by our reader";
      continue;
    }
    recordStarts.push_back(loaded.size());
    for (std::vector<Subfield> *each : {&loaded, &marc8, &byYaz, &readBack}) {
      const std::vector<std::vector<Subfield>> &from = each == &loaded  ? loadedRecords
                                                       : each == &marc8 ? marc8Records
                                                       : each == &byYaz ? yazRecords
                                                                        : readBackRecords;
      each->insert(each->end(), from[r].begin(), from[r].end());
    }
  }

  std::vector<std::pair<char, std::string>> texts;
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    texts.push_back({'u', loaded[i].text});
    texts.push_back({'m', marc8[i].text});
    texts.push_back({'u', byYaz[i].text});
    texts.push_back({'u', readBack[i].text});
  }
  const std::vector<std::string> nfc = InNfc(texts);
  ASSERT_EQ(nfc.size(), texts.size());
  std::set<char32_t> notHeld;
  std::set<char32_t> heldOnNotHeld; // marks MARC-8 holds, written as references on such letters
  std::size_t differences = 0;
  std::size_t halves = 0;      // double marks that our reader gives back as their halves
  std::size_t markOnBlank = 0; // read otherwise by MARC::Charset alone
  const auto report = [&differences](const std::string &what) {
    if (++differences <= 30) {
      ADD_FAILURE() << what;
    }
  };
  // Per record, as the fields of one tag may stand in another order in each: the peers read our
  // MARC-8 subfield by subfield as the record holds it, references for what MARC-8 lacks; our own
  // reader gives every subfield back.
  recordStarts.push_back(loaded.size());
  for (std::size_t r = 0; r + 1 < recordStarts.size(); ++r) {
    using Texts = std::vector<std::pair<std::string, std::string>>;
    Texts held, shown, byMarcCharset, yaz, ours;
    for (std::size_t i = recordStarts[r]; i < recordStarts[r + 1]; ++i) {
      held.emplace_back(loaded[i].where, WithoutDirectionMarks(nfc[4 * i]));
      shown.emplace_back(loaded[i].where, AsPeersShow(nfc[4 * i], notHeld, heldOnNotHeld));
      byMarcCharset.emplace_back(marc8[i].where, nfc[4 * i + 1]);
      yaz.emplace_back(marc8[i].where, nfc[4 * i + 2]);
      // Our reader gives EB EC and FA FB back as U+FE20 U+FE21 and U+FE22 U+FE23.
      const std::string joined = test_support::WithDoubleMarkHalvesJoined(nfc[4 * i + 3]);
      halves += joined != nfc[4 * i + 3] ? 1 : 0;
      ours.emplace_back(readBack[i].where,
                        joined == test_support::WithDoubleMarkHalvesJoined(held.back().second)
                            ? held.back().second
                            : nfc[4 * i + 3]);
    }
    for (Texts *texts : {&held, &shown, &byMarcCharset, &yaz, &ours}) {
      // The script identification that an 880's $6 gets on the way into MARC-8 is left out.
      for (auto &[where, text] : *texts) {
        if (where.ends_with("880$6")) {
          text = text.substr(0, text.find('/'));
        }
      }
      std::sort(texts->begin(), texts->end());
    }
    for (std::size_t i = 0; i < held.size(); ++i) {
      if (byMarcCharset[i] != shown[i] && yaz[i] == shown[i] && ours[i] == held[i] &&
          HasMarkOnBlank(held[i].second)) {
        ++markOnBlank;
        continue;
      }
      if (byMarcCharset[i] != shown[i] || yaz[i] != shown[i] || ours[i] != held[i]) {
        report(held[i].first + "\n  held:          " + Shown(held[i].second) +
               "\n  MARC::Charset: " + Shown(byMarcCharset[i].second) + "\n  yaz:           " +
               Shown(yaz[i].second) + "\n  our reader:    " + Shown(ours[i].second));
      }
    }
  }
  EXPECT_EQ(differences, 0u);
  EXPECT_LE(markOnBlank, 2u);
  // The ligature ties and double tildes of marc4j/brkrtest_UTF8.mrc and the others.
  EXPECT_GT(halves, 0u);
  // No set of the code tables holds a character that went out as its reference.
  const std::set<char32_t> tabled = CharactersOfTheCodeTables();
  EXPECT_GT(tabled.size(), 15000u);
  std::string listedNotHeld;
  for (const char32_t c : notHeld) {
    EXPECT_EQ(tabled.count(c), 0u) << marc8::CharacterReference(c) << " is in the code tables";
    listedNotHeld += marc8::CharacterReference(c);
  }
  RecordProperty("not_held", listedNotHeld);
  std::printf("characters no MARC-8 set holds: %s\n", listedNotHeld.c_str());
  std::string listedMarks;
  for (const char32_t c : heldOnNotHeld) {
    listedMarks += marc8::CharacterReference(c);
  }
  std::printf("marks written as references on them: %s\n", listedMarks.c_str());
}

} // namespace
} // namespace vellum
