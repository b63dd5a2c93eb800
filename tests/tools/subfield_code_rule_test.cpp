// One rule for a subfield code through the built tool: the code is the one character after its
// delimiter as the set the record is held in reads characters, for the store, the finds, the
// translations and the members that take a code from a caller. Read back by yaz and MARC::Record.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/convert_fixture.h"
#include "support/marc_fields.h"
#include "support/peer_programs.h"
#include "support/record_builders.h"
#include "support/run_tool.h"
#include "support/utf8_text.h"
#include "support/xml_tags.h"

namespace vellum::cli {
namespace {

using namespace test_support;

// The code attributes of a MARCXML document's 245 subfields.
std::vector<std::string> CodesOf245InXml(std::string_view document) {
  std::vector<std::string> codes;
  std::string tag;
  WalkXmlTags(document, [&](const XmlTag &xmlTag, std::string_view) {
    if (xmlTag.name == "datafield" && !xmlTag.end)
      tag = XmlTagAttributes(xmlTag.text)["tag"];
    else if (xmlTag.name == "subfield" && !xmlTag.end && tag == "245")
      codes.push_back(XmlTagAttributes(xmlTag.text)["code"]);
  });
  return codes;
}

class SubfieldCodeRuleTest : public ConvertFixtureWithoutPreferences {
protected:
  // A MARC-8 book whose 245 is the given text after its indicators.
  std::string Marc8Book(const std::string &name, const std::string &text245) const {
    return Write(
        name,
        BuildRecordText(kBookLeader, {{"001", "1"}, {"008", Book008()}, {"245", "10" + text245}}));
  }

  // The tool's `call` on a record file, the 245 current: each step's printed value, in order.
  static std::string Call(const std::string &settings, const std::string &path,
                          const std::string &steps) {
    int status = -1;
    const std::string out = RunTool(
        "call " + settings + " MarcRecordIn=@" + path + " 'FldFindFirst 245' " + steps, status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }
};

// An escape sequence right after a delimiter in MARC-8: the code is the character after it, as the
// translations read it, and the sequence's set holds on into the text. The store reads it alike:
// held in MARC-8 the record has its $b, with the text the translation gives it.
TEST_F(SubfieldCodeRuleTest, AnEscapeAfterADelimiterIsReadAsTheTranslationsReadIt) {
  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  const std::string path = Marc8Book("escape.mrc", Marc("$aTitle$\x1B(Bbmore"));

  // Held in MARC-8: $b is found and its text is "more"; the field keeps its octets.
  EXPECT_EQ(Call("CharacterSetIn=M CharacterSetOut=M", path,
                 "'SfdFindFirst b' SfdText SfdCode 'SfdTestFirst a' FldText"),
            "\n\n\nTrue\nTrue\n\"more\"\n\"\\x1B(Bb\"\nTrue\n\"\\x1FaTitle\\x1F\\x1B(Bbmore\"\n");

  // MARC-8 to MARC-8 keeps the octets; MARCXML of the record held in MARC-8 and in UTF-8 has the
  // code b, and xmllint reads it.
  const Outcome kept = Convert({path}, "marc", "M", "M");
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(kept.out, ReadFileBytes(path));
  for (const char *held : {"M", "U"}) {
    SCOPED_TRACE(held);
    const Outcome xml = Convert({path}, "marcxml", held, "M");
    ASSERT_EQ(xml.status, 0) << xml.err;
    EXPECT_EQ(CodesOf245InXml(xml.out), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(XmllintAccepts(xml.out, std::string("subfield_code_rule_escape_") + held + ".xml"));
  }
}

// A code that is an escape sequence and the character after it is held whole, whatever that
// character is: the final octet of a four-octet escape is the escape's, and a blank after an escape
// is the code's character, never trimmed away. MARC-8 to MARC-8 keeps every octet.
TEST_F(SubfieldCodeRuleTest, AnEscapeAndItsCharacterAreOneCodeWhole) {
  struct Case {
    const char *what;
    std::string text245;
    std::string code; // of the 245's last subfield, as SfdCode prints it
  };
  const Case cases[] = {
      {"a four-octet escape to three-octet characters", Marc("$aTitle$") + "\x1B$,1!0!more",
       "\"\\x1B$,1!0!\""},
      {"a blank after the escape", Marc("$aTitle$\x1B(B more"), "\"\\x1B(B \""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Marc8Book("whole.mrc", c.text245);
    EXPECT_EQ(Call("CharacterSetIn=M CharacterSetOut=M", path, "SfdMoveBottom SfdCode"),
              "\n\n\nTrue\nTrue\n" + c.code + "\n");
    const Outcome kept = Convert({path}, "marc", "M", "M");
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.out, ReadFileBytes(path));
  }
}

// The corpus record with an escape to the EACC set right after a delimiter: held in MARC-8 the
// code is the escape and the character after it, whole, where it was the escape alone; MARCXML
// writes that character as the code, once.
TEST_F(SubfieldCodeRuleTest, AnEscapeToEaccAfterADelimiterInTheCorpus) {
  const std::string path = std::string(VELLUM_CORPUS_DIR) + "/records/yaz/marc12.marc";
  // The sixth 880 links to the 520; its third subfield opens with the escape.
  EXPECT_EQ(Call("CharacterSetIn=M CharacterSetOut=M", path,
                 "'FldFindFirst 880' FldFindNext FldFindNext FldFindNext FldFindNext FldFindNext "
                 "'SfdFindFirst 6' SfdText SfdMoveNext SfdMoveNext SfdCode"),
            "\n\n\nTrue\nTrue\nTrue\nTrue\nTrue\nTrue\nTrue\nTrue\n"
            "\"520-06/$1\"\nTrue\nTrue\n\"\\x1B$1'EU\"\n");
  const Outcome xml = Convert({path}, "marcxml", "M", "M");
  ASSERT_EQ(xml.status, 0) << xml.err;
  const std::string code = "code=\"" + Utf8Of(0x6811) + "\"";
  EXPECT_NE(xml.out.find(code), std::string::npos);
  EXPECT_EQ(xml.out.find(code), xml.out.rfind(code));
}

// A delimiter right after a delimiter is the first one's code, in the finds as in the store: the
// store holds one subfield coded 1F, and no find sees a subfield in its text.
TEST_F(SubfieldCodeRuleTest, ADelimiterAfterADelimiterIsItsCodeInTheFinds) {
  const std::string path = Marc8Book("delimiters.mrc", Marc("$aTitle$$6880-01"));
  // No $6 in the field, so the 245 keys and links as one without it; the $a and the 1F subfield
  // are all it has.
  EXPECT_EQ(Call("CharacterSetIn=M CharacterSetOut=M", path,
                 "'SfdFindFirst 6' 'SfdFindFirst \"\\x1F\"' SfdText 'SfdFindNext'"),
            "\n\n\nTrue\nFalse\nTrue\n\"6880-01\"\nFalse\n");
  // The display walk reads codes by the same rule: a delimiter's code, and in UTF-8 a whole
  // character.
  int status = -1;
  EXPECT_EQ(RunTool("call CharacterSetOut=U 'AddSpacesAroundDelimiters \"\\x1Fa\\x1F\\x1Fb\"' "
                    "'AddSpacesAroundDelimiters \"\\x1F\\xC3\\xA9x\"'",
                    status),
            "\n\"\\x1Fa  \\x1F\\x1F b\"\n\"\\x1F\\xC3\\xA9 x\"\n");
  EXPECT_EQ(status, 0);
}

// The octets of a string the tool prints: quoted, with C escapes.
std::string Unquoted(const std::string &printed) {
  std::string octets;
  for (std::size_t at = 1; at + 1 < printed.size(); ++at) {
    if (printed[at] != '\\') {
      octets += printed[at];
    } else if (printed[at + 1] == 'x') {
      octets += static_cast<char>(std::stoi(printed.substr(at + 2, 2), nullptr, 16));
      at += 3;
    } else {
      octets += printed[++at];
    }
  }
  return octets;
}

// The members that take a code from a caller read it as one character of the set the record is
// held in: on a UTF-8 record a code of one character is stored and returned whole, and what is
// more than one character is bad input ("9" in SfdAdd, nothing done by the others). MARC::Record
// reads every code of the record written whole.
TEST_F(SubfieldCodeRuleTest, ACallersCodeOfOneCharacterIsTakenWhole) {
  VELLUM_NEED_PERL_MODULE("MARC::Record", "libmarc-record-perl");
  const std::string path = Write(
      "utf8.mrc", BuildRecordText(kUtf8BookLeader, {{"001", "1"},
                                                    {"008", Book008()},
                                                    {"245", "10" + Marc("$aTitle$bsub$cresp")}}));
  int status = -1;
  const std::string out = RunTool(
      "call CharacterSetOut=U MarcRecordIn=@" + path +
          " 'FldFindFirst 245' 'SfdFindFirst b' 'SfdChange \"\\xC3\\xA9\" \"chg\"' FldText"
          " 'SfdFindFirst \"\\xC3\\xA9\"' 'SfdCode=\"\\xC2\\xA9\"' FldText"
          " 'SfdMake \"\\xC3\\xA9\" \"txt\"' 'SfdDelim \"\\xC3\\xA9\"'"
          " 'SfdAdd \"\\xC3\\xA9\" \"added\"' 'SfdFindLast \"\\xC3\\xA9\"' SfdText"
          " 'SfdInsertAfter \"\\xC3\\xA9x\" \"no\"' 'SfdInsertBefore \"\\xC3\\xA9\" \"before\"'"
          " 'SfdAdd \"ab\" \"bad\"' 'SfdChange \"\\xC3\\xA9\\xC3\\xA9\" \"no\"' FldText "
          "MarcRecordOut",
      status);
  ASSERT_EQ(status, 0) << out;
  std::vector<std::string> lines;
  std::istringstream stream(out);
  for (std::string line; std::getline(stream, line);)
    lines.push_back(line);
  ASSERT_EQ(lines.size(), 22U) << out;
  const std::string whole = "\"\\x1FaTitle\\x1Fcresp\\x1F\\xC2\\xA9chg\\x1F\\xC3\\xA9before"
                            "\\x1F\\xC3\\xA9added\\x1F9bad\"";
  const std::vector<std::string> expected = {
      "", "", "True", "True", "",
      // SfdChange: the code of two octets is the subfield's, whole.
      "\"\\x1FaTitle\\x1Fcresp\\x1F\\xC3\\xA9chg\"",
      // The find takes the character whole; SfdCode Let changes it.
      "True", "", "\"\\x1FaTitle\\x1Fcresp\\x1F\\xC2\\xA9chg\"",
      // SfdMake and SfdDelim write the whole character, and the caller's variable keeps it.
      "\"\\x1F\\xC3\\xA9txt\"", "  sSubfieldCode = \"\\xC3\\xA9\"", "  sSubfieldText = \"txt\"",
      "\"\\x1F\\xC3\\xA9\"",
      // SfdAdd stores it whole, and the last find of it gives its text.
      "", "True", "\"added\"",
      // Two characters are refused by the insert and the change, and stored as "9" by SfdAdd.
      "", "", "", "", whole};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i], expected[i]);
  }

  const std::vector<std::string> read =
      PerlOverTexts("use MARC::Record; my $r = MARC::Record->new_from_usmarc($octets); "
                    "$_ = encode('UTF-8', join('|', map { $_->[0] . '=' . $_->[1] } "
                    "$r->field('245')->subfields));",
                    {Unquoted(lines.back())});
  EXPECT_EQ(read[0], "a=Title|c=resp|" + Utf8Of(0xA9) + "=chg|" + Utf8Of(0xE9) + "=before|" +
                         Utf8Of(0xE9) + "=added|9=bad");
}

// The spaced text of the field display forms takes a code after a delimiter whole, with the blank
// after the code's last octet: a control field's text, which FldTextFormatted shows whole, holds
// a delimiter with é after it (UTF-8) or with an escape sequence and "b" (MARC-8). The raw and
// flavour 2 forms of the UTF-8 text stay well-formed UTF-8.
TEST_F(SubfieldCodeRuleTest, TheSpacedDisplayFormsTakeACodeWhole) {
  const std::string utf8 =
      Write("utf8.mrc", BuildRecordText(kUtf8BookLeader, {{"001", "1" + Marc("$\xC3\xA9x")},
                                                          {"008", Book008()},
                                                          {"245", "10" + Marc("$aTitle")}}));
  const std::string marc8 =
      Write("marc8.mrc", BuildRecordText(kBookLeader, {{"001", "1" + Marc("$\x1B(Bbx")},
                                                       {"008", Book008()},
                                                       {"245", "10" + Marc("$aTitle")}}));
  const struct {
    const char *settings;
    const std::string &path;
    int form;
    const char *expected; // as the tool prints it
    bool utf8;            // the form writes UTF-8 text
  } cases[] = {
      {"CharacterSetOut=U", utf8, 0, "\"1 |\\&HC3\\&HA9 x\"", false},
      {"CharacterSetOut=U", utf8, 1, "\"1 |\\xE9 x\"", false},
      {"CharacterSetOut=U", utf8, 2, "\"1 |\\xC3\\xA9 x\"", true},
      {"CharacterSetOut=U", utf8, 3, "\"1 |\\xC3\\xA9 x\"", true},
      {"CharacterSetIn=M CharacterSetOut=M", marc8, 0, "\"1 |\\&H1B(Bb x\"", false},
      {"CharacterSetIn=M CharacterSetOut=M", marc8, 3, "\"1 |\\x1B(Bb x\"", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.settings) + " form " + std::to_string(c.form));
    const std::string out = Call(
        c.settings, c.path, "'FldFindFirst 001' 'FldTextFormatted " + std::to_string(c.form) + "'");
    const std::string printed = out.substr(out.rfind('\n', out.size() - 2) + 1);
    EXPECT_EQ(printed, std::string(c.expected) + "\n");
    if (c.utf8) {
      EXPECT_TRUE(IsWellFormedUtf8(Unquoted(printed.substr(0, printed.size() - 1))));
    }
  }
}

// The trims follow the set the text is held in: a blank beside a mark is kept only where the
// octet is a mark in that set. E9 is a mark in MARC-8, so the blank after it is the mark's base;
// in Windows-1252 it is e with acute, a letter, and the blank after it goes as the one after "end"
// does. MARC::Record reads each 245 as written.
TEST_F(SubfieldCodeRuleTest, TheTrimsFollowTheSetTheTextIsHeldIn) {
  VELLUM_NEED_PERL_MODULE("MARC::Record", "libmarc-record-perl");
  const std::string path = Marc8Book("cafe.mrc", Marc("$acaf\xE9 $bend "));
  const struct {
    const char *in;
    const char *out;
    std::string text245;
  } cases[] = {
      {"L", "L", Marc("$acaf\xE9$bend")},
      {"L", "M",
       Marc("$acaf\xE2"
            "e$bend")},
      {"L", "U", Marc("$acafe\xCC\x81$bend")},
      {"M", "M", Marc("$acaf\xE9 $bend")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.in) + " held in " + c.out);
    const Outcome written = Convert({path}, "marc", c.out, c.in);
    ASSERT_EQ(written.status, 0) << written.err;
    const std::vector<std::string> read = PerlOverTexts(
        "use MARC::Record; my $r = MARC::Record->new_from_usmarc($octets); "
        "$_ = join('', map { \"\\x1F\" . $_->[0] . $_->[1] } $r->field('245')->subfields); "
        "$_ = encode('UTF-8', $_) if utf8::is_utf8($_);",
        {written.out});
    EXPECT_EQ(Shown(read[0]), Shown(c.text245));
  }
}

// The notes of codes say only what the output holds. An empty first subfield whose code is not
// ASCII is left out wherever its field is translated (as an empty $b is): no note then, and yaz
// reads no such subfield. Held as it was read, record text keeps it and the note says so.
TEST_F(SubfieldCodeRuleTest, NoNoteOfACodeTheOutputDoesNotHold) {
  VELLUM_NEED_PROGRAM("yaz-marcdump", "yaz");
  const std::string marc8 = Marc8Book("empty8.mrc", Marc("$\xC3$bmore$cx"));
  const std::string windows1252 = Marc8Book("emptyL.mrc", Marc("$\xA9$bmore$cx"));
  const std::string utf8 = Write(
      "emptyU.mrc", BuildRecordText(kUtf8BookLeader, {{"001", "1"},
                                                      {"008", Book008()},
                                                      {"245", "10" + Marc("$\xC2\xA9$bmore$cx")}}));
  const struct {
    const char *what;
    std::string path;
    const char *in;
    const char *out;
    const char *to;
    std::string warning; // after "warning: ", "" for none
    const char *yazSet;
  } cases[] = {
      {"UTF-8 into MARC-8", utf8, "U", "M", "marc", "", "MARC-8"},
      {"MARC-8 into UTF-8", marc8, "M", "U", "marc", "", "UTF-8"},
      {"Windows-1252 into UTF-8", windows1252, "L", "U", "marc", "", "UTF-8"},
      {"MARC-8 as MARCXML", marc8, "M", "M", "marcxml", "", nullptr},
      {"MARC-8 held as read", marc8, "M", "M", "marc",
       "field 245 holds a subfield code that is not ASCII, the octet C3, kept as it came",
       "MARC-8"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome written = Convert({c.path}, c.to, c.out, c.in);
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.err,
              c.warning.empty() ? "" : c.path + ": record 1: warning: " + c.warning + "\n");
    if (c.yazSet == nullptr) {
      EXPECT_EQ(CodesOf245InXml(written.out), (std::vector<std::string>{"b", "c"}));
      continue;
    }
    const std::string out = Write(std::string("out_") + c.in + c.out + ".mrc", written.out);
    int status = -1;
    const std::vector<std::string> codes =
        CodesOf245InXml(CommandOutput(std::string("yaz-marcdump -f ") + c.yazSet +
                                          " -t UTF-8 -i marc -o marcxml '" + out + "' 2>/dev/null",
                                      status));
    ASSERT_EQ(status, 0);
    EXPECT_EQ(codes.size(), c.warning.empty() ? 2U : 3U);
  }
}

// The displays show the codes 0-9 and a-z alone, and the descriptions no code: no form of them
// names a code that is not ASCII, since none writes it.
TEST_F(SubfieldCodeRuleTest, TheDisplaysAndDescriptionsNameNoCodeTheyDoNotWrite) {
  const std::string book = Marc8Book("book.mrc", Marc("$aTitle$\xC3more$cx"));
  const std::string authority =
      Write("authority.mrc",
            BuildRecordText("00000nz  a2200000n  4500", {{"001", "1"},
                                                         {"008", std::string(40, '|')},
                                                         {"100", "1 " + Marc("$aName$\xC3more")}}));
  const struct {
    const char *to;
    const std::string &path;
  } cases[] = {{"mods", book}, {"mads", authority}, {"dc", book}, {"text", book}, {"raw", book}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.to);
    const Outcome written = Convert({c.path}, c.to, "", "M");
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.err, "");
    EXPECT_EQ(written.out.find("\xC3"), std::string::npos);
  }
  // Record text writes it, and names it.
  const Outcome marc = Convert({book}, "marc", "", "M");
  EXPECT_EQ(marc.err, book + ": record 1: warning: field 245 holds a subfield code that is not "
                             "ASCII, the octet C3, kept as it came\n");
}

// Between MARC-8 and its variants a code goes through the variant table as the text beside it
// does, wherever the table gives one octet: for every such row, in every pair of sets, the code
// and the text's last character leave as the same octet, as MARC::Record reads them. Where the
// table gives an escape form (a superscript of "V" into MARC-8), the code keeps its octet and
// the note says so.
TEST_F(SubfieldCodeRuleTest, CodesBetweenTheVariantsGoThroughTheTablesOneOctetRows) {
  VELLUM_NEED_PERL_MODULE("MARC::Record", "libmarc-record-perl");
  const struct {
    const char *in;
    const char *out;
    std::string octets;  // each row's octet in `in`
    std::string written; // and in `out`
  } directions[] = {
      {"M", "O", "\xC1", "\xBE"},
      {"O", "M", "\xBE", "\xC1"},
      {"M", "V", "\xC0\xC1\xC2\xC3\xC4\xC5\xC6", "\x90\xA0\x92\x93\x94\x95\x96"},
      {"O", "V", "\xBE\xC0\xC2\xC3\xC4\xC5\xC6", "\xA0\x90\x92\x93\x94\x95\x96"},
      {"V", "M", "\x90\x92\x93\x94\x95\x96\xA0", "\xC0\xC2\xC3\xC4\xC5\xC6\xC1"},
      {"V", "O", "\x90\x92\x93\x94\x95\x96\xA0", "\xC0\xC2\xC3\xC4\xC5\xC6\xBE"},
  };
  for (const auto &d : directions) {
    for (std::size_t i = 0; i < d.octets.size(); ++i) {
      const std::string octet(1, d.octets[i]);
      SCOPED_TRACE(std::string(d.in) + " to " + d.out + ": " + Shown(octet));
      const std::string path =
          Marc8Book("row.mrc", Marc("$aTitle ") + octet + Marc("$") + octet + "more");
      const Outcome written = Convert({path}, "marc", d.out, d.in);
      ASSERT_EQ(written.status, 0) << written.err;
      const std::vector<std::string> read = PerlOverTexts(
          "use MARC::Record; my $r = MARC::Record->new_from_usmarc($octets); "
          "$_ = join('', map { \"\\x1F\" . $_->[0] . $_->[1] } $r->field('245')->subfields);",
          {written.out});
      const std::string to(1, d.written[i]);
      EXPECT_EQ(Shown(read[0]), Shown(Marc("$aTitle ") + to + Marc("$") + to + "more"));
    }
  }

  // A superscript of "V" is an escape form in MARC-8: the code keeps its octet, and says so.
  const std::string superscript = Marc8Book("sup.mrc", Marc("$aTitle \xC0$\xC0more"));
  const Outcome kept = Convert({superscript}, "marc", "M", "V");
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_NE(kept.out.find(Marc("$aTitle \x1Bp0\x1Bs$\xC0more")), std::string::npos);
  EXPECT_EQ(kept.err, superscript + ": record 1: warning: field 245 holds a subfield code that is "
                                    "not ASCII, the octet C0, kept as it came: the text beside it "
                                    "takes an escape sequence or a reference for its character, "
                                    "which no code can be\n");

  // MARC-8 held in "V" writes C3 as 93, which MARCXML reads as the copyright sign, as the text.
  const std::string copyright = Marc8Book("c3.mrc", Marc("$aTitle \xC3$\xC3more"));
  const Outcome xml = Convert({copyright}, "marcxml", "V", "M");
  ASSERT_EQ(xml.status, 0) << xml.err;
  EXPECT_EQ(CodesOf245InXml(xml.out), (std::vector<std::string>{"a", Utf8Of(0xA9)}));
  EXPECT_NE(xml.out.find("Title " + Utf8Of(0xA9)), std::string::npos);
}

// The corpus's MARC-8 codes C3 through "V" into UTF-8 are the copyright sign, never the
// superscript three that the octet would be read as in "V".
TEST_F(SubfieldCodeRuleTest, CorpusCodesThroughVariantVKeepTheirCharacter) {
  for (const char *file :
       {"openlibrary/new_poganucpeoplethe00stowuoft_meta.mrc",
        "openlibrary/poganucpeoplethe00stowuoft_meta.mrc", "pymarc/bad_subfield_code.dat"}) {
    SCOPED_TRACE(file);
    const Outcome held =
        Convert({std::string(VELLUM_CORPUS_DIR) + "/records/" + file}, "marc", "V", "M");
    ASSERT_EQ(held.status, 0) << held.err;
    const Outcome utf8 = Convert({Write("held.mrc", held.out)}, "marcxml", "U", "V");
    ASSERT_EQ(utf8.status, 0) << utf8.err;
    EXPECT_NE(utf8.out.find("code=\"" + Utf8Of(0xA9) + "\""), std::string::npos);
    EXPECT_EQ(utf8.out.find("code=\"" + Utf8Of(0xB3) + "\""), std::string::npos);
  }
}

} // namespace
} // namespace vellum::cli
