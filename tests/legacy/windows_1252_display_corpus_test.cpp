// The Windows-1252 display text of real MARC-8 records against that of their UTF-8 twins.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/octets.h"
#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;

const fs::path kMarc4j = fs::path(VELLUM_CORPUS_DIR) / "records" / "marc4j";

// Where the two branches show a record differently on purpose, and the one place where they may
// read it differently: a letter under two marks, where each branch joins the mark next to the
// letter and the translation into UTF-8 may order the marks otherwise. The records at hand stack
// no two marks, so that kind is allowed without being required.
enum Kind : std::size_t { kMiddleDot, kDWithStroke, kUnderscore, kStackedMarks, kKindCount };
constexpr std::array<const char *, kKindCount> kKindNames = {"middle dot", "small d with stroke",
                                                             "underscore", "stacked marks"};
constexpr std::array<bool, kKindCount> kKindRequired = {true, true, true, false};
using Kinds = std::array<bool, kKindCount>;

unsigned char OctetOf(char c) { return static_cast<unsigned char>(c); }

// The MARC-8 text with the expected differences taken out: the middle dot and the underscore
// dropped, d with stroke as "d", a run of two or more marks dropped (its letter stays).
std::string WithoutExpectedMarc8(std::string_view text, Kinds &found) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char octet = OctetOf(text[at]);
    if (octet >= 0xE0) {
      std::size_t end = at;
      while (end < text.size() && OctetOf(text[end]) >= 0xE0) {
        ++end;
      }
      if (end - at >= 2) {
        found[kStackedMarks] = true;
        at = end;
        continue;
      }
    }
    if (octet == 0xA8) {
      found[kMiddleDot] = true;
    } else if (octet == 0xF6) {
      found[kUnderscore] = true;
    } else if (octet == 0xB3) {
      found[kDWithStroke] = true;
      out.push_back('d');
    } else {
      out.push_back(text[at]);
    }
    ++at;
  }
  return out;
}

// One UTF-8 character: its code point and octet count (a stray octet alone, as its value).
bool IsCombiningMark(char32_t codePoint) {
  return (codePoint >= 0x0300 && codePoint <= 0x036F) ||
         (codePoint >= 0xFE20 && codePoint <= 0xFE2F);
}

// The UTF-8 text with the same differences taken out.
std::string WithoutExpectedUtf8(std::string_view text, Kinds &found) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const octets::Utf8Read read = octets::ReadUtf8(text, at);
    const char32_t codePoint = read.codePoint;
    const std::size_t length = read.length;
    if (IsCombiningMark(codePoint)) {
      std::size_t end = at + length;
      std::size_t marks = 1;
      while (end < text.size() && IsCombiningMark(octets::ReadUtf8(text, end).codePoint)) {
        end += octets::ReadUtf8(text, end).length;
        ++marks;
      }
      if (marks >= 2) {
        found[kStackedMarks] = true;
        at = end;
        continue;
      }
    }
    if (codePoint == 0x00B7) {
      found[kMiddleDot] = true;
    } else if (codePoint == 0x0332) {
      found[kUnderscore] = true;
    } else if (codePoint == 0x0111) {
      found[kDWithStroke] = true;
      out.push_back('d');
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out;
}

struct Field {
  std::string tag;
  std::string text;
};

// The fields of one record as the record object holds them.
std::vector<Field> HeldFields(Utf8MarcRecordClass &record) {
  std::vector<Field> fields;
  bool skipDeleted = true;
  record.FldMoveTop();
  while (record.FldMoveNext(skipDeleted)) {
    fields.push_back({record.FldTag(), record.FldText()});
  }
  return fields;
}

std::string FileBytes(const std::string &name) {
  const std::string bytes = test_support::ReadFileBytes(kMarc4j / name);
  EXPECT_FALSE(bytes.empty()) << "missing or empty corpus file " << kMarc4j / name;
  return bytes;
}

// Flavour 1 of a MARC-8 record (held as standard MARC-8) and of its UTF-8 twin (held as UTF-8,
// decomposed as every load makes it) agree field by field, but for the listed kinds of
// difference; each difference on purpose turns up in some field.
TEST(Windows1252DisplayCorpusTest, Marc8AndUtf8TwinsShowAlike) {
  const std::string marc8File = FileBytes("brkrtest.mrc");
  const std::string utf8File = FileBytes("brkrtest_UTF8.mrc");
  const std::vector<std::string_view> marc8Records = test_support::RecordsOf(marc8File);
  const std::vector<std::string_view> utf8Records = test_support::RecordsOf(utf8File);
  ASSERT_EQ(marc8Records.size(), 8u);
  ASSERT_EQ(utf8Records.size(), marc8Records.size());

  Utf8MarcRecordClass marc8;
  marc8.CharacterSetIn("M");
  marc8.CharacterSetOut("M");
  Utf8MarcRecordClass utf8;
  utf8.CharacterSetOut("U");
  const Long flavour = 1;
  Kinds seen{};
  std::size_t fieldsCompared = 0;
  std::size_t fieldsDiffering = 0;
  for (std::size_t r = 0; r < marc8Records.size(); ++r) {
    marc8.MarcRecordIn(std::string(marc8Records[r]));
    utf8.MarcRecordIn(std::string(utf8Records[r]));
    const std::vector<Field> marc8Fields = HeldFields(marc8);
    const std::vector<Field> utf8Fields = HeldFields(utf8);
    ASSERT_EQ(marc8Fields.size(), utf8Fields.size()) << "record " << r + 1;
    for (std::size_t f = 0; f < marc8Fields.size(); ++f) {
      const Field &m = marc8Fields[f];
      const Field &u = utf8Fields[f];
      SCOPED_TRACE(testing::Message() << "record " << r + 1 << " field " << f + 1 << " " << m.tag);
      ASSERT_EQ(m.tag, u.tag);
      ++fieldsCompared;
      const std::string shownMarc8 = marc8.Marc2MsoftAscii(m.text, flavour);
      const std::string shownUtf8 = utf8.Marc2MsoftAscii(u.text, flavour);
      if (shownMarc8 == shownUtf8) {
        continue;
      }
      ++fieldsDiffering;
      Kinds inMarc8{};
      Kinds inUtf8{};
      const std::string reducedMarc8 =
          marc8.Marc2MsoftAscii(WithoutExpectedMarc8(m.text, inMarc8), flavour);
      const std::string reducedUtf8 =
          utf8.Marc2MsoftAscii(WithoutExpectedUtf8(u.text, inUtf8), flavour);
      EXPECT_EQ(reducedMarc8, reducedUtf8)
          << "a difference of no listed kind:\n  MARC-8: " << testing::PrintToString(shownMarc8)
          << "\n  UTF-8:  " << testing::PrintToString(shownUtf8);
      for (std::size_t kind = 0; kind < kKindCount; ++kind) {
        EXPECT_EQ(inMarc8[kind], inUtf8[kind])
            << kKindNames[kind]
            << " in one text only:\n  MARC-8: " << testing::PrintToString(m.text)
            << "\n  UTF-8:  " << testing::PrintToString(u.text);
        seen[kind] = seen[kind] || (inMarc8[kind] && inUtf8[kind]);
      }
    }
  }
  EXPECT_GT(fieldsCompared, 200u);
  EXPECT_LT(fieldsDiffering, fieldsCompared / 10) << "the two branches should mostly agree";
  for (std::size_t kind = 0; kind < kKindCount; ++kind) {
    EXPECT_TRUE(seen[kind] || !kKindRequired[kind]) << "no field differs by " << kKindNames[kind];
  }
}

} // namespace
} // namespace vellum
