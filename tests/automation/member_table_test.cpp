/*
 * Holds the table from MemberTable() to the numbering rule of the interface. DispatchIdProblems
 * walks rows in interface order and returns its complaints as text, which serves two uses: the
 * real table must give none, and deliberately damaged copies made through IdRowsOf must give the
 * expected one. The checks also work on a table that is still being filled; the totals are
 * compared only once it has kMemberCount rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "vellumcrafter/dispatch.h"

namespace vellum {
namespace {

constexpr int kMemberCount = 315;
// Both ends are included: 0x60030124 - 0x6003009C is 136, which gives 137 identifiers, one for
// each function of the full interface.
constexpr Long kFirstFunctionId = 0x6003009C;
constexpr Long kLastFunctionId = 0x60030124;
// Properties count down, so the first identifier is the highest: 0x9B down to 0 in the low digits
// makes 156 identifiers. A Let takes none of its own.
constexpr Long kFirstPropertyId = 0x6803009B;
constexpr Long kLastPropertyId = 0x68030000;

struct IdRow {
  int number;
  Long id;
  std::string name;
  MemberKind kind;
};

std::vector<IdRow> IdRowsOf(const std::vector<MemberSpec> &table) {
  std::vector<IdRow> rows;
  for (const MemberSpec &m : table)
    rows.push_back({m.number, m.dispatchId, std::string(m.name), m.kind});
  return rows;
}

std::string Hex(Long id) {
  char text[16];
  // The prefix and eight digits take 10 characters, and the closing NUL fits with them in 16.
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(id));
  return text;
}

std::string Lower(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

// Checks the dispatch identifiers of rows in interface order against the rule: functions count up
// from kFirstFunctionId in interface order, properties count down from kFirstPropertyId in the
// order of their first accessors, a Let has its property's identifier. With rows missing, each
// identifier must still leave room for what can stand before it: a function at No. n has at least
// as many functions before it as the rows show, and at most the n - 1 places before it that are
// not taken by rows of properties; likewise for a property's first accessor. With every row
// present, those bounds meet and the rule is checked exactly. Returns what breaks it.
std::vector<std::string> DispatchIdProblems(const std::vector<IdRow> &rows) {
  std::vector<std::string> problems;
  auto problem = [&problems](const IdRow &row, const std::string &what) {
    problems.push_back(row.name + " (No. " + std::to_string(row.number) + ", " + Hex(row.id) +
                       "): " + what);
  };
  // Together these count the rows already passed. A repeated accessor takes up a place in the
  // interface but no new identifier, so it is counted apart and lowers the upper bound for
  // functions and properties alike.
  int functionsBefore = 0, propertiesBefore = 0, repeatedAccessorsBefore = 0;
  // These start one step outside each range, so that the first identifier itself passes the order
  // check.
  Long lastFunctionId = kFirstFunctionId - 1, lastPropertyId = kFirstPropertyId + 1;
  std::map<std::string, Long> propertyIds; // lower-cased property name -> its identifier
  std::map<Long, std::string> memberOfId;
  for (const IdRow &row : rows) {
    // emplace keeps the first owner of an identifier. A Get and a Let of one property share it
    // under the same lower-cased name, so only a different name is a problem.
    const auto [owner, fresh] = memberOfId.emplace(row.id, Lower(row.name));
    if (!fresh && owner->second != Lower(row.name))
      problem(row, "identifier already used by " + owner->second);
    if (row.kind == MemberKind::Function) {
      // How many functions the identifier claims stand before it. At No. 5, after two first
      // accessors and one repeated one, at most 5 - 1 - 2 - 1 = 1 fits, so 0x6003009D can pass and
      // 0x6003009E cannot.
      const Long ordinal = row.id - kFirstFunctionId;
      if (row.id < kFirstFunctionId || row.id > kLastFunctionId)
        problem(row, "function identifier out of range");
      else if (row.id <= lastFunctionId)
        problem(row, "function identifiers must rise in interface order");
      else if (ordinal < functionsBefore ||
               ordinal > row.number - 1 - propertiesBefore - repeatedAccessorsBefore)
        problem(row, "function identifier does not fit its place in the interface");
      // Keeps the highest seen, so an identifier that is too low does not loosen the order check
      // for later rows. One that is too high is kept as well and can make later rows fail too.
      lastFunctionId = std::max(lastFunctionId, row.id);
      ++functionsBefore;
      continue;
    }
    const auto known = propertyIds.find(Lower(row.name));
    if (known != propertyIds.end()) {
      if (row.id != known->second)
        problem(row, "accessor differs from its property's identifier " + Hex(known->second));
      ++repeatedAccessorsBefore;
      continue;
    }
    const Long ordinal = kFirstPropertyId - row.id;
    if (row.id > kFirstPropertyId || row.id < kLastPropertyId)
      problem(row, "property identifier out of range");
    else if (row.id >= lastPropertyId)
      problem(row, "property identifiers must fall in the order of first accessors");
    else if (ordinal < propertiesBefore ||
             ordinal > row.number - 1 - functionsBefore - repeatedAccessorsBefore)
      problem(row, "property identifier does not fit its place in the interface");
    lastPropertyId = std::min(lastPropertyId, row.id);
    // Recorded even when the identifier was faulted, so the property's other accessor is measured
    // against its first one and not against the rule.
    propertyIds.emplace(Lower(row.name), row.id);
    ++propertiesBefore;
  }
  return problems;
}

// Compares names exactly, case included, and needs the kind because a Get and a Let can share a
// name. The result points into the table, or is null when the member is not there.
const MemberSpec *Find(std::string_view name, MemberKind kind) {
  for (const MemberSpec &m : MemberTable()) {
    if (m.name == name && m.kind == kind)
      return &m;
  }
  return nullptr;
}

TEST(MemberTable, StandsInInterfaceOrderWithEachNameOncePerKind) {
  int previous = 0;
  std::set<std::pair<std::string, MemberKind>> seen;
  for (const MemberSpec &m : MemberTable()) {
    EXPECT_GT(m.number, previous) << m.name << ": numbers must ascend strictly";
    EXPECT_LE(m.number, kMemberCount) << m.name;
    previous = m.number;
    // insert reports false when the pair is already present; lower-casing makes names that differ
    // only in case count as one.
    EXPECT_TRUE(seen.insert({Lower(std::string(m.name)), m.kind}).second)
        << m.name << " stands twice with the same kind";
  }
}

TEST(MemberTable, DispatchIdentifiersFollowTheInterfaceRule) {
  for (const std::string &p : DispatchIdProblems(IdRowsOf(MemberTable())))
    ADD_FAILURE() << p;
}

TEST(MemberTable, DispatchIdentifiersOfTheNamedMembers) {
  const struct {
    const char *name;
    MemberKind kind;
    Long id;
  } cases[] = {
      {"MarcRecordIn", MemberKind::PropertyGet, 0x6803009B},
      {"MarcRecordIn", MemberKind::PropertyLet, 0x6803009B},
      {"FldText", MemberKind::PropertyLet, 0x6803009A},
      {"FldText", MemberKind::PropertyGet, 0x6803009A},
      {"Nuc", MemberKind::PropertyGet, 0x68030099},
      {"Nuc", MemberKind::PropertyLet, 0x68030099},
      {"FileRecordIndex", MemberKind::PropertyGet, kLastPropertyId},
      {"MsoftAscii2Marc", MemberKind::Function, kFirstFunctionId},
      {"MyMsgBox", MemberKind::Function, kLastFunctionId},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const MemberSpec *m = Find(c.name, c.kind);
    // The first and the last function are not built yet; their identifiers are checked once
    // they are in the table.
    if (!m && c.kind == MemberKind::Function)
      continue;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Hex(m->dispatchId), Hex(c.id));
  }
}

TEST(MemberTable, WhenCompleteHoldsEveryMemberOfTheInterface) {
  const std::vector<MemberSpec> &table = MemberTable();
  if (table.size() != static_cast<std::size_t>(kMemberCount))
    GTEST_SKIP() << table.size() << " of " << kMemberCount << " members are built";
  const auto count = [&table](MemberKind kind) {
    return std::count_if(table.begin(), table.end(),
                         [kind](const MemberSpec &m) { return m.kind == kind; });
  };
  EXPECT_EQ(count(MemberKind::Function), 137);
  EXPECT_EQ(count(MemberKind::PropertyGet), 156);
  EXPECT_EQ(count(MemberKind::PropertyLet), 22);
  // With the strictly rising numbers checked in the first test, 315 rows from 1 to 315 leave no
  // gap.
  EXPECT_EQ(table.front().number, 1);
  EXPECT_EQ(table.back().number, kMemberCount);
}

// The rule check itself must catch a misnumbered table, not only pass a good one.
TEST(MemberTable, RuleCheckCatchesMisnumberedRows) {
  const std::vector<IdRow> good = IdRowsOf(MemberTable());
  // A fault already in the table could satisfy a case below by itself, so the test stops here
  // unless the starting rows pass.
  ASSERT_TRUE(DispatchIdProblems(good).empty());
  // Returns a reference, so that assigning through it changes the case's own copy; a missing
  // member throws instead of leaving the rows unbroken.
  const auto at = [](std::vector<IdRow> &rows, const char *name, MemberKind kind) -> IdRow & {
    for (IdRow &row : rows) {
      if (row.name == name && row.kind == kind)
        return row;
    }
    throw std::out_of_range(name);
  };
  const struct {
    const char *what;
    std::function<void(std::vector<IdRow> &)> breakIt;
    const char *expected;
  } cases[] = {
      {"two functions swap identifiers",
       [&](std::vector<IdRow> &rows) {
         std::swap(at(rows, "IsMarc", MemberKind::Function).id,
                   at(rows, "FldFindFirst", MemberKind::Function).id);
       },
       "must rise"},
      {"a Get differs from the Let before it",
       [&](std::vector<IdRow> &rows) { at(rows, "FldText", MemberKind::PropertyGet).id -= 1; },
       "differs from its property"},
      {"a property numbered like a function",
       [&](std::vector<IdRow> &rows) { at(rows, "Nuc", MemberKind::PropertyGet).id = 0x6003009D; },
       "out of range"},
      {"a property numbered below the last",
       [&](std::vector<IdRow> &rows) {
         at(rows, "FileRecordIndex", MemberKind::PropertyGet).id = kLastPropertyId - 1;
       },
       "out of range"},
      {"a function numbered upward past its place",
       [&](std::vector<IdRow> &rows) {
         // Ordinal 6 stays inside the range but claims six functions before it, more than this
         // row's place is expected to have room for.
         at(rows, "NormalizeStandardNumber", MemberKind::Function).id = kFirstFunctionId + 6;
       },
       "does not fit"},
      {"a property numbered downward past its place",
       [&](std::vector<IdRow> &rows) {
         // 0x68030095 gives ordinal 6. Both accessors move together, so they still agree with each
         // other and only the place is wrong.
         at(rows, "MarcRecordIn", MemberKind::PropertyGet).id = kFirstPropertyId - 6;
         at(rows, "MarcRecordIn", MemberKind::PropertyLet).id = kFirstPropertyId - 6;
       },
       "does not fit"},
      {"two properties share an identifier",
       [&](std::vector<IdRow> &rows) {
         const Long id = at(rows, "FldTag", MemberKind::PropertyGet).id;
         at(rows, "FldInd", MemberKind::PropertyGet).id = id;
         at(rows, "FldInd", MemberKind::PropertyLet).id = id;
       },
       "already used"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<IdRow> rows = good;
    c.breakIt(rows);
    const std::vector<std::string> problems = DispatchIdProblems(rows);
    // One wrong identifier can bring follow-on problems in later rows, so the expected text need
    // only be among them.
    EXPECT_TRUE(
        std::any_of(problems.begin(), problems.end(),
                    [&c](const std::string &p) { return p.find(c.expected) != std::string::npos; }))
        << "no problem says \"" << c.expected << "\" among " << problems.size();
  }
}

} // namespace
} // namespace vellum
