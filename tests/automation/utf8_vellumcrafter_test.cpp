/*
 * Drives the record class in process with GoogleTest, mostly by holding two routes to one result
 * against each other: the public header against the late-bound member table, a load that takes the
 * host's buffer against one that copies it, precomposed text against the same text decomposed.
 * Records are built by BuildRecordText from a leader and raw fields, loaded with MarcRecordIn, and
 * read back with MarcRecordOut or the Fld and Sfd members. Order matters in these calls: the
 * character sets are named before the load they govern, and a field has to be found before its
 * text, its keys or its subfields are read.
 */
#include "vellumcrafter/utf8_vellumcrafter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/preference_file.h"
#include "support/record_builders.h"
#include "vellumcrafter/dispatch.h"

namespace vellum {
namespace {

using test_support::kSf;

// Every member the public header declares is reachable late bound by the same name.
TEST(PublicClass, EveryDeclaredMemberIsInTheMemberTable) {
  // The header is read as text at run time, so the source tree has to be present where the test
  // runs.
  std::ifstream in(std::string(VELLUM_SOURCE_DIR) + "/include/vellumcrafter/utf8_vellumcrafter.h");
  ASSERT_TRUE(in) << "public header not found";
  std::stringstream text;
  text << in.rdbuf();
  const std::string header = text.str();
  // Only the stretch from the first "public:" to the first "private:" is scanned. The assertion
  // below also keeps to - from, an unsigned difference, from wrapping around.
  const std::size_t from = header.find("public:");
  const std::size_t to = header.find("private:");
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to);
  const std::string body = header.substr(from, to - from);
  std::set<std::string> tableNames;
  for (const MemberSpec &m : MemberTable())
    tableNames.insert(std::string(m.name));
  // Names the scan finds in the public section that are exempt from the table. A new public member
  // has to go into MemberTable() or into this set, or the test fails.
  const std::set<std::string> notMembers = {"Utf8Vellumcrafter",
                                            "HasRecordObject",
                                            "HasFileReader",
                                            "IsMarcErrorText",
                                            "FileEndedInsideRecord",
                                            "FileSkippedStretch",
                                            "FileRecordMended",
                                            "FileRecordOctets",
                                            "FileReadError",
                                            "MarcRecordOutInPlace",
                                            "MarcRecordInTaking",
                                            "LoadNotes",
                                            "HoldsRecordInSetRead",
                                            "FileOpenStandardInput",
                                            "XmlCollectionFrame",
                                            "XmlRecordElement",
                                            "operator",
                                            "FileOpenDescriptor",
                                            "FileSkippedInRecord",
                                            "LoadNotesAsXmlWritesTheRecord"};
  // Takes an identifier with "(" directly behind it, so "bool HasRecordObject() const" yields
  // HasRecordObject. An overloaded name is found once for each overload.
  const std::regex declaration(R"(\b([A-Za-z_][A-Za-z0-9_]*)\()");
  int declared = 0;
  for (std::sregex_iterator it(body.begin(), body.end(), declaration), end; it != end; ++it) {
    const std::string name = (*it)[1];
    if (notMembers.count(name) || name == "const")
      continue;
    ++declared;
    EXPECT_TRUE(tableNames.count(name)) << name << " is declared but not in the member table";
  }
  // Without this floor a pattern that matched nothing would pass, since the loop would have had
  // nothing to report.
  EXPECT_GT(declared, 40);
}

// A text the host gives up loads as a copy of it would, whether it passes as it came, is mended or
// is rejected; a rejected text is left to the host as it was, and the room handed back carries the
// next record.
TEST(PublicClass, MarcRecordInTakingLoadsAsMarcRecordIn) {
  const std::string book = test_support::BuildRecordText(
      test_support::kBookLeader, {{"001", "1"}, {"245", "10" + kSf + "aTitle /" + kSf + "cBy."}});
  std::string statedShort = book;
  // The first five octets of a record state its length. 00040 is too small, as the leader and the
  // directory of two fields alone take 24 + 2 * 12 + 1 = 49 octets; 09999 is far too large.
  statedShort.replace(0, 5, "00040");
  std::string statedLong = book;
  statedLong.replace(0, 5, "09999");
  // The last octet is the record terminator, so this record ends right after its last field.
  const std::string noTerminator = book.substr(0, book.size() - 1);
  const std::string cases[] = {book, statedShort, statedLong, noTerminator, "", "not a record"};
  const auto notes = [](Utf8Vellumcrafter &o) {
    std::vector<std::string> messages;
    for (const LoadNote &note : o.LoadNotes())
      messages.push_back(note.message);
    return messages;
  };
  // Both objects serve every case in turn, so a load also has to replace the notes and the error
  // text that the case before it left.
  Utf8Vellumcrafter copied;
  Utf8Vellumcrafter taking;
  std::string room;
  for (const std::string &text : cases) {
    SCOPED_TRACE(text);
    copied.MarcRecordIn(text);
    // The room of the text before is used again.
    room.assign(text);
    // The argument is the host's own string and may be changed by the call. Its content afterwards
    // is checked for a rejected text only.
    taking.MarcRecordInTaking(room);
    EXPECT_EQ(taking.MarcRecordIn(), copied.MarcRecordIn());
    EXPECT_EQ(taking.IsMarcErrorText(), copied.IsMarcErrorText());
    EXPECT_EQ(notes(taking), notes(copied));
    EXPECT_EQ(taking.MarcRecordOut(), copied.MarcRecordOut());
    EXPECT_EQ(taking.TextFormatted(), copied.TextFormatted());
    // A non-empty error text marks the load as rejected.
    if (!copied.IsMarcErrorText().empty()) {
      EXPECT_EQ(room, text);
    }
  }
}

// The XML forms write UTF-8 whatever set the record is held in: their notes name a subfield code
// as the XML writes it, and every other note as the load wrote it.
TEST(PublicClass, LoadNotesAsXmlWritesTheRecordNameACodeInUtf8) {
  // With the same set named for input and output the record's octets are held as they came, so C3,
  // directly behind the delimiter, stays the subfield code of the 245.
  Utf8Vellumcrafter o;
  o.CharacterSetIn("M");
  o.CharacterSetOut("M");
  o.MarcRecordIn(test_support::BuildRecordText(
      test_support::kBookLeader,
      {{"001", "1"}, {"245", "10" + kSf + "\xC3" + "text"}, {"CAT", "10" + kSf + "ax"}}));
  const std::vector<LoadNote> held = o.LoadNotes();
  const std::vector<LoadNote> inXml = o.LoadNotesAsXmlWritesTheRecord();
  // These sizes are asserted because the lines below index both vectors. The note on CAT comes
  // first although CAT follows the 245 in the record.
  ASSERT_EQ(held.size(), 2u);
  ASSERT_EQ(inXml.size(), 2u);
  EXPECT_EQ(held[0].message, "field CAT left out: its tag is not three digits");
  EXPECT_EQ(inXml[0].message, held[0].message);
  EXPECT_EQ(held[1].message,
            "field 245 holds a subfield code that is not ASCII, the octet C3, kept as it came");
  EXPECT_EQ(inXml[1].message,
            "field 245 holds a subfield code that is not ASCII, the octet C3, written as U+00A9");
  // Asking for the XML wording leaves the stored notes as they were.
  EXPECT_EQ(o.LoadNotes()[1].message, held[1].message);
}

// HasRecordObject only looks, while reading a property such as MarcRecordFormat makes the record
// object when there is none yet.
TEST(PublicClass, CreatesTheRecordObjectOnFirstUse) {
  Utf8Vellumcrafter o;
  EXPECT_FALSE(o.HasRecordObject());
  EXPECT_EQ(o.MarcRecordFormat(), "B");
  EXPECT_TRUE(o.HasRecordObject());
}

// A start position as a late-bound host might pass it, with the text that replacing one character
// of "abc" there by "X" gives.
struct StuffCase {
  Variant start;
  const char *expected;
};

TEST(PublicClass, SafeStuffConvertsItsStartBeforeTheCall) {
  const StuffCase cases[] = {
      {Variant(Long{3}), "abX"}, {Variant("3"), "abX"},  {Variant(3.0), "abX"},
      {Variant(2.5), "aXc"},     {Variant(3.5), "abcX"},
  };
  Utf8Vellumcrafter o;
  for (const auto &c : cases)
    EXPECT_EQ(o.SafeStuff("abc", c.start, 1, "X"), c.expected);
  // 13 is a type mismatch and 94 an invalid use of Null. An empty string counts as text that is no
  // number, not as zero.
  for (const auto &[start, error] :
       {std::pair{Variant("abc"), 13}, {Variant(""), 13}, {Variant(Null{}), 94}}) {
    try {
      o.SafeStuff("abc", start, 1, "X");
      ADD_FAILURE() << "no error";
    } catch (const AutomationError &e) {
      EXPECT_EQ(e.Number(), error);
    }
  }
}

// Each hyphen gives its own blank, so two in a row leave two blanks.
TEST(PublicClass, ReplaceCharactersNeverCollapsesBlanks) {
  Utf8Vellumcrafter o;
  EXPECT_EQ(o.ReplaceCharacters("a--b", "-", " "), "a  b");
}

// The third argument is an output: Invoke writes the subfield's text back into args[2] over "old".
// The result 10 is the place, counted from 1, of the "D" of "Def": the first delimiter is at 1,
// the second at 8 and its code at 9.
TEST(PublicClass, ByReferenceArgumentsComeBackLateBound) {
  Utf8Vellumcrafter o;
  std::vector<Variant> args{Variant(kSf + "a Abc " + kSf + "bDef"), Variant("b"), Variant("old")};
  EXPECT_EQ(Invoke(o, "ExtractSubfield", InvokeKind::Call, args), Variant(Long{10}));
  EXPECT_EQ(args[2], Variant("Def"));
}

// Precomposed letters count in the keys made from UTF-8 text as the same letters decomposed do.
const std::string kEAcute = "\xC3\xA9";
const std::string kCapitalEAcute = "\xC3\x89";
const std::string kUUmlaut = "\xC3\xBC";
const std::string kOUmlaut = "\xC3\xB6";
const std::string kEDotBelowCircumflex = "\xE1\xBB\x87"; // U+1EC7
// Combining marks, which follow their letter in Unicode. Where a letter has both, the dot below
// precedes the circumflex, as canonical order requires.
const std::string kAcute = "\xCC\x81";
const std::string kUmlaut = "\xCC\x88";
const std::string kDotBelow = "\xCC\xA3";
const std::string kCircumflex = "\xCC\x82";

TEST(PublicClass, CallNumberKeysKeepPrecomposedLetters) {
  Utf8Vellumcrafter o;
  o.CharacterSetOut("U");
  EXPECT_EQ(o.NormalizeCallNumber("813.54 M" + kUUmlaut + "ller", "1"), "813.54 MULLER");
  // The last pair has a letter with two marks, so a decomposition that split off just one of them
  // would give a different key.
  const struct {
    std::string precomposed;
    std::string decomposed;
  } numbers[] = {
      {"813.54 M" + kUUmlaut + "ller", "813.54 Mu" + kUmlaut + "ller"},
      {"PQ2603." + kCapitalEAcute + "3 Z5 1990", "PQ2603.E" + kAcute + "3 Z5 1990"},
      {"Y 4." + kCapitalEAcute + kEDotBelowCircumflex + ":S 1",
       "Y 4.E" + kAcute + "e" + kDotBelow + kCircumflex + ":S 1"},
  };
  for (const auto &number : numbers) {
    // The LC, Dewey and NLM forms read normal forms; SuDoc and the generic form read octets.
    for (const char *type : {"0", "1", "2"}) {
      SCOPED_TRACE(number.decomposed + " type " + type);
      // The emptiness check keeps two empty keys from passing as equal. Each number goes through
      // all three types, whatever scheme it was written in.
      const std::string key = o.NormalizeCallNumber(number.decomposed, type);
      EXPECT_FALSE(key.empty());
      EXPECT_EQ(o.NormalizeCallNumber(number.precomposed, type), key);
    }
  }
}

// The qualifier in parentheses moves in front of the city. Its name comes out decomposed with
// "(Province)" added, whereas the city keeps the precomposed letter it came with.
TEST(PublicClass, IndirectSubdivisionFormKnowsAPrecomposedQuebec) {
  Utf8Vellumcrafter o;
  o.CharacterSetOut("U");
  std::string heading = kSf + "aMontr" + kEAcute + "al (Qu" + kEAcute + "bec)";
  EXPECT_EQ(o.IndirectSubdivisionForm(heading),
            kSf + "zQue" + kAcute + "bec (Province)" + kSf + "zMontr" + kEAcute + "al");
}

// A record kept precomposed on load (the user's preference) stores the forms the same record
// decomposed on load stores, and is found by normalized text in either form.
// With HoldsRecordInSetRead, one load holds each record in the set the load settles for it
// (UTF-8 for leader/09 "a", else CharacterSetIn, detected for "U"), whatever set the record
// before was held in: nothing is translated, and CharacterSetOut names the set.
TEST(PublicClass, HoldsEachRecordInTheSetTheLoadSettles) {
  using test_support::BuildRecordText;
  // The same word in both encodings: sharp s is C7 in MARC-8 and C3 9F in UTF-8. The literals
  // break off before the "e" because a hex escape would take that letter as a further digit.
  const std::string marc8 = BuildRecordText(test_support::kBookLeader, {{"001", "m"},
                                                                        {"245", "10" + kSf +
                                                                                    "aStra\xC7"
                                                                                    "e"}});
  const std::string utf8 =
      BuildRecordText(test_support::kUtf8BookLeader, {{"001", "u"},
                                                      {"245", "10" + kSf +
                                                                  "aStra\xC3\x9F"
                                                                  "e"}});
  // The texts alternate between the two encodings, so the object has to change its set from one
  // load to the next in both directions.
  const struct {
    const char *setIn;
    const std::string *text;
    const char *held; // "" for the set detection gives, which is one of MARC-8's
  } cases[] = {
      {"M", &marc8, "M"}, {"M", &utf8, "U"}, {"O", &marc8, "O"},
      {"V", &utf8, "U"},  {"U", &marc8, ""}, {"U", &utf8, "U"},
  };
  Utf8Vellumcrafter object; // one object for every record, as a host reading a file has it
  EXPECT_FALSE(object.HoldsRecordInSetRead());
  object.HoldsRecordInSetRead(true);
  // A set that no case expects, so the checks cannot pass on a value left from before the load.
  object.CharacterSetOut("L");
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.setIn) + " " + c.text->substr(0, 24));
    // Named again for each record because the load overwrites it: in the case of "V" with the
    // UTF-8 text, both properties read "U" afterwards.
    object.CharacterSetIn(c.setIn);
    object.MarcRecordIn(*c.text);
    EXPECT_EQ(object.CharacterSetOut(), object.CharacterSetIn());
    if (*c.held != '\0')
      EXPECT_EQ(object.CharacterSetOut(), c.held);
    else
      EXPECT_NE(std::string("MOV").find(object.CharacterSetOut()), std::string::npos);
    EXPECT_EQ(object.MarcRecordOut(), *c.text);
  }
  // Without it the record is held in the set named before the load.
  Utf8Vellumcrafter named;
  // Here the load translates from the input set to UTF-8, so the octets written out differ from
  // those that came in.
  named.CharacterSetIn("M");
  named.CharacterSetOut("U");
  named.MarcRecordIn(marc8);
  EXPECT_EQ(named.CharacterSetOut(), "U");
  EXPECT_NE(named.MarcRecordOut(), marc8);
}

TEST(PublicClass, RecordKeptPrecomposedIsFoundByNormalizedText) {
  const std::vector<test_support::RawField> fields = {
      {"001", "x"},
      {"100", "1 " + kSf + "aM" + kUUmlaut + "ller, J" + kOUmlaut + "rg," + kSf + "d1900-"},
      {"245", "10" + kSf + "a" + kCapitalEAcute + "tudes qu" + kEAcute + "b" + kEAcute +
                  "coises /" + kSf + "cby me."},
      {"651", " 0" + kSf + "aQu" + kEAcute + "bec (Province)" + kSf + "xHistory."}};
  const std::string recordText =
      test_support::BuildRecordText(test_support::kUtf8BookLeader, fields);
  Utf8Vellumcrafter decomposed;
  decomposed.CharacterSetOut("U");
  decomposed.MarcRecordIn(recordText);
  Utf8Vellumcrafter precomposed;
  precomposed.CharacterSetOut("U");
  {
    // This object lives for the one load. The lookups below run after it is gone, on text that was
    // kept precomposed.
    const test_support::PreferenceFile asTheyCome(test_support::kBypassDecomposition);
    precomposed.MarcRecordIn(recordText);
  }
  ASSERT_TRUE(precomposed.FldFindFirst("100"));
  // Shows that the two objects really hold different forms. If both held the same one, the
  // comparisons below would prove nothing.
  ASSERT_NE(precomposed.FldText().find("M" + kUUmlaut + "ller"), std::string::npos);
  ASSERT_TRUE(decomposed.FldFindFirst("100"));
  ASSERT_NE(decomposed.FldText().find("Mu" + kUmlaut + "ller"), std::string::npos);

  for (const char *tag : {"100", "245", "651"}) {
    SCOPED_TRACE(tag);
    ASSERT_TRUE(precomposed.FldFindFirst(tag));
    ASSERT_TRUE(decomposed.FldFindFirst(tag));
    EXPECT_EQ(precomposed.FldNorm(), decomposed.FldNorm());
    EXPECT_EQ(precomposed.FldNormNACO(), decomposed.FldNormNACO());
    // Moves both objects through their subfields in step, and stops as soon as either has no more.
    for (bool more = precomposed.SfdMoveFirst() && decomposed.SfdMoveFirst(); more;
         more = precomposed.SfdMoveNext() && decomposed.SfdMoveNext()) {
      EXPECT_EQ(precomposed.SfdNorm(), decomposed.SfdNorm());
      EXPECT_EQ(precomposed.SfdNormNaco(), decomposed.SfdNormNaco());
    }
  }
  ASSERT_TRUE(precomposed.FldFindFirst("100"));
  // Fixes the actual keys, since equal keys could both be wrong. FldNorm drops codes and
  // punctuation; the NACO form keeps the subfield codes and the comma inside the name, but loses
  // the comma after "rg" and the hyphen after 1900.
  EXPECT_EQ(precomposed.FldNorm(), "MULLER JORG 1900");
  EXPECT_EQ(precomposed.FldNormNACO(), Variant(kSf + "aMULLER, JORG" + kSf + "d1900"));

  // One name in three spellings: precomposed, decomposed and already normalized. Each finds the
  // field although its key goes on with 1900, so the search text need not cover the whole field.
  for (const std::string &search :
       {"M" + kUUmlaut + "ller, J" + kOUmlaut + "rg", "Mu" + kUmlaut + "ller, Jo" + kUmlaut + "rg",
        std::string("MULLER JORG")}) {
    SCOPED_TRACE(search);
    EXPECT_TRUE(precomposed.FldFindFirst("100", search));
    // Searches within the current field, which the call before it set.
    EXPECT_TRUE(precomposed.SfdFindFirst("a", search));
  }
  // Search text is normalized too: plain letters in mixed case find the accented title.
  EXPECT_TRUE(precomposed.FldFindFirst("245", "Etudes quebecoises"));
  EXPECT_TRUE(precomposed.FldFindFirst("651", "Qu" + kEAcute + "bec (Province)"));
}

} // namespace
} // namespace vellum
