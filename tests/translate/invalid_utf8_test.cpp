// UTF-8 record text that is not well formed: every octet that starts no character stays where it
// is through the load, and becomes a reference to its value in MARC-8; nothing around it is lost
// and no character is made up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/octets.h"
#include "record/utf8_marc_record.h"
#include "support/codes_through_marc8.h"
#include "support/corpus_list.h"
#include "support/marc_fields.h"
#include "support/preference_file.h"
#include "support/record_builders.h"
#include "support/record_state.h"
#include "support/utf8_text.h"
#include "translate/canonical_decomposition.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;
using test_support::Shown;

const fs::path kCorpus = fs::path(VELLUM_CORPUS_DIR);

// The text of the first field with the tag, "" when there is none.
std::string FieldText(Utf8MarcRecordClass &record, const std::string &tag) {
  record.FldMoveTop();
  while (record.FldMoveNext(true)) {
    if (record.FldTag() == tag)
      return record.FldText();
  }
  return "";
}

// A UTF-8 book record of 001 and one 245 whose text after the indicators is given.
std::string Utf8RecordWith245(const std::string &text) {
  return test_support::BuildRecordText(test_support::kUtf8BookLeader,
                                       {{"001", "x1"}, {"245", "10" + text}});
}

TEST(InvalidUtf8Test, BrokenSequencesLoadAsTheyStand) {
  const struct {
    const char *what;
    std::string text;
    std::string loaded;
  } cases[] = {
      {"lead octet before a delimiter",
       "\x1F"
       "aTitle\xC3\x1F"
       "bsub\x1F"
       "cend",
       "\x1F"
       "aTitle\xC3\x1F"
       "bsub\x1F"
       "cend"},
      {"lead octet before ASCII",
       "\x1F"
       "aBad\xC3(",
       "\x1F"
       "aBad\xC3("},
      {"overlong",
       "\x1F"
       "a\xC0\xAF",
       "\x1F"
       "a\xC0\xAF"},
      {"surrogate",
       "\x1F"
       "a\xED\xA0\x80z",
       "\x1F"
       "a\xED\xA0\x80z"},
      {"beyond U+10FFFF",
       "\x1F"
       "a\xF4\x90\x80\x80",
       "\x1F"
       "a\xF4\x90\x80\x80"},
      {"cut short before a letter the load decomposes",
       "\x1F"
       "a\xE2\x82\xC3\xA9",
       "\x1F"
       "a\xE2\x82"
       "e\xCC\x81"},
      {"stray continuation after a letter the load decomposes",
       "\x1F"
       "a\xC3\xA9\xA9",
       "\x1F"
       "ae\xCC\x81\xA9"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Utf8MarcRecordClass record;
    record.CharacterSetOut("U");
    record.MarcRecordIn(Utf8RecordWith245(c.text));
    ASSERT_EQ(record.CharacterSetOut(), "U");
    EXPECT_EQ(Shown(FieldText(record, "245")), Shown(c.loaded));
  }
}

TEST(InvalidUtf8Test, InMarc8AnOctetBecomesTheReferenceToItsValue) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  record.MarcRecordIn(Utf8RecordWith245("\x1F"
                                        "aAb\xC3<cd\x1F"
                                        "b\xC0\xAF"));
  record.CharacterSetOut("M");
  EXPECT_EQ(Shown(FieldText(record, "245")), "$aAb&#x00c3;<cd$b&#x00c0;&#x00af;");

  std::string setList;
  std::string text = "\x1F"
                     "aTitle\xC3\x1F"
                     "bsub";
  bool changed = false;
  bool error = false;
  record.TranslateUtf82MarcOneField(setList, "245", text, changed, error);
  EXPECT_EQ(Shown(text), "$aTitle&#x00c3;$bsub");
  EXPECT_TRUE(error);
}

// The pieces of a text between the octets that start no character, and those octets.
struct SplitText {
  std::vector<std::string> pieces;
  std::string strays;
};

SplitText SplitAtStrays(std::string_view text) {
  SplitText split;
  split.pieces.emplace_back();
  for (std::size_t at = 0; at < text.size();) {
    const octets::Utf8Read read = octets::ReadUtf8(text, at);
    if (read.wellFormed) {
      split.pieces.back().append(text.substr(at, read.length));
    } else {
      split.strays.push_back(text[at]);
      split.pieces.emplace_back();
    }
    at += read.length;
  }
  return split;
}

// The fields held, in record order.
std::vector<std::pair<std::string, std::string>> HeldFields(Utf8MarcRecordClass &record) {
  std::vector<std::pair<std::string, std::string>> fields;
  record.FldMoveTop();
  while (record.FldMoveNext(true))
    fields.emplace_back(record.FldTag(), record.FldText());
  return fields;
}

// The corpus's records of broken UTF-8: loaded with the load's decomposition, every field keeps
// its broken octets in order, and between them holds what the decomposition makes of the
// well-formed text that a load without decomposition holds there, so nothing is taken in or made
// up around a broken octet.
TEST(InvalidUtf8Test, CorpusRecordsKeepTheirBrokenOctets) {
  std::size_t fields = 0;
  for (const char *name : {"records/pymarc/utf8_invalid.mrc", "records/pymarc/utf8_errors.dat"}) {
    SCOPED_TRACE(name);
    const std::string bytes = test_support::ReadFileBytes(kCorpus / name);
    ASSERT_FALSE(bytes.empty());
    const std::vector<std::string_view> records = test_support::RecordsOf(bytes);
    ASSERT_FALSE(records.empty());
    Utf8MarcRecordClass decomposed;
    decomposed.CharacterSetOut("U");
    decomposed.MarcRecordIn(std::string(records[0])); // reads the preference: none
    Utf8MarcRecordClass kept;
    kept.CharacterSetOut("U");
    {
      const test_support::PreferenceFile asTheyCome(test_support::kBypassDecomposition);
      kept.MarcRecordIn(std::string(records[0]));
    }
    Utf8MarcRecordClass decomposer;
    for (const std::string_view text : records) {
      decomposed.MarcRecordIn(std::string(text));
      kept.MarcRecordIn(std::string(text));
      const auto expected = HeldFields(kept);
      const auto got = HeldFields(decomposed);
      ASSERT_EQ(got.size(), expected.size());
      for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].first, expected[i].first);
        if (got[i].first < "010")
          continue;
        const SplitText before = SplitAtStrays(expected[i].second);
        const SplitText after = SplitAtStrays(got[i].second);
        EXPECT_EQ(Shown(after.strays), Shown(before.strays)) << got[i].first;
        ASSERT_EQ(after.pieces.size(), before.pieces.size()) << got[i].first;
        for (std::size_t p = 0; p < before.pieces.size(); ++p) {
          bool changed = false;
          EXPECT_EQ(Shown(after.pieces[p]),
                    Shown(decomposer.DecomposeUnicodeCharactersInString(before.pieces[p], changed)))
              << got[i].first;
        }
        ++fields;
      }
    }
  }
  EXPECT_GT(fields, 20u);
}

// What a field held in UTF-8 reads as after a trip through MARC-8 when its broken octets are all
// that changed: each becomes the reference to its value on the way to MARC-8, and that reference
// reads back as the character it names, U+0080-00FF, as every reference in MARC-8 text reads. The
// character after each delimiter is the subfield's code, which is translated alone: one from 80 up
// comes back as CodeThroughMarc8 tells.
std::string BrokenOctetsAsTheirReferencesRead(std::string_view text) {
  std::string read;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == octets::kDelimiter) {
      const std::size_t length = octets::Utf8CharacterLength(text, at + 1);
      const std::string_view code = text.substr(at + 1, length);
      read += octets::kDelimiter;
      read += code.empty() || static_cast<unsigned char>(code.front()) < 0x80
                  ? std::string(code)
                  : test_support::CodeThroughMarc8(code);
      at += 1 + length;
      continue;
    }
    const octets::Utf8Read octet = octets::ReadUtf8(text, at);
    if (octet.wellFormed)
      read.append(text.substr(at, octet.length));
    else
      octets::AppendUtf8(read, static_cast<unsigned char>(text[at]));
    at += octet.length;
  }
  return read;
}

// The text without the left-to-right and right-to-left marks, which MARC-8 has no octets for: the
// way to MARC-8 drops them.
std::string WithoutDirectionMarks(std::string_view text) {
  std::string kept(text);
  for (const std::string_view mark : {"\xE2\x80\x8E", "\xE2\x80\x8F"}) {
    for (std::size_t at = kept.find(mark); at != std::string::npos; at = kept.find(mark, at))
      kept.erase(at, mark.size());
  }
  return kept;
}

// The field's text without its empty subfields: the way to MARC-8 drops a subfield that holds
// nothing before another.
std::string WithoutEmptySubfields(std::string_view text) {
  std::string kept;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t next = text.find(octets::kDelimiter, at + 1);
    if (next == std::string_view::npos)
      next = text.size();
    const bool empty = text[at] == octets::kDelimiter && next - at <= 2 && next != text.size();
    if (!empty)
      kept.append(text.substr(at, next - at));
    at = next;
  }
  return kept;
}

// The 880's text with the script identification that the way to MARC-8 adds to its $6 left out:
// "$6245-01/(N" reads as "$6245-01".
std::string WithoutScriptIdentification(std::string_view tag, std::string_view text) {
  std::string plain(text);
  if (tag != "880" || !plain.starts_with("\x1F"
                                         "6"))
    return plain;
  const std::size_t end = std::min(plain.find(octets::kDelimiter, 1), plain.size());
  const std::size_t slash = plain.find('/', 2);
  if (slash < end)
    plain.erase(slash, end - slash);
  return plain;
}

// Appends a character in its full canonical decomposition.
void AppendDecomposed(char32_t codePoint, std::vector<char32_t> &out) {
  if (const auto mapping = canonical::MappingOf(codePoint)) {
    AppendDecomposed(mapping->first, out);
    if (mapping->second != 0) {
      AppendDecomposed(mapping->second, out);
    }
    return;
  }
  out.push_back(codePoint);
}

// A text in canonical decomposition, its marks in canonical order; an octet that starts no
// character stays as it is.
std::string Decomposed(const std::string &text) {
  std::string out;
  std::vector<char32_t> run;
  const auto flush = [&out, &run] {
    const auto marks = run.begin() + (!run.empty() && canonical::CombiningClass(run[0]) == 0);
    std::stable_sort(marks, run.end(), [](char32_t a, char32_t b) {
      return canonical::CombiningClass(a) < canonical::CombiningClass(b);
    });
    for (const char32_t c : run) {
      out += octets::Utf8Form(c).View();
    }
    run.clear();
  };
  for (std::size_t at = 0; at < text.size();) {
    const octets::Utf8Read read = octets::ReadUtf8(text, at);
    if (!read.wellFormed) {
      flush();
      out += text[at];
    } else {
      std::vector<char32_t> pieces;
      AppendDecomposed(read.codePoint, pieces);
      for (const char32_t piece : pieces) {
        if (canonical::CombiningClass(piece) == 0) {
          flush();
        }
        run.push_back(piece);
      }
    }
    at += read.length;
  }
  flush();
  return out;
}

// Every UTF-8 record of the corpus, as the load holds it, translated into MARC-8 and back: no
// character is lost, though a letter that MARC-8 holds in pieces comes back in them, and a double
// mark (U+0361, U+0360) as the halves MARC-8 writes it in (U+FE20 on the first letter, U+FE21 on
// the second). A field changes only by the causes the translations name: its broken octets read
// as their references, direction marks and empty subfields dropped, the script identification of
// an 880; and a record's fields may stand in another order, each re-placed by its order key on
// the way.
TEST(InvalidUtf8Test, CorpusUtf8RecordsGoToMarc8AndBack) {
  using Fields = std::vector<std::pair<std::string, std::string>>;
  std::size_t records = 0, fields = 0, broken = 0, directionMarks = 0, emptySubfields = 0;
  std::size_t scripts = 0, reordered = 0, halves = 0;
  for (const test_support::ListedCorpusFile &file : test_support::ListedCorpusFiles(kCorpus)) {
    SCOPED_TRACE(file.name);
    const std::string bytes = test_support::ReadFileBytes(file.path);
    Utf8MarcRecordClass record;
    record.CharacterSetOut("U");
    for (std::string_view text : test_support::RecordsOf(bytes)) {
      text = test_support::WithoutFillerBefore(text);
      if (text.size() < 24 || text[9] != 'a')
        continue;
      record.MarcRecordIn(std::string(text));
      if (RecordTestAccess::SlotsInUse(record) == 0 || record.CharacterSetOut() != "U")
        continue;
      ++records;
      Fields expected = HeldFields(record);
      record.CharacterSetOut("M");
      record.CharacterSetOut("U");
      Fields got = HeldFields(record);
      std::erase_if(expected, [](const auto &f) { return f.first == "066"; });
      std::erase_if(got, [](const auto &f) { return f.first == "066"; });
      for (auto &[tag, field] : expected) {
        ++fields;
        const std::string read = BrokenOctetsAsTheirReferencesRead(field);
        broken += read != field;
        const std::string unmarked = WithoutDirectionMarks(read);
        directionMarks += unmarked != read;
        field = WithoutEmptySubfields(unmarked);
        emptySubfields += field != unmarked;
      }
      // The identification is compared by its presence: one the field had comes back.
      for (std::size_t i = 0; i < got.size() && i < expected.size(); ++i) {
        scripts += got[i].second != expected[i].second &&
                   WithoutScriptIdentification(got[i].first, got[i].second) ==
                       WithoutScriptIdentification(expected[i].first, expected[i].second);
      }
      for (auto &[tag, field] : expected) {
        halves += field.find("\xCD\xA0") != std::string::npos ||
                  field.find("\xCD\xA1") != std::string::npos;
      }
      for (Fields *side : {&expected, &got}) {
        for (auto &[tag, field] : *side) {
          field = Decomposed(
              WithoutScriptIdentification(tag, test_support::WithDoubleMarkHalvesJoined(field)));
        }
      }
      if (got == expected)
        continue;
      std::sort(expected.begin(), expected.end());
      std::sort(got.begin(), got.end());
      if (got == expected) {
        ++reordered;
        continue;
      }
      ASSERT_EQ(got.size(), expected.size());
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(Shown(got[i].second), Shown(expected[i].second))
            << got[i].first << " changed on its way through MARC-8";
      }
    }
  }
  std::cout << records << " records, " << fields << " fields; broken octets in " << broken
            << ", direction marks dropped in " << directionMarks << ", empty subfields dropped in "
            << emptySubfields << ", double marks written as halves in " << halves
            << ", script identification added in " << scripts << "; records reordered " << reordered
            << "\n";
  EXPECT_GT(records, 1000u);
}

} // namespace
} // namespace vellum
