// The generated member table against an independent listing of the interface
// (interface_rows.inc): every row's number, name, kind, result and parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "vellumcrafter/dispatch.h"

namespace vellum {
namespace {

using T = VarType;

struct ParamRow {
  // Held as a view, so the characters must outlive the row. Copying a row copies only the view,
  // not the text.
  std::string_view name; // empty for the value of a property write: only its type counts
  VarType type = VarType::String;
  bool byRef = false;
  bool optional = false;
  // An empty Variant means that no default is recorded, which is separate from `optional`: a
  // parameter can be optional without one.
  Variant defaultValue;
};

// The two fields together tell four cases apart: {Empty, false} is no result, {Long, false} a
// plain Long, {String, true} a Variant holding a String, and {Empty, true} a Variant whose content
// is left unstated.
struct ResultRow {
  VarType type = VarType::Empty;
  bool isVariant = false;
};

struct InterfaceRow {
  int number = 0;
  std::string_view name;
  MemberKind kind = MemberKind::Function;
  ResultRow result;
  std::vector<ParamRow> params;
};

// The vocabulary of interface_rows.inc.
constexpr MemberKind Fn = MemberKind::Function;
constexpr MemberKind Get = MemberKind::PropertyGet;
constexpr MemberKind Let = MemberKind::PropertyLet;
// Empty doubles as the type of a Variant parameter, which is why TypeName prints it as "Variant".
// In a ResultRow that is not a Variant the same Empty means no result instead.
constexpr T kVariant = T::Empty;
const ResultRow kNone{};
ResultRow Plain(T type) { return {type, false}; }
ResultRow VariantOf(T type) { return {type, true}; }
ParamRow In(std::string_view name, T type) { return {name, type, false, false, {}}; }
ParamRow InOut(std::string_view name, T type) { return {name, type, true, false, {}}; }
ParamRow Opt(std::string_view name, T type, Variant def = {}) {
  return {name, type, false, true, std::move(def)};
}
ParamRow OptInOut(std::string_view name, T type, Variant def = {}) {
  return {name, type, true, true, std::move(def)};
}
// The empty name is what makes RowDifferences skip the name test for this parameter.
ParamRow Value(T type) { return {{}, type, false, false, {}}; }

// Built once, on the first call, and then shared by reference, so a test that wants to alter rows
// must work on a copy. The included file is pasted between the braces and therefore has to be a
// comma-separated list of InterfaceRow initializers.
const std::vector<InterfaceRow> &ExpectedRows() {
  static const std::vector<InterfaceRow> rows = {
#include "automation/interface_rows.inc"
  };
  return rows;
}

// Brings a table entry into the listing's shape so that both sides can be compared field by field.
// The dispatch identifier is not carried over, so the row comparison can't notice a wrong one; the
// identifier test checks a sample of them directly.
InterfaceRow RowOf(const MemberSpec &m) {
  InterfaceRow row{m.number, m.name, m.kind, {m.result, m.resultIsVariant}, {}};
  for (const ParamSpec &p : m.params)
    row.params.push_back({p.name, p.type, p.byRef, p.optional, p.defaultValue});
  return row;
}

std::vector<InterfaceRow> ActualRows() {
  std::vector<InterfaceRow> rows;
  for (const MemberSpec &m : MemberTable())
    rows.push_back(RowOf(m));
  return rows;
}

const char *KindName(MemberKind kind) {
  switch (kind) {
  case MemberKind::Function:
    return "Function";
  case MemberKind::PropertyGet:
    return "Property Get";
  case MemberKind::PropertyLet:
    return "Property Let";
  }
  return "?";
}

const char *TypeName(VarType type) {
  switch (type) {
  case VarType::Empty:
    return "Variant";
  case VarType::Null:
    return "Null";
  case VarType::Boolean:
    return "Boolean";
  case VarType::Integer:
    return "Integer";
  case VarType::Long:
    return "Long";
  case VarType::Double:
    return "Double";
  case VarType::String:
    return "String";
  }
  return "?";
}

// Handles Empty itself before asking TypeName, which would call it "Variant". {String, true} gives
// "Variant(String)", {Empty, true} gives "Variant(?)" and {Empty, false} gives "none".
std::string ResultName(const ResultRow &r) {
  if (r.isVariant)
    return std::string("Variant(") + (r.type == VarType::Empty ? "?" : TypeName(r.type)) + ")";
  return r.type == VarType::Empty ? "none" : TypeName(r.type);
}

// Numbers carry their type in the text, because two defaults may differ in type alone: a Long -1
// reads "Long -1", not just "-1".
std::string Shown(const Variant &v) {
  switch (v.Type()) {
  case VarType::Empty:
    return "no default";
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
  return "?";
}

// The comparison test matches this wording literally, for example "iOutput Integer, in/out,
// optional", so a change to the order or punctuation here must be made there too.
std::string ParamName(const ParamRow &p) {
  std::string text = p.name.empty() ? std::string("value") : std::string(p.name);
  text += std::string(" ") + TypeName(p.type);
  if (p.byRef)
    text += ", in/out";
  if (p.optional)
    text += p.defaultValue.IsEmpty() ? ", optional" : ", optional = " + Shown(p.defaultValue);
  return text;
}

// What differs between the two rows of one number, empty when they agree. A property write's
// value has no name of its own, so only its type and passing are compared.
std::vector<std::string> RowDifferences(const InterfaceRow &want, const InterfaceRow &got) {
  std::vector<std::string> out;
  if (got.name != want.name)
    out.push_back("name " + std::string(got.name) + ", expected " + std::string(want.name));
  if (got.kind != want.kind)
    out.push_back(std::string("kind ") + KindName(got.kind) + ", expected " + KindName(want.kind));
  // The type a Variant result holds is compared where the listing states it.
  const bool resultDiffers = got.result.isVariant != want.result.isVariant ||
                             (got.result.type != want.result.type &&
                              !(want.result.isVariant && want.result.type == VarType::Empty));
  // The waiver works one way only. A listed {Empty, true} accepts a table result of {String,
  // true}, but a listed {String, true} does not accept {Empty, true}. The isVariant flags must
  // agree in either case.
  if (resultDiffers)
    out.push_back("result " + ResultName(got.result) + ", expected " + ResultName(want.result));
  if (got.params.size() != want.params.size())
    out.push_back(std::to_string(got.params.size()) + " parameters, expected " +
                  std::to_string(want.params.size()));
  // Stops at the shorter list, since the count mismatch is already noted above. A parameter
  // dropped from the end adds nothing more here, while one dropped from the middle shifts the rest
  // and can report each of them as well.
  for (std::size_t i = 0; i < std::min(got.params.size(), want.params.size()); ++i) {
    const ParamRow &w = want.params[i];
    const ParamRow &g = got.params[i];
    const bool same = (w.name.empty() || g.name == w.name) && g.type == w.type &&
                      g.byRef == w.byRef && g.optional == w.optional &&
                      g.defaultValue == w.defaultValue;
    if (!same)
      out.push_back("parameter " + std::to_string(i + 1) + " is " + ParamName(g) + ", expected " +
                    ParamName(w));
  }
  return out;
}

// Every difference between the listing and a table, one line per row, keyed by No. and name.
std::vector<std::string> TableDifferences(const std::vector<InterfaceRow> &want,
                                          const std::vector<InterfaceRow> &got) {
  // Points into `got`, which must stay unchanged while the map is in use. Being ordered by number,
  // it also yields the leftovers at the end in ascending order.
  std::map<int, const InterfaceRow *> byNumber;
  std::vector<std::string> out;
  for (const InterfaceRow &row : got) {
    // emplace keeps the row already there, so with a repeated number the first row is the one
    // compared with the listing and the later one is only reported.
    if (!byNumber.emplace(row.number, &row).second)
      out.push_back("No. " + std::to_string(row.number) + " " + std::string(row.name) +
                    ": number stands twice in the table");
  }
  for (const InterfaceRow &w : want) {
    const std::string label = "No. " + std::to_string(w.number) + " " + std::string(w.name) + " (" +
                              KindName(w.kind) + "): ";
    const auto found = byNumber.find(w.number);
    if (found == byNumber.end()) {
      out.push_back(label + "missing from the table");
      continue;
    }
    const std::vector<std::string> diffs = RowDifferences(w, *found->second);
    if (!diffs.empty()) {
      // Joins all differences of one row into a single line, so the number of lines equals the
      // number of rows at fault, which the comparison test counts on.
      std::string line = label;
      for (std::size_t i = 0; i < diffs.size(); ++i)
        line += (i ? "; " : "") + diffs[i];
      out.push_back(line);
    }
    // Matched rows are taken out, so whatever remains after the loop has no counterpart in the
    // listing.
    byNumber.erase(found);
  }
  for (const auto &[number, row] : byNumber)
    out.push_back("No. " + std::to_string(number) + " " + std::string(row->name) +
                  ": in the table but not in the interface");
  return out;
}

TEST(InterfaceRows, ListingHoldsTheWholeInterface) {
  const std::vector<InterfaceRow> &rows = ExpectedRows();
  // The consecutive numbering checked below, row i holding number i + 1, is what lets At turn a
  // number into an index. The three counts by kind add up to the same total: 137 + 156 + 22 = 315.
  ASSERT_EQ(rows.size(), 315u);
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rows[i].number, static_cast<int>(i + 1)) << rows[i].name;
  const auto count = [&rows](MemberKind kind) {
    return std::count_if(rows.begin(), rows.end(),
                         [kind](const InterfaceRow &r) { return r.kind == kind; });
  };
  EXPECT_EQ(count(Fn), 137);
  EXPECT_EQ(count(Get), 156);
  EXPECT_EQ(count(Let), 22);
}

TEST(InterfaceRows, MemberTableMatchesTheListingRowByRow) {
  // Failures added this way don't end the test, so one run shows every differing row. The strings
  // own their text and remain valid after the temporary rows are gone.
  for (const std::string &difference : TableDifferences(ExpectedRows(), ActualRows()))
    ADD_FAILURE() << difference;
}

// The first and last function identifiers, which only a complete table holds.
TEST(InterfaceRows, FunctionIdentifiersRunFromTheFirstToTheLastFunction) {
  const std::vector<MemberSpec> &table = MemberTable();
  ASSERT_FALSE(table.empty());
  // Searches by number rather than by position, so the check doesn't depend on the table's order
  // or completeness. Gives null when the number is absent.
  const auto at = [&table](int number) -> const MemberSpec * {
    for (const MemberSpec &m : table) {
      if (m.number == number)
        return &m;
    }
    return nullptr;
  };
  const struct {
    int number;
    const char *name;
    Long id;
  } cases[] = {
      {1, "MsoftAscii2Marc", 0x6003009C},
      {315, "MyMsgBox", 0x60030124},
      {7, "MarcRecordIn", 0x6803009B},
      {9, "MarcRecordIn", 0x6803009B},
      {12, "FldText", 0x6803009A},
      {13, "FldText", 0x6803009A},
      {17, "Nuc", 0x68030099},
      {312, "FileRecordIndex", 0x68030000},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const MemberSpec *m = at(c.number);
    // Must be the fatal form, because the lines below dereference the pointer.
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, c.name);
    EXPECT_EQ(m->dispatchId, c.id);
  }
}

// Valid only for rows numbered from 1 without gaps, as the listing is: number 10 sits at index 9.
// A number out of range throws instead of touching foreign memory.
InterfaceRow &At(std::vector<InterfaceRow> &rows, int number) {
  return rows.at(static_cast<std::size_t>(number - 1));
}

// The comparison itself must name what a wrong table gets wrong.
TEST(InterfaceRows, ComparisonReportsEachKindOfDifference) {
  const std::vector<InterfaceRow> good = ExpectedRows();
  // Unless the listing agrees with itself, a difference found below could not be put down to the
  // deliberate change.
  ASSERT_TRUE(TableDifferences(good, good).empty());
  const struct {
    const char *what;
    // The lambdas capture nothing and so convert to plain function pointers.
    void (*breakIt)(std::vector<InterfaceRow> &);
    const char *expected;
  } cases[] = {
      {"a renamed member", [](std::vector<InterfaceRow> &r) { At(r, 10).name = "IsMarcText"; },
       "No. 10 IsMarc (Function): name IsMarcText"},
      {"a Get listed as a Let", [](std::vector<InterfaceRow> &r) { At(r, 13).kind = Let; },
       "No. 13 FldText (Property Get): kind Property Let"},
      {"a Variant result returned plain",
       [](std::vector<InterfaceRow> &r) { At(r, 134).result = Plain(T::String); },
       "result String, expected Variant(String)"},
      {"a by-reference parameter passed by value",
       [](std::vector<InterfaceRow> &r) { At(r, 41).params[0].byRef = false; },
       "parameter 1 is iOutput Integer, optional, expected iOutput Integer, in/out, optional"},
      {"a stored default of the wrong type",
       [](std::vector<InterfaceRow> &r) { At(r, 108).params[3].defaultValue = Variant(Long{-1}); },
       "optional = Long -1, expected"},
      {"a parameter too few", [](std::vector<InterfaceRow> &r) { At(r, 62).params.pop_back(); },
       "3 parameters, expected 4"},
      {"a missing row", [](std::vector<InterfaceRow> &r) { r.pop_back(); },
       "No. 315 MyMsgBox (Function): missing"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps one alteration from showing up in the next.
    std::vector<InterfaceRow> rows = good;
    c.breakIt(rows);
    const std::vector<std::string> differences = TableDifferences(good, rows);
    // Each case alters a single row, so exactly one line is due. The fatal check also guards the
    // access to differences[0].
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_NE(differences[0].find(c.expected), std::string::npos) << differences[0];
  }
}

} // namespace
} // namespace vellum
