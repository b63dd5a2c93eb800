// The table of members reachable late bound. Each row gives the member's name, kind, result type
// and parameters, and the one line that forwards to the public class; adding a member is one row.
#include "vellumcrafter/dispatch.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum {

namespace {

using K = MemberKind;
using T = VarType;
using O = Utf8Vellumcrafter;
using A = DispatchArgs;

// Parameter builders: by value, by reference, optional with or without a stored default.
ParamSpec In(std::string_view name, T type = T::String) { return {name, type, false, false, {}}; }
[[maybe_unused]] ParamSpec Ref(std::string_view name, T type = T::String) { return {name, type, true, false, {}}; }
[[maybe_unused]] ParamSpec Opt(std::string_view name, T type, Variant def = {}) {
  return {name, type, false, true, std::move(def)};
}
[[maybe_unused]] ParamSpec OptRef(std::string_view name, T type, Variant def = {}) {
  return {name, type, true, true, std::move(def)};
}
// A Variant parameter.
[[maybe_unused]] constexpr T kVariant = T::Empty;

std::vector<MemberSpec> BuildTable() {
  return {
      // ---- Normalization ----
      {37, "NormalizationScheme", K::PropertyGet, T::String, false, {},
       [](O& o, A&) -> Variant { return o.NormalizationScheme(); }},
      {38, "NormalizationScheme", K::PropertyLet, T::Empty, false, {In("vNewValue")},
       [](O& o, A& a) -> Variant {
         o.NormalizationScheme(a.Str(0));
         return {};
       }},

      // ---- Character sets ----
      {287, "CharacterSetIn", K::PropertyGet, T::String, false, {},
       [](O& o, A&) -> Variant { return o.CharacterSetIn(); }},
      {288, "CharacterSetIn", K::PropertyLet, T::Empty, false, {In("vNewValue")},
       [](O& o, A& a) -> Variant {
         o.CharacterSetIn(a.Str(0));
         return {};
       }},
      {289, "CharacterSetOut", K::PropertyGet, T::String, false, {},
       [](O& o, A&) -> Variant { return o.CharacterSetOut(); }},
      {290, "CharacterSetOut", K::PropertyLet, T::Empty, false, {In("vNewValue")},
       [](O& o, A& a) -> Variant {
         o.CharacterSetOut(a.Str(0));
         return {};
       }},
      {20, "Leader", K::PropertyGet, T::String, false, {},
       [](O& o, A&) -> Variant { return Variant(o.Leader()); }},
      {24, "GetLeaderValue", K::Function, T::String, false, {In("MarcLeaderPosition", T::Integer), In("MarcLeaderLength", T::Integer)},
       [](O& o, A& a) -> Variant { return Variant(o.GetLeaderValue(a.Int(0), a.Int(1))); }},
      {39, "MarcRecordFormat", K::PropertyGet, T::String, false, {},
       [](O& o, A&) -> Variant { return Variant(o.MarcRecordFormat()); }},
      {13, "FldText", K::PropertyGet, T::String, false, {},
       [](O& o, A&) -> Variant { return Variant(o.FldText()); }},
      {30, "FldTag", K::PropertyGet, T::String, false, {},
       [](O& o, A&) -> Variant { return Variant(o.FldTag()); }},
      {33, "FldInd", K::PropertyGet, T::String, false, {},
       [](O& o, A&) -> Variant { return Variant(o.FldInd()); }},
      {245, "FldInd1", K::PropertyGet, T::String, true, {},
       [](O& o, A&) -> Variant { return Variant(o.FldInd1()); }},
      {247, "FldInd2", K::PropertyGet, T::String, true, {},
       [](O& o, A&) -> Variant { return Variant(o.FldInd2()); }},
      {94, "FldIsControl", K::PropertyGet, T::Boolean, false, {},
       [](O& o, A&) -> Variant { return Variant(o.FldIsControl()); }},
      {109, "FldDeleted", K::PropertyGet, T::Boolean, false, {},
       [](O& o, A&) -> Variant { return Variant(o.FldDeleted()); }},
      {130, "FldDirectory", K::PropertyGet, T::String, false, {},
       [](O& o, A&) -> Variant { return Variant(o.FldDirectory()); }},
      {116, "FldNextTag", K::PropertyGet, T::String, false, {},
       [](O& o, A&) -> Variant { return Variant(o.FldNextTag()); }},
      {117, "FldPrevTag", K::PropertyGet, T::String, false, {},
       [](O& o, A&) -> Variant { return Variant(o.FldPrevTag()); }},
      {44, "FldWasFound", K::PropertyGet, T::Boolean, false, {},
       [](O& o, A&) -> Variant { return Variant(o.FldWasFound()); }},
      {122, "FldPointer", K::PropertyGet, T::Integer, false, {},
       [](O& o, A&) -> Variant { return Variant(o.FldPointer()); }},
      {123, "FldPointer", K::PropertyLet, T::Empty, false, {In("vNewValue", T::Integer)},
       [](O& o, A& a) -> Variant { o.FldPointer(a.Int(0)); return {}; }},
      {133, "FldLoadInfo", K::Function, T::Empty, false, {Ref("sTag"), Ref("sIndicators"), Ref("sField")},
       [](O& o, A& a) -> Variant { std::string p0 = a.Str(0); std::string p1 = a.Str(1); std::string p2 = a.Str(2); o.FldLoadInfo(p0, p1, p2); a.Set(0, Variant(p0)); a.Set(1, Variant(p1)); a.Set(2, Variant(p2)); return {}; }},
      {249, "FldGetInfo", K::Function, T::Empty, false, {Ref("sTag"), Ref("sIndicators"), Ref("sField")},
       [](O& o, A& a) -> Variant { std::string p0 = a.Str(0); std::string p1 = a.Str(1); std::string p2 = a.Str(2); o.FldGetInfo(p0, p1, p2); a.Set(0, Variant(p0)); a.Set(1, Variant(p1)); a.Set(2, Variant(p2)); return {}; }},
      {77, "SfdCode", K::PropertyGet, T::String, false, {},
       [](O& o, A&) -> Variant { return Variant(o.SfdCode()); }},
      {79, "SfdText", K::PropertyGet, T::String, false, {},
       [](O& o, A&) -> Variant { return Variant(o.SfdText()); }},
      {81, "SfdNorm", K::PropertyGet, T::String, false, {},
       [](O& o, A&) -> Variant { return Variant(o.SfdNorm()); }},
      {82, "SfdNormNaco", K::PropertyGet, T::String, false, {},
       [](O& o, A&) -> Variant { return Variant(o.SfdNormNaco()); }},
      {110, "SfdDeleted", K::PropertyGet, T::Boolean, false, {},
       [](O& o, A&) -> Variant { return Variant(o.SfdDeleted()); }},
      {100, "SfdWasFound", K::PropertyGet, T::Boolean, false, {},
       [](O& o, A&) -> Variant { return Variant(o.SfdWasFound()); }},
      {124, "SfdPointer", K::PropertyGet, T::Integer, false, {},
       [](O& o, A&) -> Variant { return Variant(o.SfdPointer()); }},
      {125, "SfdPointer", K::PropertyLet, T::Empty, false, {In("vNewValue", T::Integer)},
       [](O& o, A& a) -> Variant { o.SfdPointer(a.Int(0)); return {}; }},
      {85, "SfdMoveFirst", K::Function, T::Boolean, false, {},
       [](O& o, A&) -> Variant { return Variant(o.SfdMoveFirst()); }},
      {86, "SfdMoveLast", K::Function, T::Boolean, false, {},
       [](O& o, A&) -> Variant { return Variant(o.SfdMoveLast()); }},
      {87, "SfdMoveNext", K::Function, T::Boolean, false, {},
       [](O& o, A&) -> Variant { return Variant(o.SfdMoveNext()); }},
      {88, "SfdMovePrev", K::Function, T::Boolean, false, {},
       [](O& o, A&) -> Variant { return Variant(o.SfdMovePrev()); }},
      {128, "SfdMoveTop", K::Function, T::Boolean, false, {},
       [](O& o, A&) -> Variant { return Variant(o.SfdMoveTop()); }},
      {129, "SfdMoveBottom", K::Function, T::Boolean, false, {},
       [](O& o, A&) -> Variant { return Variant(o.SfdMoveBottom()); }},
      {8, "ReplaceCharacters", K::Function, T::String, false, {In("sIn"), In("sCharacterToRemove"), OptRef("sReplacementCharacter", T::String, "")},
       [](O& o, A& a) -> Variant { std::string p2 = a.Str(2); Variant r(o.ReplaceCharacters(a.Str(0), a.Str(1), p2)); a.Set(2, Variant(p2)); return r; }},
      {49, "RemoveSpacesAroundDelimiters", K::Function, T::String, false, {In("sText")},
       [](O& o, A& a) -> Variant { return Variant(o.RemoveSpacesAroundDelimiters(a.Str(0))); }},
      {50, "RemoveSpaces", K::Function, T::String, false, {In("sText")},
       [](O& o, A& a) -> Variant { return Variant(o.RemoveSpaces(a.Str(0))); }},
      {51, "RemoveDelimiters", K::Function, T::String, false, {In("sMarcText"), Opt("sDelimiterReplacement", T::String, "")},
       [](O& o, A& a) -> Variant { return Variant(o.RemoveDelimiters(a.Str(0), a.Str(1))); }},
      {52, "LeftPad", K::Function, T::String, false, {In("sIn"), In("iFinishedLengthInOctets", T::Integer), Opt("sPaddingCharacter", T::String, "0")},
       [](O& o, A& a) -> Variant { return Variant(o.LeftPad(a.Str(0), a.Int(1), a.Str(2))); }},
      {54, "RemoveRepeatedCharacters", K::Function, T::String, false, {In("sOriginalString"), Opt("sSingleCharToRemoveIfMultiple", T::String, " ")},
       [](O& o, A& a) -> Variant { return Variant(o.RemoveRepeatedCharacters(a.Str(0), a.Str(1))); }},
      {55, "ExtractSubfield", K::Function, T::Long, false, {In("sOriginalField"), In("sSubfieldCodeWithoutDelimiter"), Ref("sReturnedSubfieldText"), Opt("lStartingPosition", T::Long, Long{1})},
       [](O& o, A& a) -> Variant { std::string p2 = a.Str(2); Variant r(o.ExtractSubfield(a.Str(0), a.Str(1), p2, a.Lng(3))); a.Set(2, Variant(p2)); return r; }},
      {62, "SafeMid", K::Function, T::String, false, {In("sSourceString"), In("lStart", T::Long), Opt("lLengthInCharacters", T::Long, Long{-1}), Opt("bStartIsGivenInUtf8CharactersNotOctets", T::Boolean, false)},
       [](O& o, A& a) -> Variant { return Variant(o.SafeMid(a.Str(0), a.Lng(1), a.Lng(2), a.Bool(3))); }},
      {63, "Rat", K::Function, T::Long, false, {In("sSourceString"), In("sStringToFind")},
       [](O& o, A& a) -> Variant { return Variant(o.Rat(a.Str(0), a.Str(1))); }},
      {64, "SafeRight", K::Function, T::String, false, {In("sSourceString"), In("lLengthInCharacters", T::Long)},
       [](O& o, A& a) -> Variant { return Variant(o.SafeRight(a.Str(0), a.Lng(1))); }},
      {65, "SafeStuff", K::Function, T::String, false, {In("sOriginalText"), In("lStartingPositionInOctets", kVariant), In("iLengthToRemoveInOctets", T::Integer), In("sReplacementText")},
       [](O& o, A& a) -> Variant { return Variant(o.SafeStuff(a.Str(0), a.Var(1), a.Int(2), a.Str(3))); }},
      {69, "LengthInCharacters", K::Function, T::Long, false, {Ref("sString")},
       [](O& o, A& a) -> Variant { std::string p0 = a.Str(0); Variant r(o.LengthInCharacters(p0)); a.Set(0, Variant(p0)); return r; }},
      {72, "IsTrue", K::Function, T::Boolean, false, {In("sInput")},
       [](O& o, A& a) -> Variant { return Variant(o.IsTrue(a.Str(0))); }},
      {250, "SafeLen", K::Function, T::Long, false, {Ref("sString")},
       [](O& o, A& a) -> Variant { std::string p0 = a.Str(0); Variant r(o.SafeLen(p0)); a.Set(0, Variant(p0)); return r; }},
      {278, "AddSpacesAroundDelimiters", K::Function, T::String, false, {In("sInputMarcString")},
       [](O& o, A& a) -> Variant { return Variant(o.AddSpacesAroundDelimiters(a.Str(0))); }},
      {297, "CLCL", K::Function, T::Long, false, {In("sString1"), In("sString2")},
       [](O& o, A& a) -> Variant { return Variant(o.CLCL(a.Str(0), a.Str(1))); }},
      // ---- End of table ----
  };
}

}  // namespace

const std::vector<MemberSpec>& MemberTable() {
  static const std::vector<MemberSpec> table = BuildTable();
  return table;
}

}  // namespace vellum
