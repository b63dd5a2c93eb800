#include "vellumcrafter/dispatch.h"

#include <algorithm>

namespace vellum {

namespace {

const char *const kSource = "Vellumcrafter";

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

Variant EmptyOf(VarType type) {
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

Variant ConvertTo(VarType type, const Variant &v) {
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

} // namespace

const MemberSpec *FindMember(std::string_view name, MemberKind kind) {
  for (const MemberSpec &m : MemberTable()) {
    if (m.kind == kind && SameNameIgnoringCase(m.name, name))
      return &m;
  }
  return nullptr;
}

const MemberSpec *ResolveMember(std::string_view name, InvokeKind kind) {
  if (kind == InvokeKind::Put)
    return FindMember(name, MemberKind::PropertyLet);
  const MemberSpec *member = FindMember(name, MemberKind::Function);
  return member ? member : FindMember(name, MemberKind::PropertyGet);
}

Variant Invoke(Utf8Vellumcrafter &object, std::string_view name, InvokeKind kind,
               std::vector<Variant> &args, std::vector<Variant> *finalValues) {
  const MemberSpec *member = ResolveMember(name, kind);
  if (!member) {
    throw AutomationError(438, kSource,
                          "Object doesn't support this property or method: " + std::string(name));
  }
  if (args.size() > member->params.size()) {
    throw AutomationError(450, kSource,
                          "Wrong number of arguments or invalid property assignment: " +
                              std::string(member->name));
  }
  std::vector<Variant> values;
  values.reserve(member->params.size());
  for (std::size_t i = 0; i < member->params.size(); ++i) {
    const ParamSpec &p = member->params[i];
    if (i < args.size()) {
      values.push_back(ConvertTo(p.type, args[i]));
    } else if (p.optional) {
      values.push_back(p.defaultValue.IsEmpty() ? EmptyOf(p.type)
                                                : ConvertTo(p.type, p.defaultValue));
    } else {
      throw AutomationError(449, kSource, "Argument not optional: " + std::string(p.name));
    }
  }
  DispatchArgs dispatchArgs(values);
  Variant result = member->invoke(object, dispatchArgs);
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (member->params[i].byRef)
      args[i] = values[i];
  }
  if (finalValues)
    *finalValues = std::move(values);
  return result;
}

} // namespace vellum
