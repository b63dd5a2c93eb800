// The members of Utf8Vellumcrafter that do more than pass the caller's arguments to the record
// object: fixed arguments, codes mapped with a fallback, Variant results, conversions of the
// caller's Variants, by-reference arguments that never come back, the file members and the
// message box. Each case is called early bound (the C++ member) and late bound (Invoke by name),
// and compared with the record object (or the file reader) called as the member should call it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "automation/utf8_marc_file.h"
#include "platform/message_box.h"
#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "vellumcrafter/dispatch.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum {
namespace {

using test_support::BuildRecordText;
using test_support::kBookLeader;
using test_support::Marc;
using R = Utf8MarcRecordClass;
using Public = Utf8Vellumcrafter;
using Args = std::vector<Variant>;

// A MARC-8 book record: "u" with an umlaut in the title, an alif in the 260, indicators to change.
const std::string kRecord = BuildRecordText(
    kBookLeader, {{"001", "vc0000001"},
                  {"020", Marc("  $a9780306406157")},
                  {"100", Marc("1 $aWhitcombe, Ada,$d1901-1978.")},
                  {"245", Marc("14$aThe vellum b\xE8uch :$bcrafting records /$cAda.")},
                  {"260", Marc("  $aRiga :$bQ\xAE"
                               "ar,$c2026.")},
                  {"650", Marc(" 0$aBookbinding$vHandbooks, manuals, etc.")}});

// Another record text, in UTF-8, to characterize instead of the one held.
const std::string kUtf8Record =
    BuildRecordText(test_support::kUtf8BookLeader,
                    {{"001", "vc0000002"}, {"245", Marc("10$aCaf\xC3\xA9 \xE2\x80\x94 notes.")}});

// A step done alike on the public class and on the record object (the names are the same).
struct Step {
  // Both functions stand for the same action. Either may be empty, and callers must test for that
  // first, because calling an empty std::function throws std::bad_function_call.
  std::function<Variant(Public &)> onPublic;
  std::function<Variant(R &)> onRecord;
};
// Copies one callable into both slots. It has to be a generic lambda, since it is compiled once
// for the public class and once for the record object.
template <class F> Step Alike(F f) { return {f, f}; }

// Makes the 245 field current. As the default preparation of a Departure it gives the field
// members something to work on; Prepare drops its result.
const Step kCurrent245 = Alike([](auto &o) { return Variant(o.FldFindFirst("245", "")); });
const Step kFieldTag = Alike([](auto &o) { return Variant(o.FldTag()); });
const Step kFieldIndicators = Alike([](auto &o) { return Variant(o.FldInd()); });

// The early-bound call of a member with the arguments of a case; in/out values are copied back.
using EarlyCall = std::function<Variant(Public &, Args &)>;

// The early-bound calls of the members that convert the caller's Variant themselves.
Variant CallSetUpTranslation(Public &o, Args &a) {
  // The Variant is handed over as it is, so the conversion under test happens inside the member
  // and not in this helper.
  o.SetUpTranslation(a.at(0));
  return Variant();
}
Variant CallFldInd1Let(Public &o, Args &a) {
  // With an argument FldInd1 writes the indicator; without one it reads it. The Variant goes in
  // unconverted, so a number, text, Empty or Null reaches the member itself.
  o.FldInd1(a.at(0));
  return Variant();
}
Variant CallFldInd2Let(Public &o, Args &a) {
  o.FldInd2(a.at(0));
  return Variant();
}
// The record object called as the member should call it; sets the caller's values afterwards.
using RecordCall = std::function<Variant(R &, Args &)>;

// One row of a comparison: the same call described for late binding (member, kind, args), for
// early binding (early) and for the record object (expected). The three runs start from equal
// state, so a difference in outcome comes from the call.
struct Departure {
  const char *what;
  const char *member;
  InvokeKind kind;
  Args args; // late bound; early bound through `early`
  EarlyCall early;
  // Most often ignores the arguments it is given and uses literal values, so that it does not
  // repeat the conversion being tested.
  RecordCall expected;
  // Left null when there is no second behaviour to set against the expected one; CheckDepartures
  // then skips the comparison.
  RecordCall plain = nullptr; // plain forwarding, which the case must tell apart (when given)
  Step prepare = kCurrent245; // after the record is loaded
  // Needed for members whose effect is on state, such as a move to another field. When empty, the
  // observed value stays Empty in the three runs and cannot make them differ.
  Step observe = {};          // what the caller sees of the state afterwards
};

// Holds what a caller can notice: the returned value, the state looked at afterwards, and the
// argument list after the call. Keeping the arguments in the comparison exposes a value written
// back that should have stayed as it was.
struct Outcome {
  Variant result;
  Variant observed;
  Args values;
  bool operator==(const Outcome &) const = default;
};

// Puts the type before a number, so a failure message tells Integer 5 from Long 5, which would
// otherwise print alike.
std::string Shown(const Variant &v) {
  switch (v.Type()) {
  case VarType::Empty:
    return "Empty";
  case VarType::Null:
    return "Null";
  case VarType::Boolean:
    return v.AsBooleanValue() ? "True" : "False";
  case VarType::Integer:
    return "Integer " + std::to_string(v.AsIntegerValue());
  case VarType::Long:
    return "Long " + std::to_string(v.AsLongValue());
  case VarType::Double:
    return "Double " + std::to_string(v.AsDoubleValue());
  case VarType::String:
    return "\"" + v.AsStringValue() + "\"";
  }
  // Reached only for a type value that the switch does not list; it also gives the function a
  // return on that path.
  return "?";
}

// GoogleTest finds this operator through the namespace of Outcome and uses it when a comparison
// fails, in place of a dump of raw bytes.
std::ostream &operator<<(std::ostream &out, const Outcome &o) {
  out << "result " << Shown(o.result) << ", observed " << Shown(o.observed) << ", values (";
  for (const Variant &v : o.values)
    out << Shown(v) << " ";
  return out << ")";
}

// Brings either kind of object to the starting state of a case. The record is loaded before the
// step runs, because steps such as kCurrent245 search it.
template <class Object> void Prepare(Object &o, const Step &prepare) {
  o.MarcRecordIn(kRecord);
  // The choice has to be made at compile time: onRecord does not accept the public class, nor
  // onPublic the record object, so the branch not taken must not be compiled.
  if constexpr (std::is_same_v<Object, R>) {
    if (prepare.onRecord)
      prepare.onRecord(o);
  } else {
    if (prepare.onPublic)
      prepare.onPublic(o);
  }
}

// Produces the reference outcome on a record object of its own, so the expected and plain calls of
// one case cannot affect each other. The values start as a copy of the case's arguments, and a
// call that changes them is modelling what the caller gets back.
Outcome OnRecord(const Departure &c, const RecordCall &call) {
  R record;
  Prepare(record, c.prepare);
  Outcome out{{}, {}, c.args};
  out.result = call(record, out.values);
  // Observed after the call, in the same order as in EarlyBound and LateBound; a state read before
  // it would hide the effect.
  if (c.observe.onRecord)
    out.observed = c.observe.onRecord(record);
  return out;
}

// Runs the C++ member directly. The case is const and its arguments are copied, so the late-bound
// run afterwards begins with the original values.
Outcome EarlyBound(const Departure &c) {
  Public o;
  Prepare(o, c.prepare);
  Outcome out{{}, {}, c.args};
  out.result = c.early(o, out.values);
  if (c.observe.onPublic)
    out.observed = c.observe.onPublic(o);
  return out;
}

Outcome LateBound(const Departure &c) {
  Public o;
  Prepare(o, c.prepare);
  Outcome out{{}, {}, c.args};
  // Invoke works on out.values itself, so whatever it writes back to the caller's arguments
  // becomes part of the compared outcome.
  out.result = Invoke(o, c.member, c.kind, out.values);
  if (c.observe.onPublic)
    out.observed = c.observe.onPublic(o);
  return out;
}

// Works out the wanted outcome on the record object, checks that the case can detect a mistake,
// and then holds both ways of calling to that one outcome. The comparisons are non-fatal, so a
// failing case does not stop those after it.
void CheckDepartures(const std::vector<Departure> &cases) {
  for (const Departure &c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome want = OnRecord(c, c.expected);
    // If plain forwarding gave the same outcome, a member that ignored its special rule would
    // still pass. This guards the test data and not the member.
    if (c.plain) {
      EXPECT_NE(OnRecord(c, c.plain), want) << "the case does not tell the departure apart";
    }
    EXPECT_EQ(EarlyBound(c), want) << "early bound";
    EXPECT_EQ(LateBound(c), want) << "late bound";
  }
}

// Narrows to the Integer that the member takes, so a case may supply a Long, such as Long{0}, and
// still be called early bound. at() throws std::out_of_range if the case lists too few arguments.
Integer Int(const Args &a, std::size_t i) { return a.at(i).ToInteger(); }
std::string Str(const Args &a, std::size_t i) { return a.at(i).ToString(); }

// Covers members that take fewer arguments than the record object's function and fill in the rest
// themselves. The plain calls pass the opposite flag, so a case fails if the wrong constant is
// filled in.
TEST(ForwardingDepartures, FixedArgumentsAddedToTheCallers) {
  const EarlyCall replace = [](Public &o, Args &a) {
    return Variant(o.ReplaceCharacters(Str(a, 0), Str(a, 1), Str(a, 2)));
  };
  const EarlyCall upperFirst = [](Public &o, Args &a) {
    return Variant(o.UCaseFirstWord(Str(a, 0)));
  };
  const EarlyCall dump = [](Public &o, Args &a) {
    o.DumpArray(Str(a, 0));
    return Variant();
  };
  // Takes the place of the default preparation, so the output set is changed to "U" and no search
  // for the 245 is made.
  const Step utf8Mode = Alike([](auto &o) {
    o.CharacterSetOut("U");
    return Variant();
  });
  // A deleted field on each side of the current one, and at both ends.
  const Step deleted = Alike([](auto &o) {
    // Of 001, 020, 100, 245, 260 and 650 only 020 and 245 stay undeleted. From 245, skipping makes
    // the first field 020 instead of 001, the previous one 020 instead of 100, and the last one
    // 245 instead of 650.
    for (const char *tag : {"001", "100", "260", "650"}) {
      o.FldFindFirst(tag, "");
      o.FldDelete();
    }
    return Variant(o.FldFindFirst("245", ""));
  });
  // The move forward needs its own setup, because after the other one no undeleted field follows
  // 245. Here 100 is deleted and 020 is current, so skipping lands on 245.
  const Step deleted020 = Alike([](auto &o) {
    o.FldFindFirst("100", "");
    o.FldDelete();
    return Variant(o.FldFindFirst("020", ""));
  });
  // The move cases observe the tag of the current field, since the returned value alone would not
  // show where the move ended. The ReplaceCharacters text has a double hyphen and a double blank,
  // so closing up runs would change the result.
  CheckDepartures({
      {"ReplaceCharacters keeps runs of blanks", "ReplaceCharacters", InvokeKind::Call,
       Args{Variant("a--b  c"), Variant("-"), Variant(" ")}, replace,
       [](R &r, Args &) { return Variant(r.ReplaceCharacters("a--b  c", "-", " ", false)); },
       [](R &r, Args &) { return Variant(r.ReplaceCharacters("a--b  c", "-", " ", true)); }},
      {"UCaseFirstWord leaves the letter after a hyphen", "UCaseFirstWord", InvokeKind::Call,
       Args{Variant("jean-paul sartre")}, upperFirst,
       [](R &r, Args &) { return Variant(r.UCaseFirstWord("jean-paul sartre", false)); },
       [](R &r, Args &) { return Variant(r.UCaseFirstWord("jean-paul sartre", true)); }, utf8Mode},
      {"FldMoveFirst skips a deleted first field", "FldMoveFirst", InvokeKind::Call, Args{},
       [](Public &o, Args &) { return Variant(o.FldMoveFirst()); },
       [](R &r, Args &) { return Variant(r.FldMoveFirst(true)); },
       [](R &r, Args &) { return Variant(r.FldMoveFirst(false)); }, deleted, kFieldTag},
      {"FldMoveNext skips a deleted field", "FldMoveNext", InvokeKind::Call, Args{},
       [](Public &o, Args &) { return Variant(o.FldMoveNext()); },
       [](R &r, Args &) { return Variant(r.FldMoveNext(true)); },
       [](R &r, Args &) { return Variant(r.FldMoveNext(false)); }, deleted020, kFieldTag},
      {"FldMovePrev skips a deleted field", "FldMovePrev", InvokeKind::Call, Args{},
       [](Public &o, Args &) { return Variant(o.FldMovePrev()); },
       [](R &r, Args &) { return Variant(r.FldMovePrev(true)); },
       [](R &r, Args &) { return Variant(r.FldMovePrev(false)); }, deleted, kFieldTag},
      {"FldMoveLast skips a deleted last field", "FldMoveLast", InvokeKind::Call, Args{},
       [](Public &o, Args &) { return Variant(o.FldMoveLast()); },
       [](R &r, Args &) { return Variant(r.FldMoveLast(true)); },
       [](R &r, Args &) { return Variant(r.FldMoveLast(false)); }, deleted, kFieldTag},
      {"DumpArray leaves the caller's tag list", "DumpArray", InvokeKind::Call, Args{Long{245}},
       dump,
       [](R &r, Args &) {
         // The record object gets a separate string, so whatever it does to the tag list stays out
         // of the expected values. Those remain Long 245; text written back by the member would
         // turn the argument into a String and fail the comparison.
         std::string copy = "245";
         r.DumpArray(copy, true);
         return Variant();
       },
       nullptr, kCurrent245, Alike([](auto &o) { return Variant(o.MarcRecordOut()); })},
  });
}

// A code the member does not accept falls back to 1, while an omitted code means 0. These are two
// different rules, so the omitted cases use code 1 as the plain call to prove that the fallback
// was not taken.
TEST(ForwardingDepartures, DisplayCodesMappedWithAFallback) {
  const EarlyCall text = [](Public &o, Args &a) {
    // An empty argument list selects the call without a code, so the C++ default is tested beside
    // the late-bound omission.
    return Variant(a.empty() ? o.TextFormatted() : o.TextFormatted(Int(a, 0)));
  };
  const EarlyCall field = [](Public &o, Args &a) {
    return Variant(a.empty() ? o.FldTextFormatted() : o.FldTextFormatted(Int(a, 0)));
  };
  const auto textOf = [](Integer code) {
    // The code is captured by value because the inner function is stored in the case and runs
    // after textOf has returned. The other four arguments are the constants the member is expected
    // to add.
    return [code](R &r, Args &) { return Variant(r.TextFormatted(code, 2, "", true, 10)); };
  };
  const auto fieldOf = [](Integer code) {
    return [code](R &r, Args &) {
      return Variant(
          r.FldTextFormatted(code, false, 10, "0123456789abcdefghijklmnopqrstuvwxyz", ""));
    };
  };
  const InvokeKind get = InvokeKind::Call;
  // For example, 5 is outside the accepted codes, so the member must match textOf(1), and the
  // guard also requires textOf(5) to look different. Codes 0 and 3 pass through unchanged.
  CheckDepartures({
      {"TextFormatted 3", "TextFormatted", get, Args{Integer{3}}, text, textOf(3)},
      {"TextFormatted 0", "TextFormatted", get, Args{Long{0}}, text, textOf(0), textOf(1)},
      {"TextFormatted -1 shows code 1", "TextFormatted", get, Args{Integer{-1}}, text, textOf(1),
       textOf(-1)},
      {"TextFormatted 5 shows code 1", "TextFormatted", get, Args{Long{5}}, text, textOf(1),
       textOf(5)},
      {"TextFormatted 9 shows code 1", "TextFormatted", get, Args{Integer{9}}, text, textOf(1)},
      {"TextFormatted omitted shows code 0", "TextFormatted", get, Args{}, text, textOf(0),
       textOf(1)},
      {"FldTextFormatted 2", "FldTextFormatted", get, Args{Integer{2}}, field, fieldOf(2)},
      {"FldTextFormatted 7 shows code 1", "FldTextFormatted", get, Args{Integer{7}}, field,
       fieldOf(1), fieldOf(7)},
      {"FldTextFormatted omitted shows code 0", "FldTextFormatted", get, Args{}, field, fieldOf(0),
       fieldOf(1)},
  });
}

// The literal below is split after \xAE because a hex escape takes in as many hex digits as
// follow, and would swallow the "a" of "ar".
TEST(ForwardingDepartures, FlavourAndFormCodesMappedWithAFallback) {
  // An alif, and an umlaut that no Windows-1252 letter joins: the flavour's replacement shows.
  const std::string alif = "Q\xAE"
                           "ar \xE8q";
  // With a single argument the member is called without a flavour, which exercises its default.
  const EarlyCall msoft = [](Public &o, Args &a) {
    return Variant(a.size() < 2 ? o.Marc2MsoftAscii(Str(a, 0))
                                : o.Marc2MsoftAscii(Str(a, 0), Int(a, 1)));
  };
  // Holds its own copies of the text and the flavour, so the stored call does not depend on the
  // local variables around it.
  const auto flavour = [alif](Long f) {
    return [alif, f](R &r, Args &) { return Variant(r.Marc2MsoftAscii(alif, f)); };
  };
  const EarlyCall xml = [](Public &o, Args &a) { return Variant(o.XMLRecordOut(Int(a, 0))); };
  const auto form = [](Long f) { return [f](R &r, Args &) { return Variant(r.XMLRecordOut(f)); }; };
  const InvokeKind call = InvokeKind::Call;
  // The two members have different fallbacks. Marc2MsoftAscii keeps 1 and 2 and turns 0 or 9 into
  // 1; XMLRecordOut keeps 0, 1 and 2 and turns 3, 4, 5 or -1 into 0. The plain calls for the
  // latter four show that the record object itself would answer them differently.
  CheckDepartures({
      {"Marc2MsoftAscii 2", "Marc2MsoftAscii", call, Args{Variant(alif), Integer{2}}, msoft,
       flavour(2), flavour(1)},
      {"Marc2MsoftAscii 1", "Marc2MsoftAscii", call, Args{Variant(alif), Integer{1}}, msoft,
       flavour(1), flavour(2)},
      {"Marc2MsoftAscii 0 is flavour 1", "Marc2MsoftAscii", call, Args{Variant(alif), Long{0}},
       msoft, flavour(1)},
      {"Marc2MsoftAscii 9 is flavour 1", "Marc2MsoftAscii", call, Args{Variant(alif), Integer{9}},
       msoft, flavour(1), flavour(9)},
      {"Marc2MsoftAscii omitted is flavour 1", "Marc2MsoftAscii", call, Args{Variant(alif)}, msoft,
       flavour(1), flavour(2)},
      {"XMLRecordOut 0", "XMLRecordOut", call, Args{Integer{0}}, xml, form(0), form(1)},
      {"XMLRecordOut 1", "XMLRecordOut", call, Args{Integer{1}}, xml, form(1), form(0)},
      {"XMLRecordOut 2", "XMLRecordOut", call, Args{Long{2}}, xml, form(2), form(0)},
      {"XMLRecordOut 3 is MARCXML", "XMLRecordOut", call, Args{Integer{3}}, xml, form(0), form(3)},
      {"XMLRecordOut 4 is MARCXML", "XMLRecordOut", call, Args{Long{4}}, xml, form(0), form(4)},
      {"XMLRecordOut 5 is MARCXML", "XMLRecordOut", call, Args{Integer{5}}, xml, form(0), form(5)},
      {"XMLRecordOut -1 is MARCXML", "XMLRecordOut", call, Args{Integer{-1}}, xml, form(0),
       form(-1)},
  });
}

// These members return a Variant where the record object returns a typed value. The early calls
// hand that Variant on without wrapping it again, so its own type is compared with the type of the
// wrapped record result.
TEST(ForwardingDepartures, VariantResultsHoldTheOperationsType) {
  const InvokeKind get = InvokeKind::Call;
  // Selects output set "U" before the record is read back, and replaces the default search for the
  // 245; the other cases keep that default, so their field calls work on the 245.
  const Step translated = Alike([](auto &o) {
    o.CharacterSetOut("U");
    return Variant();
  });
  CheckDepartures({
      {"MarcRecordTranslated", "MarcRecordTranslated", get, Args{},
       [](Public &o, Args &) { return o.MarcRecordTranslated(); },
       [](R &r, Args &) { return Variant(r.MarcRecordTranslated()); }, nullptr, translated},
      {"FldNormNACO", "FldNormNACO", get, Args{}, [](Public &o, Args &) { return o.FldNormNACO(); },
       [](R &r, Args &) { return Variant(r.FldNormNACO()); }},
      {"ListSubfieldsForNormalization", "ListSubfieldsForNormalization", get,
       Args{Variant("B"), Variant("650")},
       [](Public &o, Args &a) { return o.ListSubfieldsForNormalization(Str(a, 0), Str(a, 1)); },
       [](R &r, Args &) { return Variant(r.ListSubfieldsForNormalization("B", "650")); }},
      {"MarcUmlaut", "MarcUmlaut", get, Args{}, [](Public &o, Args &) { return o.MarcUmlaut(); },
       [](R &r, Args &) { return Variant(r.MarcUmlaut()); }},
      {"FldInd1", "FldInd1", get, Args{}, [](Public &o, Args &) { return o.FldInd1(); },
       [](R &r, Args &) { return Variant(r.FldInd1()); }},
      {"FldInd2", "FldInd2", get, Args{}, [](Public &o, Args &) { return o.FldInd2(); },
       [](R &r, Args &) { return Variant(r.FldInd2()); }},
  });
}

TEST(ForwardingDepartures, CallersVariantsConvertedBeforeTheCall) {
  // Only the start position stays a Variant, because SafeStuff converts that one itself. The
  // remaining arguments are converted here, as a C++ caller would do.
  const EarlyCall stuff = [](Public &o, Args &a) {
    return Variant(o.SafeStuff(Str(a, 0), a.at(1), Int(a, 2), Str(a, 3)));
  };
  const auto stuffAt = [](Long at) {
    return [at](R &r, Args &) { return Variant(r.SafeStuff("abcdef", at, 1, "X")); };
  };
  // Keeps the text, the length and the inserted piece fixed, so the start position is the only
  // thing that differs between the SafeStuff cases.
  const auto stuffArgs = [](Variant start) {
    return Args{Variant("abcdef"), std::move(start), Integer{1}, Variant("X")};
  };
  // The direction set up shows in the translation of a piece: 0xA0 is the script small l of
  // the "V" set.
  const Step piece = Alike([](auto &o) {
    // The call rewrites text in place, and the rewritten text is the observation. SetUpTranslation
    // returns nothing, so its effect can be seen only through a later translation; the changed
    // flag is not needed here.
    std::string text = "l\xA0";
    bool changed = false;
    o.Translate880FieldTranslateThePiece(text, changed);
    return Variant(text);
  });
  const auto direction = [](Long d) {
    return [d](R &r, Args &) {
      r.SetUpTranslation(d);
      return Variant();
    };
  };
  // Keeping only the pointer works because the callers pass string literals, which live as long as
  // the program.
  const auto firstIndicator = [](const char *text) {
    return [text](R &r, Args &) {
      r.FldInd1(text);
      return Variant();
    };
  };
  const InvokeKind call = InvokeKind::Call;
  const InvokeKind put = InvokeKind::Put;
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. The plain call at 3 catches
  // the other habits, since rounding halves up would turn 2.5 into 3 and cutting off the fraction
  // would turn 3.5 into 3. Empty counts as 0 for the position but as empty text for an indicator.
  CheckDepartures({
      {"SafeStuff at Long 3", "SafeStuff", call, stuffArgs(Long{3}), stuff, stuffAt(3)},
      {"SafeStuff at \"3\"", "SafeStuff", call, stuffArgs(Variant("3")), stuff, stuffAt(3)},
      {"SafeStuff at 3.0", "SafeStuff", call, stuffArgs(3.0), stuff, stuffAt(3)},
      {"SafeStuff at 2.5 is at 2", "SafeStuff", call, stuffArgs(2.5), stuff, stuffAt(2),
       stuffAt(3)},
      {"SafeStuff at 3.5 is at 4", "SafeStuff", call, stuffArgs(3.5), stuff, stuffAt(4),
       stuffAt(3)},
      {"SafeStuff at Empty is at 0", "SafeStuff", call, stuffArgs(Variant()), stuff, stuffAt(0)},
      {"SetUpTranslation \"4\" sets up V to M", "SetUpTranslation", call, Args{Variant("4")},
       CallSetUpTranslation, direction(4), direction(5), kCurrent245, piece},
      {"SetUpTranslation 4.4 sets up V to M", "SetUpTranslation", call, Args{4.4},
       CallSetUpTranslation, direction(4), direction(5), kCurrent245, piece},
      {"FldInd1 from the number 5", "FldInd1", put, Args{Long{5}}, CallFldInd1Let,
       firstIndicator("5"), nullptr, kCurrent245, kFieldIndicators},
      {"FldInd1 from the Integer 7", "FldInd1", put, Args{Integer{7}}, CallFldInd1Let,
       firstIndicator("7"), nullptr, kCurrent245, kFieldIndicators},
      {"FldInd1 from text", "FldInd1", put, Args{Variant("2")}, CallFldInd1Let, firstIndicator("2"),
       nullptr, kCurrent245, kFieldIndicators},
      {"FldInd1 from Empty", "FldInd1", put, Args{Variant()}, CallFldInd1Let, firstIndicator(""),
       nullptr, kCurrent245, kFieldIndicators},
      {"FldInd2 from the number 3", "FldInd2", put, Args{Long{3}}, CallFldInd2Let,
       [](R &r, Args &) {
         r.FldInd2("3");
         return Variant();
       },
       nullptr, kCurrent245, kFieldIndicators},
  });
}

TEST(ForwardingDepartures, ValuesPassedAsCopiesAndOwnResults) {
  const EarlyCall translate = [](Public &o, Args &a) {
    // The in/out arguments need named variables of the right C++ types. Text, changed and error
    // are copied back to positions 3 to 5 afterwards, as late binding does; code0 is not, so
    // position 0 keeps the caller's value.
    std::string code0 = Str(a, 0);
    std::string text = Str(a, 3);
    bool changed = a.at(4).ToBoolean();
    bool error = a.at(5).ToBoolean();
    o.TranslateMarc2Utf8Text(code0, Str(a, 1), Str(a, 2), text, changed, error);
    a.at(3) = Variant(text);
    a.at(4) = Variant(changed);
    a.at(5) = Variant(error);
    return Variant();
  };
  const EarlyCall characterize = [](Public &o, Args &a) {
    return Variant(a.empty() ? o.CharacterizeCharacterSet()
                             : o.CharacterizeCharacterSet(Str(a, 0)));
  };
  // Copies the text into the stored call, which runs later, when a temporary passed in here would
  // be gone.
  const auto characterizeOf = [](const std::string &text) {
    return [text](R &r, Args &) { return Variant(r.CharacterizeCharacterSet(text)); };
  };
  const InvokeKind call = InvokeKind::Call;
  CheckDepartures({
      {"TranslateMarc2Utf8Text", "TranslateMarc2Utf8Text", call,
       Args{Variant("B"), Variant("E"), Variant("245"), Variant("b\xE8uch"), false, false},
       translate,
       [](R &r, Args &a) {
         // Works on local variables and then rebuilds the full argument list, with the first three
         // values as given and the last three as the record object left them. Comparing the list
         // checks both what must come back and what must not.
         std::string text = "b\xE8uch";
         bool changed = false;
         bool error = false;
         r.TranslateMarc2Utf8Text("B", "E", "245", text, changed, error);
         a = {Variant("B"), Variant("E"), Variant("245"), Variant(text), changed, error};
         return Variant();
       }},
      {"CharIsLower", "CharIsLower", call, Args{Variant("a")},
       [](Public &o, Args &a) { return Variant(o.CharIsLower(Str(a, 0))); },
       [](R &r, Args &) { return Variant(r.CharIsLower("a")); }},
      {"AddQuotes", "AddQuotes", call, Args{Variant("abc")},
       [](Public &o, Args &a) { return Variant(o.AddQuotes(Str(a, 0))); },
       [](R &r, Args &) { return Variant(r.AddQuotes("abc")); }},
      {"CharacterizeCharacterSet of a text", "CharacterizeCharacterSet", call,
       Args{Variant(kUtf8Record)}, characterize, characterizeOf(kUtf8Record), characterizeOf("")},
      {"CharacterizeCharacterSet of \"\"", "CharacterizeCharacterSet", call, Args{Variant("")},
       characterize, characterizeOf("")},
      {"CharacterizeCharacterSet omitted", "CharacterizeCharacterSet", call, Args{}, characterize,
       characterizeOf(""), characterizeOf(kUtf8Record)},
  });
  // The cases above show only that the public class and the record object agree. This line fixes
  // the actual answer: the three letters with a quotation mark on either side.
  Public o;
  EXPECT_EQ(o.AddQuotes("abc"), "\"abc\"");
}

// Describes a call that must fail while its argument is being converted. The source of the error
// is not a field, because it is the same for the whole table and is checked in the shared code.
struct ConversionError {
  const char *what;
  const char *member;
  InvokeKind kind;
  Args args;
  EarlyCall early;
  Long number;
  const char *description;
};

// The conversion comes first, so a bad value must stop the call before the record is touched. Such
// errors carry the source "Vellumcrafter", whereas a value refused by the record object is
// reported as coming from "MarcClass".
TEST(ForwardingDepartures, ConversionErrorsComeBeforeTheCallAndChangeNothing) {
  const EarlyCall stuff = [](Public &o, Args &a) {
    return Variant(o.SafeStuff(Str(a, 0), a.at(1), Int(a, 2), Str(a, 3)));
  };
  const auto stuffArgs = [](Variant start) {
    return Args{Variant("abcdef"), std::move(start), Integer{1}, Variant("X")};
  };
  // Text that is no number gives 13, and so does "", although Empty converts to 0. Null gives 94.
  // The position 3e10 gives 6, since it lies far above 2147483647, the largest Long.
  const ConversionError cases[] = {
      {"SafeStuff at abc", "SafeStuff", InvokeKind::Call, stuffArgs(Variant("abc")), stuff, 13,
       "Type mismatch"},
      {"SafeStuff at \"\"", "SafeStuff", InvokeKind::Call, stuffArgs(Variant("")), stuff, 13,
       "Type mismatch"},
      {"SafeStuff at Null", "SafeStuff", InvokeKind::Call, stuffArgs(Variant(Null{})), stuff, 94,
       "Invalid use of Null"},
      {"SafeStuff past the Long range", "SafeStuff", InvokeKind::Call, stuffArgs(3e10), stuff, 6,
       "Overflow"},
      {"SetUpTranslation of text", "SetUpTranslation", InvokeKind::Call, Args{Variant("V to M")},
       CallSetUpTranslation, 13, "Type mismatch"},
      {"SetUpTranslation of Null", "SetUpTranslation", InvokeKind::Call, Args{Variant(Null{})},
       CallSetUpTranslation, 94, "Invalid use of Null"},
      {"FldInd1 from Null", "FldInd1", InvokeKind::Put, Args{Variant(Null{})}, CallFldInd1Let, 94,
       "Invalid use of Null"},
      {"FldInd2 from Null", "FldInd2", InvokeKind::Put, Args{Variant(Null{})}, CallFldInd2Let, 94,
       "Invalid use of Null"},
  };
  // Runs the same checks for both ways of calling; run makes the call, and what surrounds it stays
  // identical. A new object is loaded each time, so an earlier failure leaves no traces.
  const auto check = [](const ConversionError &c,
                        const std::function<void(Public &, Args &)> &run) {
    Public o;
    o.MarcRecordIn(kRecord);
    o.FldFindFirst("245");
    // Taken after the search for the 245, so the comparison at the end covers only what the
    // failing call may have changed.
    const std::string before = o.MarcRecordOut();
    Args args = c.args;
    try {
      run(o, args);
      // Records the failure and goes on, where FAIL would return at once; the checks on arguments
      // and record after the try block therefore still run.
      ADD_FAILURE() << "no error";
    } catch (const AutomationError &e) {
      EXPECT_EQ(e.Number(), c.number);
      EXPECT_EQ(e.Source(), "Vellumcrafter");
      EXPECT_EQ(e.Description(), c.description);
    }
    // Neither a partial conversion nor a value written back may show in the caller's list.
    EXPECT_EQ(args, c.args);
    EXPECT_EQ(o.MarcRecordOut(), before);
    EXPECT_EQ(o.FldTag(), "245") << "the instance works on after the error";
  };
  for (const ConversionError &c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The trace lasts until the end of its block. Without the separate blocks, "early bound"
      // would also be attached to failures of the late-bound run.
      SCOPED_TRACE("early bound");
      check(c, [&c](Public &o, Args &a) { c.early(o, a); });
    }
    {
      SCOPED_TRACE("late bound");
      check(c, [&c](Public &o, Args &a) { Invoke(o, c.member, c.kind, a); });
    }
  }
}

// Here the value converts without trouble and it is the record object that refuses it, so its
// number, source and description must arrive unchanged. Afterwards the output set is still the
// former one, the record can be searched, and a valid set is accepted.
TEST(ForwardingDepartures, RefusedOutputSetPassesOnTheRecordsErrorEarlyBound) {
  Public o;
  o.MarcRecordIn(kRecord);
  const std::string before = o.CharacterSetOut();
  try {
    o.CharacterSetOut("Q");
    FAIL() << "no error";
  } catch (const AutomationError &e) {
    EXPECT_EQ(e.Number(), 380);
    EXPECT_EQ(e.Source(), "MarcClass");
    EXPECT_EQ(e.Description(), "Invalid value for CharacterSetOut property: Q");
  }
  EXPECT_EQ(o.CharacterSetOut(), before);
  EXPECT_TRUE(o.FldFindFirst("245"));
  o.CharacterSetOut("U");
  EXPECT_EQ(o.CharacterSetOut(), "U");
}

// The file reader and the record object are created separately. Asking FileEnd creates only the
// reader, which answers True with no file open; asking MarcRecordFormat then creates the record
// object.
TEST(ForwardingDepartures, AFreshInstanceCreatesEachObjectOnFirstUse) {
  Public o;
  EXPECT_FALSE(o.HasFileReader());
  EXPECT_TRUE(o.FileEnd());
  EXPECT_TRUE(o.HasFileReader());
  EXPECT_FALSE(o.HasRecordObject());
  EXPECT_EQ(o.MarcRecordFormat(), "B");
  EXPECT_TRUE(o.HasRecordObject());
}

// ---- The file members ----

const std::string kSampleFile = std::string(VELLUM_TEST_DATA_DIR) + "/sample.mrc";

// What a caller sees of the reader: end of file, records returned, file name.
Variant ReaderState(bool end, Long index, const std::string &name) {
  // Folds three values into one String, so that a single comparison covers them. For example,
  // false, 1 and "a.mrc" give "more 1 a.mrc".
  return Variant((end ? "end " : "more ") + std::to_string(index) + " " + name);
}
// The two overloads build the same text from the public class and from the reader, which makes
// their states directly comparable. Reading the state of a new public object creates its file
// reader but must not create the record object.
Variant StateOf(Public &o) { return ReaderState(o.FileEnd(), o.FileRecordIndex(), o.FileName()); }
Variant StateOf(Utf8MarcFileClass &f) {
  return ReaderState(f.EndOfFile(), f.RecordIndex(), f.MarcFileName());
}

// The counterpart of Departure for the file members, with the file reader as the reference in
// place of the record object. There is no plain call here, so these cases check agreement only.
struct FileDeparture {
  const char *what;
  const char *member;
  InvokeKind kind;
  Args args;
  EarlyCall early;
  std::function<Variant(Utf8MarcFileClass &)> expected;
  // Set to false for the cases that open the file themselves and for the one that asks about the
  // end before anything is open.
  bool opened = true; // the sample file open and one record read before the call
};

// Makes each call on a bare reader first, then early and late bound on new public objects, and
// compares result, arguments and reader state. The record object must still not exist at the end,
// which shows that file work does not depend on it.
TEST(ForwardingDepartures, FileMembersCallTheReaderAndLeaveTheRecordObjectAlone) {
  const InvokeKind call = InvokeKind::Call;
  const FileDeparture cases[] = {
      {"FileOpen", "FileOpen", call, Args{Variant(kSampleFile)},
       [](Public &o, Args &a) {
         o.FileOpen(Str(a, 0));
         return Variant();
       },
       [](Utf8MarcFileClass &f) {
         // FileOpen and a write to FileName are expected to come down to this same reader call;
         // the state compared afterwards shows that the name was taken over and the file opened.
         f.OpenFile(kSampleFile);
         return Variant();
       },
       false},
      {"FileName Let opens the file", "FileName", InvokeKind::Put, Args{Variant(kSampleFile)},
       [](Public &o, Args &a) {
         o.FileName(Str(a, 0));
         return Variant();
       },
       [](Utf8MarcFileClass &f) {
         f.OpenFile(kSampleFile);
         return Variant();
       },
       false},
      {"FileName Get", "FileName", call, Args{},
       [](Public &o, Args &) { return Variant(o.FileName()); },
       [](Utf8MarcFileClass &f) { return Variant(f.MarcFileName()); }},
      {"FileEnd before opening", "FileEnd", call, Args{},
       [](Public &o, Args &) { return Variant(o.FileEnd()); },
       [](Utf8MarcFileClass &f) { return Variant(f.EndOfFile()); }, false},
      {"FileEnd", "FileEnd", call, Args{}, [](Public &o, Args &) { return Variant(o.FileEnd()); },
       [](Utf8MarcFileClass &f) { return Variant(f.EndOfFile()); }},
      {"FileIsSegmented", "FileIsSegmented", call, Args{},
       [](Public &o, Args &) { return Variant(o.FileIsSegmented()); },
       [](Utf8MarcFileClass &f) { return Variant(f.FileIsSegmented()); }},
      {"FileRecordIndex", "FileRecordIndex", call, Args{},
       [](Public &o, Args &) { return Variant(o.FileRecordIndex()); },
       [](Utf8MarcFileClass &f) { return Variant(f.RecordIndex()); }},
      {"FileClose", "FileClose", call, Args{},
       [](Public &o, Args &) {
         o.FileClose();
         return Variant();
       },
       [](Utf8MarcFileClass &f) {
         f.CloseFile();
         return Variant();
       }},
      {"FileCharacterizeCharacterSet holds a String", "FileCharacterizeCharacterSet", call, Args{},
       [](Public &o, Args &) { return o.FileCharacterizeCharacterSet(); },
       [](Utf8MarcFileClass &f) { return Variant(f.CharacterizeCharacterSet()); }},
      {"FileReadNextRecord", "FileReadNextRecord", call, Args{Variant("old")},
       [](Public &o, Args &a) {
         std::string record = Str(a, 0);
         const bool read = o.FileReadNextRecord(record);
         a.at(0) = Variant(record);
         return Variant(read);
       },
       [](Utf8MarcFileClass &f) {
         // Returns the text instead of the success flag, because the test compares it with the
         // caller's variable. If the read failed, the placeholder would match no record and the
         // case would fail.
         std::string record = "old";
         return Variant(f.ReadNextRecord(record, false) ? record : "(no record)");
       }},
  };
  for (const FileDeparture &c : cases) {
    SCOPED_TRACE(c.what);
    Utf8MarcFileClass reader;
    if (c.opened) {
      // Reading one record moves the reader off its starting position, so the index and
      // end-of-file cases are tried on a file in use.
      std::string first;
      reader.OpenFile(kSampleFile);
      ASSERT_TRUE(reader.ReadNextRecord(first));
    }
    const Variant want = c.expected(reader);
    // Taken after the expected call, since that call may open, close or advance the file.
    const Variant wantState = StateOf(reader);
    const bool reads = std::string(c.member) == "FileReadNextRecord";
    const auto run = [&](bool late) {
      SCOPED_TRACE(late ? "late bound" : "early bound");
      Public o;
      if (c.opened) {
        std::string first;
        o.FileOpen(kSampleFile);
        // Inside the lambda a failed ASSERT returns from the lambda alone, so the other way of
        // calling is still tried.
        ASSERT_TRUE(o.FileReadNextRecord(first));
      }
      Args args = c.args;
      const Variant got = late ? Invoke(o, c.member, c.kind, args) : c.early(o, args);
      // A read gives two things, the flag as its result and the record in its argument, so it
      // cannot share the comparison used for the other members. There the arguments must come back
      // just as they were given.
      if (reads) {
        // The record text reaches the caller's variable; the result is True.
        EXPECT_EQ(got, Variant(true));
        EXPECT_EQ(args.at(0), want);
      } else {
        EXPECT_EQ(got, want);
        EXPECT_EQ(args, c.args);
      }
      EXPECT_EQ(StateOf(o), wantState);
      EXPECT_FALSE(o.HasRecordObject()) << "a File member made the record object";
    };
    run(false);
    run(true);
  }
}

// Reading from a file hands the text to the caller and does not load it. A record already held
// must therefore come out the same after the read, whichever way the member is called.
TEST(ForwardingDepartures, FileReadNextRecordLeavesTheRecordHeld) {
  for (bool late : {false, true}) {
    SCOPED_TRACE(late ? "late bound" : "early bound");
    Public o;
    o.MarcRecordIn(kRecord);
    const std::string held = o.MarcRecordOut();
    o.FileOpen(kSampleFile);
    std::string record = "old";
    if (late) {
      Args args{Variant(record)};
      EXPECT_EQ(Invoke(o, "FileReadNextRecord", InvokeKind::Call, args), Variant(true));
      // A late-bound call writes into the argument list and not into the local string, so the text
      // is fetched from there before the shared checks.
      record = Str(args, 0);
    } else {
      EXPECT_TRUE(o.FileReadNextRecord(record));
    }
    // A MARC record begins with its own length in five digits, so this shows that "old" was
    // replaced by the start of a record 366 bytes long.
    EXPECT_EQ(record.substr(0, 5), "00366");
    EXPECT_EQ(o.MarcRecordOut(), held);
  }
}

// ---- The message box ----

class MyMsgBoxTest : public ::testing::Test {
protected:
  // Installs a handler that notes what it was asked to show and answers at once with the given
  // button. It keeps a pointer to the fixture, so it must not stay installed after the fixture is
  // gone.
  void Answer(std::int32_t button) {
    platform::SetMessageBoxHandler([this, button](const std::string &message, std::int32_t options,
                                                  const std::string &caption) {
      // Joins the three parts into one entry, such as "Save the record?|4|Vellum", so that text,
      // options and caption are compared together and in order.
      shown_.push_back(message + "|" + std::to_string(options) + "|" + caption);
      return button;
    });
  }
  // Takes the handler away while the fixture still exists. GoogleTest calls this even after a
  // failed assertion, so a later message box cannot reach a destroyed object.
  void TearDown() override { platform::SetMessageBoxHandler({}); }
  std::vector<std::string> shown_;
};

TEST_F(MyMsgBoxTest, AnswersTheButtonAsAVariantLongAndLeavesTheArguments) {
  constexpr Long kYesNo = 4;
  // Two different answers show that the result comes from the handler and is not a constant.
  for (std::int32_t button : {platform::kButtonYes, platform::kButtonNo}) {
    SCOPED_TRACE(button);
    Answer(button);
    // Each round makes one early-bound and one late-bound call, and the check at its end expects
    // exactly those two entries.
    shown_.clear();
    Public o;
    EXPECT_EQ(o.MyMsgBox("Save the record?", kYesNo, "Vellum"), Variant(Long{button}));
    // An Integer for the Long: a value written back would come back as a Long.
    const Args given{Variant("Save the record?"), Variant(Integer{4}), Variant("Vellum")};
    Args args = given;
    EXPECT_EQ(Invoke(o, "MyMsgBox", InvokeKind::Call, args), Variant(Long{button}));
    EXPECT_EQ(args, given);
    EXPECT_EQ(shown_, std::vector<std::string>(2, "Save the record?|4|Vellum"));
    // Showing a message needs neither of the two helper objects, so both must still be absent
    // after the two calls.
    EXPECT_FALSE(o.HasRecordObject());
    EXPECT_FALSE(o.HasFileReader());
  }
}

} // namespace
} // namespace vellum
