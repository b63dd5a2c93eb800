/*
 * Finds members of the member table for late-bound callers and calls them. A name or dispatch
 * identifier goes through an index, sorted on first use, to a MemberSpec, with the invoke kind
 * choosing which member kinds are tried. InvokeMember then converts the caller's arguments to the
 * parameters' types, fills in those left out, calls the member and copies results back into the
 * arguments. A look-up that misses gives a null pointer, which Invoke turns into an
 * AutomationError.
 */
#include "vellumcrafter/dispatch.h"

#include "automation/parameter_values.h"

#include <algorithm>
#include <utility>

namespace vellum {

namespace {

const char *const kSource = "Vellumcrafter";

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Orders names as late binding compares them: ignoring the case of ASCII letters.
bool NameLessIgnoringCase(std::string_view a, std::string_view b) {
  // Octets outside A to Z compare as they stand, so accented letters in UTF-8 keep their case.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  // Equality is derived from the sort order itself, so the check after a binary search cannot
  // disagree with the search.
  return !NameLessIgnoringCase(a, b) && !NameLessIgnoringCase(b, a);
}

// The members sorted by (name ignoring case, kind) and by (dispatch identifier, kind), built once
// from the table, so that a look-up is a binary search.
class MemberIndex {
public:
  explicit MemberIndex(const std::vector<MemberSpec> &table) {
    for (const MemberSpec &m : table) {
      // Both lists hold pointers into the table, so it must outlive the index and never grow or
      // move its rows.
      byName_.push_back(&m);
      byId_.push_back(&m);
    }
    std::sort(byName_.begin(), byName_.end(), [](const MemberSpec *a, const MemberSpec *b) {
      return NameBefore(a->name, a->kind, b->name, b->kind);
    });
    std::sort(byId_.begin(), byId_.end(),
              [](const MemberSpec *a, const MemberSpec *b) { return IdKey(*a) < IdKey(*b); });
  }

  const MemberSpec *ByName(std::string_view name, MemberKind kind) const {
    auto it = std::lower_bound(byName_.begin(), byName_.end(), name,
                               [kind](const MemberSpec *m, std::string_view wanted) {
                                 return NameBefore(m->name, m->kind, wanted, kind);
                               });
    // lower_bound gives the first entry not ordered before the key. For a missing member that is
    // its neighbour in the order or the end, so name and kind are checked again.
    if (it == byName_.end() || (*it)->kind != kind || !SameNameIgnoringCase((*it)->name, name))
      return nullptr;
    return *it;
  }

  const MemberSpec *ById(Long dispatchId, MemberKind kind) const {
    const std::pair key(dispatchId, kind);
    auto it = std::lower_bound(
        byId_.begin(), byId_.end(), key,
        [](const MemberSpec *m, const std::pair<Long, MemberKind> &k) { return IdKey(*m) < k; });
    if (it == byId_.end() || (*it)->dispatchId != dispatchId || (*it)->kind != kind)
      return nullptr;
    return *it;
  }

private:
  static std::pair<Long, MemberKind> IdKey(const MemberSpec &m) { return {m.dispatchId, m.kind}; }

  static bool NameBefore(std::string_view a, MemberKind aKind, std::string_view b,
                         MemberKind bKind) {
    // When neither name comes before the other they are equal but for case, and the kind decides.
    // Sort and search must share this order, or the binary search would miss members.
    if (NameLessIgnoringCase(a, b))
      return true;
    if (NameLessIgnoringCase(b, a))
      return false;
    return aKind < bKind;
  }

  std::vector<const MemberSpec *> byName_;
  std::vector<const MemberSpec *> byId_;
};

const MemberIndex &Index() {
  // Built on the first call, and once only even if threads race to it. Fetching the table here
  // keeps the index independent of the order in which static objects are initialised.
  static const MemberIndex index(MemberTable());
  return index;
}

} // namespace

Variant EmptyParameterValue(VarType type) {
  switch (type) {
  case VarType::String:
    return Variant(std::string());
  case VarType::Boolean:
    return Variant(false);
  case VarType::Integer:
    return Variant(Integer{0});
  case VarType::Long:
    return Variant(Long{0});
  case VarType::Double:
    return Variant(0.0);
  default:
    return Variant();
  }
}

Variant ParameterValue(VarType type, const Variant &v) {
  switch (type) {
  case VarType::String:
    return Variant(v.ToString());
  case VarType::Boolean:
    return Variant(v.ToBoolean());
  case VarType::Integer:
    return Variant(v.ToInteger());
  case VarType::Long:
    return Variant(v.ToLong());
  case VarType::Double:
    return Variant(v.ToDouble());
  default:
    return v; // a Variant parameter takes the caller's value as it is
  }
}

Variant LeftOutValue(const ParamSpec &param) {
  // An Empty default stands for none stored. A stored one is converted like a caller's argument,
  // so an Integer 5 given for a Long parameter arrives as a Long 5.
  return param.defaultValue.IsEmpty() ? EmptyParameterValue(param.type)
                                      : ParameterValue(param.type, param.defaultValue);
}

const MemberSpec *FindMember(std::string_view name, MemberKind kind) {
  return Index().ByName(name, kind);
}

const MemberSpec *FindMemberById(Long dispatchId, MemberKind kind) {
  return Index().ById(dispatchId, kind);
}

const MemberSpec *ResolveMember(std::string_view name, InvokeKind kind) {
  // A Put looks for a PropertyLet alone, with no fallback; any other kind tries a Function first,
  // then a PropertyGet.
  if (kind == InvokeKind::Put)
    return FindMember(name, MemberKind::PropertyLet);
  const MemberSpec *member = FindMember(name, MemberKind::Function);
  return member ? member : FindMember(name, MemberKind::PropertyGet);
}

const MemberSpec *ResolveMemberById(Long dispatchId, InvokeKind kind) {
  if (kind == InvokeKind::Put)
    return FindMemberById(dispatchId, MemberKind::PropertyLet);
  const MemberSpec *member = FindMemberById(dispatchId, MemberKind::Function);
  return member ? member : FindMemberById(dispatchId, MemberKind::PropertyGet);
}

Variant Invoke(Utf8Vellumcrafter &object, std::string_view name, InvokeKind kind,
               std::vector<Variant> &args, std::vector<Variant> *finalValues) {
  const MemberSpec *member = ResolveMember(name, kind);
  if (!member) {
    throw AutomationError(errors::kNoSuchMember, kSource,
                          "Object doesn't support this property or method: " + std::string(name));
  }
  return InvokeMember(object, *member, args, finalValues);
}

Variant InvokeMember(Utf8Vellumcrafter &object, const MemberSpec &member,
                     std::vector<Variant> &args, std::vector<Variant> *finalValues) {
  // Too many arguments fail before any conversion. This also keeps params[i] in range in the
  // write-back loop below.
  if (args.size() > member.params.size()) {
    throw AutomationError(errors::kWrongArgumentCount, kSource,
                          "Wrong number of arguments or invalid property assignment: " +
                              std::string(member.name));
  }
  // The member works on these converted values, one for each parameter. A failed conversion or a
  // missing required argument throws before the member is called, leaving the caller's arguments
  // untouched.
  std::vector<Variant> values;
  values.reserve(member.params.size());
  for (std::size_t i = 0; i < member.params.size(); ++i) {
    const ParamSpec &p = member.params[i];
    if (i < args.size()) {
      values.push_back(ParameterValue(p.type, args[i]));
    } else if (p.optional) {
      values.push_back(LeftOutValue(p));
    } else {
      throw AutomationError(errors::kArgumentNotOptional, kSource,
                            "Argument not optional: " + std::string(p.name));
    }
  }
  DispatchArgs dispatchArgs(values);
  Variant result = member.invoke(object, dispatchArgs);
  // Runs over the arguments passed, not the parameters: with two passed for three parameters, the
  // third has nowhere to be written back. A written-back argument takes the parameter's type, and
  // if the member throws, none is changed.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (member.params[i].writtenBack)
      args[i] = values[i];
  }
  // Moved out last, since the loop above still copies from these values. The caller receives the
  // left-out parameters' values too.
  if (finalValues)
    *finalValues = std::move(values);
  return result;
}

} // namespace vellum
