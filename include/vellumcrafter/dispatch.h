// Late-bound access to Utf8Vellumcrafter: a table of its members (number, dispatch identifier,
// name, kind, parameters with type, by-reference flag and default, result type) and Invoke by
// member name or dispatch identifier with Variant arguments, writing by-reference arguments back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vellumcrafter/automation_types.h"

namespace vellum {

class Utf8Vellumcrafter;

enum class MemberKind { Function, PropertyGet, PropertyLet };

struct ParamSpec {
  std::string_view name;
  VarType type = VarType::String; // VarType::Empty stands for a Variant parameter
  bool byRef = false;
  bool optional = false;
  Variant defaultValue;     // Empty when optional without a stored default
  bool writtenBack = false; // by reference and the member's value reaches the caller's variable
};

// Arguments as the member receives them: converted to the parameter types, defaults filled in.
// By-reference parameters are written back through Set.
class DispatchArgs {
public:
  explicit DispatchArgs(std::vector<Variant> &values) : values_(values) {}
  std::string Str(std::size_t i) const { return values_.at(i).ToString(); }
  Long Lng(std::size_t i) const { return values_.at(i).ToLong(); }
  Integer Int(std::size_t i) const { return values_.at(i).ToInteger(); }
  bool Bool(std::size_t i) const { return values_.at(i).ToBoolean(); }
  const Variant &Var(std::size_t i) const { return values_.at(i); }
  void Set(std::size_t i, Variant v) { values_.at(i) = std::move(v); }

private:
  std::vector<Variant> &values_;
};

using MemberInvoker = Variant (*)(Utf8Vellumcrafter &object, DispatchArgs &args);

struct MemberSpec {
  int number = 0;      // place in the interface's order (1 to 315)
  Long dispatchId = 0; // shared by a property's Get and Let
  std::string_view name;
  MemberKind kind = MemberKind::Function;
  VarType result = VarType::Empty; // Empty: no result (for a Function or Let)
  bool resultIsVariant = false;    // the member returns a Variant holding `result`
  std::vector<ParamSpec> params;
  MemberInvoker invoke = nullptr;
};

// Every member reachable late bound, in interface order.
const std::vector<MemberSpec> &MemberTable();

// Finds a member by name (case-insensitively, as late binding does) and kind; nullptr if none.
const MemberSpec *FindMember(std::string_view name, MemberKind kind);

// Finds a member by dispatch identifier and kind, as a scripting host calls it; nullptr if none.
const MemberSpec *FindMemberById(Long dispatchId, MemberKind kind);

enum class InvokeKind {
  Call, // a function call or a property read
  Put   // a property write; the value is the last argument
};

// Calls the member. `args` are the caller's arguments in order; on return the by-reference ones
// hold what the member wrote. Raises AutomationError for an unknown member (438), a wrong argument
// count (450 or 449) or a conversion error, and passes on the member's own errors.
// When `finalValues` is given, it receives every parameter's value as the member left it,
// including optional by-reference ones that the caller omitted.
Variant Invoke(Utf8Vellumcrafter &object, std::string_view name, InvokeKind kind,
               std::vector<Variant> &args, std::vector<Variant> *finalValues = nullptr);

// Calls the member that a host has resolved (by name or by dispatch identifier), as Invoke does.
Variant InvokeMember(Utf8Vellumcrafter &object, const MemberSpec &member,
                     std::vector<Variant> &args, std::vector<Variant> *finalValues = nullptr);

// The member that Invoke would call, or nullptr.
const MemberSpec *ResolveMember(std::string_view name, InvokeKind kind);

// The member with this dispatch identifier that a call or a property write reaches, or nullptr.
const MemberSpec *ResolveMemberById(Long dispatchId, InvokeKind kind);

} // namespace vellum
