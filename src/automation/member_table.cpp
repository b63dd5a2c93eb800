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
[[maybe_unused]] ParamSpec Ref(std::string_view name, T type = T::String) {
  return {name, type, true, false, {}};
}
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
      {37,
       "NormalizationScheme",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return o.NormalizationScheme(); }},
      {38,
       "NormalizationScheme",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue")},
       [](O &o, A &a) -> Variant {
         o.NormalizationScheme(a.Str(0));
         return {};
       }},

      // ---- Character sets ----
      {287,
       "CharacterSetIn",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return o.CharacterSetIn(); }},
      {288,
       "CharacterSetIn",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue")},
       [](O &o, A &a) -> Variant {
         o.CharacterSetIn(a.Str(0));
         return {};
       }},
      {289,
       "CharacterSetOut",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return o.CharacterSetOut(); }},
      {290,
       "CharacterSetOut",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue")},
       [](O &o, A &a) -> Variant {
         o.CharacterSetOut(a.Str(0));
         return {};
       }},
      {20,
       "Leader",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.Leader()); }},
      {24,
       "GetLeaderValue",
       K::Function,
       T::String,
       false,
       {In("MarcLeaderPosition", T::Integer), In("MarcLeaderLength", T::Integer)},
       [](O &o, A &a) -> Variant { return Variant(o.GetLeaderValue(a.Int(0), a.Int(1))); }},
      {39,
       "MarcRecordFormat",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.MarcRecordFormat()); }},
      {13,
       "FldText",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldText()); }},
      {30,
       "FldTag",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldTag()); }},
      {33,
       "FldInd",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldInd()); }},
      {245,
       "FldInd1",
       K::PropertyGet,
       T::String,
       true,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldInd1()); }},
      {247,
       "FldInd2",
       K::PropertyGet,
       T::String,
       true,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldInd2()); }},
      {94,
       "FldIsControl",
       K::PropertyGet,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldIsControl()); }},
      {109,
       "FldDeleted",
       K::PropertyGet,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldDeleted()); }},
      {130,
       "FldDirectory",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldDirectory()); }},
      {116,
       "FldNextTag",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldNextTag()); }},
      {117,
       "FldPrevTag",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldPrevTag()); }},
      {44,
       "FldWasFound",
       K::PropertyGet,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldWasFound()); }},
      {122,
       "FldPointer",
       K::PropertyGet,
       T::Integer,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldPointer()); }},
      {123,
       "FldPointer",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue", T::Integer)},
       [](O &o, A &a) -> Variant {
         o.FldPointer(a.Int(0));
         return {};
       }},
      {133,
       "FldLoadInfo",
       K::Function,
       T::Empty,
       false,
       {Ref("sTag"), Ref("sIndicators"), Ref("sField")},
       [](O &o, A &a) -> Variant {
         std::string p0 = a.Str(0);
         std::string p1 = a.Str(1);
         std::string p2 = a.Str(2);
         o.FldLoadInfo(p0, p1, p2);
         a.Set(0, Variant(p0));
         a.Set(1, Variant(p1));
         a.Set(2, Variant(p2));
         return {};
       }},
      {249,
       "FldGetInfo",
       K::Function,
       T::Empty,
       false,
       {Ref("sTag"), Ref("sIndicators"), Ref("sField")},
       [](O &o, A &a) -> Variant {
         std::string p0 = a.Str(0);
         std::string p1 = a.Str(1);
         std::string p2 = a.Str(2);
         o.FldGetInfo(p0, p1, p2);
         a.Set(0, Variant(p0));
         a.Set(1, Variant(p1));
         a.Set(2, Variant(p2));
         return {};
       }},
      {77,
       "SfdCode",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.SfdCode()); }},
      {79,
       "SfdText",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.SfdText()); }},
      {81,
       "SfdNorm",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.SfdNorm()); }},
      {82,
       "SfdNormNaco",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.SfdNormNaco()); }},
      {110,
       "SfdDeleted",
       K::PropertyGet,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.SfdDeleted()); }},
      {100,
       "SfdWasFound",
       K::PropertyGet,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.SfdWasFound()); }},
      {124,
       "SfdPointer",
       K::PropertyGet,
       T::Integer,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.SfdPointer()); }},
      {125,
       "SfdPointer",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue", T::Integer)},
       [](O &o, A &a) -> Variant {
         o.SfdPointer(a.Int(0));
         return {};
       }},
      {85,
       "SfdMoveFirst",
       K::Function,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.SfdMoveFirst()); }},
      {86,
       "SfdMoveLast",
       K::Function,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.SfdMoveLast()); }},
      {87,
       "SfdMoveNext",
       K::Function,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.SfdMoveNext()); }},
      {88,
       "SfdMovePrev",
       K::Function,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.SfdMovePrev()); }},
      {128,
       "SfdMoveTop",
       K::Function,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.SfdMoveTop()); }},
      {129,
       "SfdMoveBottom",
       K::Function,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.SfdMoveBottom()); }},
      {8,
       "ReplaceCharacters",
       K::Function,
       T::String,
       false,
       {In("sIn"), In("sCharacterToRemove"), OptRef("sReplacementCharacter", T::String, "")},
       [](O &o, A &a) -> Variant {
         std::string p2 = a.Str(2);
         Variant r(o.ReplaceCharacters(a.Str(0), a.Str(1), p2));
         a.Set(2, Variant(p2));
         return r;
       }},
      {49,
       "RemoveSpacesAroundDelimiters",
       K::Function,
       T::String,
       false,
       {In("sText")},
       [](O &o, A &a) -> Variant { return Variant(o.RemoveSpacesAroundDelimiters(a.Str(0))); }},
      {50,
       "RemoveSpaces",
       K::Function,
       T::String,
       false,
       {In("sText")},
       [](O &o, A &a) -> Variant { return Variant(o.RemoveSpaces(a.Str(0))); }},
      {51,
       "RemoveDelimiters",
       K::Function,
       T::String,
       false,
       {In("sMarcText"), Opt("sDelimiterReplacement", T::String, "")},
       [](O &o, A &a) -> Variant { return Variant(o.RemoveDelimiters(a.Str(0), a.Str(1))); }},
      {52,
       "LeftPad",
       K::Function,
       T::String,
       false,
       {In("sIn"), In("iFinishedLengthInOctets", T::Integer),
        Opt("sPaddingCharacter", T::String, "0")},
       [](O &o, A &a) -> Variant { return Variant(o.LeftPad(a.Str(0), a.Int(1), a.Str(2))); }},
      {54,
       "RemoveRepeatedCharacters",
       K::Function,
       T::String,
       false,
       {In("sOriginalString"), Opt("sSingleCharToRemoveIfMultiple", T::String, " ")},
       [](O &o, A &a) -> Variant {
         return Variant(o.RemoveRepeatedCharacters(a.Str(0), a.Str(1)));
       }},
      {55,
       "ExtractSubfield",
       K::Function,
       T::Long,
       false,
       {In("sOriginalField"), In("sSubfieldCodeWithoutDelimiter"), Ref("sReturnedSubfieldText"),
        Opt("lStartingPosition", T::Long, Long{1})},
       [](O &o, A &a) -> Variant {
         std::string p2 = a.Str(2);
         Variant r(o.ExtractSubfield(a.Str(0), a.Str(1), p2, a.Lng(3)));
         a.Set(2, Variant(p2));
         return r;
       }},
      {62,
       "SafeMid",
       K::Function,
       T::String,
       false,
       {In("sSourceString"), In("lStart", T::Long), Opt("lLengthInCharacters", T::Long, Long{-1}),
        Opt("bStartIsGivenInUtf8CharactersNotOctets", T::Boolean, false)},
       [](O &o, A &a) -> Variant {
         return Variant(o.SafeMid(a.Str(0), a.Lng(1), a.Lng(2), a.Bool(3)));
       }},
      {63,
       "Rat",
       K::Function,
       T::Long,
       false,
       {In("sSourceString"), In("sStringToFind")},
       [](O &o, A &a) -> Variant { return Variant(o.Rat(a.Str(0), a.Str(1))); }},
      {64,
       "SafeRight",
       K::Function,
       T::String,
       false,
       {In("sSourceString"), In("lLengthInCharacters", T::Long)},
       [](O &o, A &a) -> Variant { return Variant(o.SafeRight(a.Str(0), a.Lng(1))); }},
      {65,
       "SafeStuff",
       K::Function,
       T::String,
       false,
       {In("sOriginalText"), In("lStartingPositionInOctets", kVariant),
        In("iLengthToRemoveInOctets", T::Integer), In("sReplacementText")},
       [](O &o, A &a) -> Variant {
         return Variant(o.SafeStuff(a.Str(0), a.Var(1), a.Int(2), a.Str(3)));
       }},
      {69,
       "LengthInCharacters",
       K::Function,
       T::Long,
       false,
       {Ref("sString")},
       [](O &o, A &a) -> Variant {
         std::string p0 = a.Str(0);
         Variant r(o.LengthInCharacters(p0));
         a.Set(0, Variant(p0));
         return r;
       }},
      {72,
       "IsTrue",
       K::Function,
       T::Boolean,
       false,
       {In("sInput")},
       [](O &o, A &a) -> Variant { return Variant(o.IsTrue(a.Str(0))); }},
      {250,
       "SafeLen",
       K::Function,
       T::Long,
       false,
       {Ref("sString")},
       [](O &o, A &a) -> Variant {
         std::string p0 = a.Str(0);
         Variant r(o.SafeLen(p0));
         a.Set(0, Variant(p0));
         return r;
       }},
      {278,
       "AddSpacesAroundDelimiters",
       K::Function,
       T::String,
       false,
       {In("sInputMarcString")},
       [](O &o, A &a) -> Variant { return Variant(o.AddSpacesAroundDelimiters(a.Str(0))); }},
      {297,
       "CLCL",
       K::Function,
       T::Long,
       false,
       {In("sString1"), In("sString2")},
       [](O &o, A &a) -> Variant { return Variant(o.CLCL(a.Str(0), a.Str(1))); }},
      // Case-changing string functions
      {61,
       "LCaseFirstWord",
       K::Function,
       T::String,
       false,
       {In("sString")},
       [](O &o, A &a) -> Variant { return Variant(o.LCaseFirstWord(a.Str(0))); }},
      {67,
       "SafeUCase",
       K::Function,
       T::String,
       false,
       {In("sSourceString")},
       [](O &o, A &a) -> Variant { return Variant(o.SafeUCase(a.Str(0))); }},
      {68,
       "UCaseFirstWord",
       K::Function,
       T::String,
       false,
       {In("sString")},
       [](O &o, A &a) -> Variant { return Variant(o.UCaseFirstWord(a.Str(0))); }},
      {71,
       "SafeLCase",
       K::Function,
       T::String,
       false,
       {In("sSourceString")},
       [](O &o, A &a) -> Variant { return Variant(o.SafeLCase(a.Str(0))); }},
      // Character tests
      {132,
       "LastNondiacriticCharacter",
       K::Function,
       T::String,
       false,
       {Ref("sMarcString")},
       [](O &o, A &a) -> Variant {
         std::string p0 = a.Str(0);
         Variant r(o.LastNondiacriticCharacter(p0));
         a.Set(0, Variant(p0));
         return r;
       }},
      {136,
       "StringIsNumeric",
       K::Function,
       T::Boolean,
       false,
       {In("sInString"), Opt("sAdditionalAllowedCharacters", T::String, "")},
       [](O &o, A &a) -> Variant { return Variant(o.StringIsNumeric(a.Str(0), a.Str(1))); }},
      {291,
       "CharCategory",
       K::Function,
       T::String,
       false,
       {In("sChar")},
       [](O &o, A &a) -> Variant { return Variant(o.CharCategory(a.Str(0))); }},
      {292,
       "CharIsAlpha",
       K::Function,
       T::Boolean,
       false,
       {In("sInChar")},
       [](O &o, A &a) -> Variant { return Variant(o.CharIsAlpha(a.Str(0))); }},
      {293,
       "CharIsLower",
       K::Function,
       T::Boolean,
       false,
       {In("sInChar")},
       [](O &o, A &a) -> Variant { return Variant(o.CharIsLower(a.Str(0))); }},
      {294,
       "CharIsNumeric",
       K::Function,
       T::Boolean,
       false,
       {In("sInChar"), OptRef("iReturnValue", T::Integer, Integer{-99})},
       [](O &o, A &a) -> Variant {
         Integer p1 = a.Int(1);
         Variant r(o.CharIsNumeric(a.Str(0), p1));
         a.Set(1, Variant(p1));
         return r;
       }},
      {295,
       "CharIsUpper",
       K::Function,
       T::Boolean,
       false,
       {In("sInChar")},
       [](O &o, A &a) -> Variant { return Variant(o.CharIsUpper(a.Str(0))); }},
      {6,
       "NormalizeStandardNumber",
       K::Function,
       T::String,
       false,
       {Ref("sStandardNumberTag"), Ref("sStandardNumberText")},
       [](O &o, A &a) -> Variant {
         std::string p0 = a.Str(0);
         std::string p1 = a.Str(1);
         Variant r(o.NormalizeStandardNumber(p0, p1));
         a.Set(0, Variant(p0));
         a.Set(1, Variant(p1));
         return r;
       }},
      {22,
       "NormalizeWholeField",
       K::Function,
       T::String,
       false,
       {In("sNormalizationScheme"), In("sMarcFormat"), In("sTag"), In("sIndicators"),
        In("sInputText"), OptRef("sReturnedSubfieldsOfInterestButNotNormalized", T::String, "")},
       [](O &o, A &a) -> Variant {
         std::string p5 = a.Str(5);
         Variant r(o.NormalizeWholeField(a.Str(0), a.Str(1), a.Str(2), a.Str(3), a.Str(4), p5));
         a.Set(5, Variant(p5));
         return r;
       }},
      {25,
       "FldNorm",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldNorm()); }},
      {36,
       "FldNormNACO",
       K::PropertyGet,
       T::String,
       true,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldNormNACO()); }},
      {70,
       "NormString",
       K::Function,
       T::String,
       false,
       {In("sCharacterString"), OptRef("bTrim", T::Boolean, true)},
       [](O &o, A &a) -> Variant {
         bool p1 = a.Bool(1);
         Variant r(o.NormString(a.Str(0), p1));
         a.Set(1, Variant(p1));
         return r;
       }},
      {105,
       "ListSubfieldsForNormalization",
       K::Function,
       T::String,
       true,
       {In("sFormat"), In("sTag")},
       [](O &o, A &a) -> Variant {
         return Variant(o.ListSubfieldsForNormalization(a.Str(0), a.Str(1)));
       }},
      {60,
       "RemoveNonfilingCharacters",
       K::Function,
       T::String,
       false,
       {In("sRecordType"), In("sTag"), Ref("sIndicators"), In("sField")},
       [](O &o, A &a) -> Variant {
         std::string p2 = a.Str(2);
         Variant r(o.RemoveNonfilingCharacters(a.Str(0), a.Str(1), p2, a.Str(3)));
         a.Set(2, Variant(p2));
         return r;
       }},
      // ---- The file reader ----
      {304,
       "FileCharacterizeCharacterSet",
       K::Function,
       T::String,
       true,
       {},
       [](O &o, A &) -> Variant { return o.FileCharacterizeCharacterSet(); }},
      {305,
       "FileClose",
       K::Function,
       T::Empty,
       false,
       {},
       [](O &o, A &) -> Variant {
         o.FileClose();
         return {};
       }},
      {306,
       "FileEnd",
       K::PropertyGet,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FileEnd()); }},
      {307,
       "FileIsSegmented",
       K::PropertyGet,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FileIsSegmented()); }},
      {308,
       "FileName",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FileName()); }},
      {309,
       "FileName",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue")},
       [](O &o, A &a) -> Variant {
         o.FileName(a.Str(0));
         return {};
       }},
      {310,
       "FileOpen",
       K::Function,
       T::Empty,
       false,
       {In("sMarcFileName")},
       [](O &o, A &a) -> Variant {
         o.FileOpen(a.Str(0));
         return {};
       }},
      {311,
       "FileReadNextRecord",
       K::Function,
       T::Boolean,
       false,
       {Ref("sRecord")},
       [](O &o, A &a) -> Variant {
         std::string record = a.Str(0);
         const bool read = o.FileReadNextRecord(record);
         a.Set(0, Variant(std::move(record)));
         return Variant(read);
       }},
      {312,
       "FileRecordIndex",
       K::PropertyGet,
       T::Long,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FileRecordIndex()); }},
      {43,
       "SetFldOrder",
       K::Function,
       T::Empty,
       false,
       {In("sMarcFormat"), In("sBeginTag"), In("sEndTag"), In("iSortMethod", T::Integer)},
       [](O &o, A &a) -> Variant {
         o.SetFldOrder(a.Str(0), a.Str(1), a.Str(2), a.Int(3));
         return {};
       }},
      {251,
       "FldOrderFolder",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldOrderFolder()); }},
      {252,
       "FldOrderFolder",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue")},
       [](O &o, A &a) -> Variant {
         o.FldOrderFolder(a.Str(0));
         return {};
       }},
      {253,
       "SetSfdOrder",
       K::Function,
       T::Empty,
       false,
       {In("sMarcFormat"), In("sTag"), In("sInstruction")},
       [](O &o, A &a) -> Variant {
         o.SetSfdOrder(a.Str(0), a.Str(1), a.Str(2));
         return {};
       }},
      {254,
       "SfdMax",
       K::PropertyGet,
       T::Integer,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.SfdMax()); }},
      {256,
       "SummarizeFieldOrderInstructions",
       K::Function,
       T::String,
       false,
       {Ref("sType")},
       [](O &o, A &a) -> Variant {
         std::string p0 = a.Str(0);
         Variant r(o.SummarizeFieldOrderInstructions(p0));
         a.Set(0, Variant(p0));
         return r;
       }},
      {257,
       "TestFieldOrder",
       K::PropertyGet,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.TestFieldOrder()); }},
      {258,
       "TestFieldOrder",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue", T::Boolean)},
       [](O &o, A &a) -> Variant {
         o.TestFieldOrder(a.Bool(0));
         return {};
       }},
      {259,
       "TestSubfieldOrder",
       K::PropertyGet,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.TestSubfieldOrder()); }},
      {260,
       "TestSubfieldOrder",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue", T::Boolean)},
       [](O &o, A &a) -> Variant {
         o.TestSubfieldOrder(a.Bool(0));
         return {};
       }},
      {261,
       "FldsOutOfOrder",
       K::PropertyGet,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldsOutOfOrder()); }},
      {262,
       "SubfieldsOutOfOrder",
       K::PropertyGet,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.SubfieldsOutOfOrder()); }},
      {263,
       "FldsWithSfdsOutOfOrder",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldsWithSfdsOutOfOrder()); }},
      {264,
       "MarcRecordModified",
       K::PropertyGet,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.MarcRecordModified()); }},
      {265,
       "MakeNoChange",
       K::PropertyGet,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.MakeNoChange()); }},
      {266,
       "MakeNoChange",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue", T::Boolean)},
       [](O &o, A &a) -> Variant {
         o.MakeNoChange(a.Bool(0));
         return {};
       }},
      {267,
       "FldOrderChanged",
       K::PropertyGet,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldOrderChanged()); }},
      {268,
       "SfdOrderChanged",
       K::PropertyGet,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.SfdOrderChanged()); }},
      {298,
       "ClearFldOrder",
       K::Function,
       T::Empty,
       false,
       {In("sMarcFormat")},
       [](O &o, A &a) -> Variant {
         o.ClearFldOrder(a.Str(0));
         return {};
       }},
      {299,
       "ClearSfdOrder",
       K::Function,
       T::Empty,
       false,
       {In("sMarcFormat")},
       [](O &o, A &a) -> Variant {
         o.ClearSfdOrder(a.Str(0));
         return {};
       }},
      {275,
       "SortingIndicatorFor653Field",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.SortingIndicatorFor653Field()); }},
      {276,
       "SortingIndicatorFor653Field",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue")},
       [](O &o, A &a) -> Variant {
         o.SortingIndicatorFor653Field(a.Str(0));
         return {};
       }},
      {17,
       "Nuc",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.Nuc()); }},
      {18,
       "Nuc",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue")},
       [](O &o, A &a) -> Variant {
         o.Nuc(a.Str(0));
         return {};
       }},
      {279,
       "AustralianSubdivisionPractice",
       K::PropertyGet,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.AustralianSubdivisionPractice()); }},
      {280,
       "AustralianSubdivisionPractice",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue", T::Boolean)},
       [](O &o, A &a) -> Variant {
         o.AustralianSubdivisionPractice(a.Bool(0));
         return {};
       }},
      {56,
       "FldMoveFirst",
       K::Function,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldMoveFirst()); }},
      {57,
       "FldMoveNext",
       K::Function,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldMoveNext()); }},
      {58,
       "FldMovePrev",
       K::Function,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldMovePrev()); }},
      {59,
       "FldMoveLast",
       K::Function,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldMoveLast()); }},
      {126,
       "FldMoveTop",
       K::Function,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldMoveTop()); }},
      {127,
       "FldMoveBottom",
       K::Function,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.FldMoveBottom()); }},
      {11,
       "FldFindFirst",
       K::Function,
       T::Boolean,
       false,
       {In("sTagToFind"), Opt("sNormalizedFieldText", T::String, "")},
       [](O &o, A &a) -> Variant { return Variant(o.FldFindFirst(a.Str(0), a.Str(1))); }},
      {14,
       "FldFindNext",
       K::Function,
       T::Boolean,
       false,
       {OptRef("sTagToFind", T::String, ""), Opt("sNormalizedFieldText", T::String, "")},
       [](O &o, A &a) -> Variant {
         std::string p0 = a.Str(0);
         Variant r(o.FldFindNext(p0, a.Str(1)));
         a.Set(0, Variant(p0));
         return r;
       }},
      {106,
       "FldFindLast",
       K::Function,
       T::Boolean,
       false,
       {In("sTagToFind"), Opt("sNormalizedFieldText", T::String, "")},
       [](O &o, A &a) -> Variant { return Variant(o.FldFindLast(a.Str(0), a.Str(1))); }},
      {113,
       "FldFindPrev",
       K::Function,
       T::Boolean,
       false,
       {OptRef("sTagToFind", T::String, ""), Opt("sNormalizedFieldText", T::String, "")},
       [](O &o, A &a) -> Variant {
         std::string p0 = a.Str(0);
         Variant r(o.FldFindPrev(p0, a.Str(1)));
         a.Set(0, Variant(p0));
         return r;
       }},
      {76,
       "SfdFindFirst",
       K::Function,
       T::Boolean,
       false,
       {In("sSubfieldCode"), Opt("sNormalizedSubfieldText", T::String, "")},
       [](O &o, A &a) -> Variant { return Variant(o.SfdFindFirst(a.Str(0), a.Str(1))); }},
      {84,
       "SfdFindNext",
       K::Function,
       T::Boolean,
       false,
       {Opt("sSubfieldCode", T::String, ""), Opt("sNormalizedSubfieldText", T::String, "")},
       [](O &o, A &a) -> Variant { return Variant(o.SfdFindNext(a.Str(0), a.Str(1))); }},
      {111,
       "SfdFindLast",
       K::Function,
       T::Boolean,
       false,
       {In("sSubfieldCode"), Opt("sNormalizedSubfieldText", T::String, "")},
       [](O &o, A &a) -> Variant { return Variant(o.SfdFindLast(a.Str(0), a.Str(1))); }},
      {112,
       "Sfdfindprev",
       K::Function,
       T::Boolean,
       false,
       {Opt("sSubfieldCode", T::String, ""), Opt("sNormalizedSubfieldText", T::String, "")},
       [](O &o, A &a) -> Variant { return Variant(o.Sfdfindprev(a.Str(0), a.Str(1))); }},
      {97,
       "FldTestNext",
       K::Function,
       T::Boolean,
       false,
       {Ref("sTag")},
       [](O &o, A &a) -> Variant {
         std::string p0 = a.Str(0);
         Variant r(o.FldTestNext(p0));
         a.Set(0, Variant(p0));
         return r;
       }},
      {98,
       "FldTestFirst",
       K::Function,
       T::Boolean,
       false,
       {Ref("sTag")},
       [](O &o, A &a) -> Variant {
         std::string p0 = a.Str(0);
         Variant r(o.FldTestFirst(p0));
         a.Set(0, Variant(p0));
         return r;
       }},
      {118,
       "FldTestPrev",
       K::Function,
       T::Boolean,
       false,
       {In("sTag")},
       [](O &o, A &a) -> Variant { return Variant(o.FldTestPrev(a.Str(0))); }},
      {119,
       "FldTestLast",
       K::Function,
       T::Boolean,
       false,
       {Ref("sTag")},
       [](O &o, A &a) -> Variant {
         std::string p0 = a.Str(0);
         Variant r(o.FldTestLast(p0));
         a.Set(0, Variant(p0));
         return r;
       }},
      {99,
       "SfdTestFirst",
       K::Function,
       T::Boolean,
       false,
       {In("sSubfieldCode")},
       [](O &o, A &a) -> Variant { return Variant(o.SfdTestFirst(a.Str(0))); }},
      {101,
       "SfdTestNext",
       K::Function,
       T::Boolean,
       false,
       {In("sSubfieldCode")},
       [](O &o, A &a) -> Variant { return Variant(o.SfdTestNext(a.Str(0))); }},
      {120,
       "SfdTestPrev",
       K::Function,
       T::Boolean,
       false,
       {In("sSubfieldCode")},
       [](O &o, A &a) -> Variant { return Variant(o.SfdTestPrev(a.Str(0))); }},
      {104,
       "TagCompare",
       K::Function,
       T::Boolean,
       false,
       {In("sTagWantedOrListOfTags"), In("sComparisonTag"),
        Opt("iTagWantedLength", T::Integer, Integer{0})},
       [](O &o, A &a) -> Variant { return Variant(o.TagCompare(a.Str(0), a.Str(1), a.Int(2))); }},
      {74,
       "DumpArray",
       K::Function,
       T::Empty,
       false,
       {OptRef("sTagList", T::String, "")},
       [](O &o, A &a) -> Variant {
         std::string p0 = a.Str(0);
         o.DumpArray(p0);
         a.Set(0, Variant(p0));
         return {};
       }},
      // Fixed fields
      {19,
       "Get008Value",
       K::Function,
       T::String,
       false,
       {In("Marc008Position", T::Integer), In("Marc008Length", T::Integer)},
       [](O &o, A &a) -> Variant { return Variant(o.Get008Value(a.Int(0), a.Int(1))); }},
      {32,
       "Fld008Length",
       K::PropertyGet,
       T::Integer,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.Fld008Length()); }},
      {103,
       "GetFixedField",
       K::Function,
       T::String,
       false,
       {In("iMarcStartingPosition", T::Integer), In("iLength", T::Integer)},
       [](O &o, A &a) -> Variant { return Variant(o.GetFixedField(a.Int(0), a.Int(1))); }},
      {282,
       "Change008Value",
       K::Function,
       T::Empty,
       false,
       {In("iStartingPosition", T::Integer), In("sNew008Value")},
       [](O &o, A &a) -> Variant {
         o.Change008Value(a.Int(0), a.Str(1));
         return {};
       }},
      {283,
       "ChangeFixedField",
       K::Function,
       T::Empty,
       false,
       {In("iMarcStartingPosition", T::Integer), In("iLength", T::Integer), In("sNewValue")},
       [](O &o, A &a) -> Variant {
         o.ChangeFixedField(a.Int(0), a.Int(1), a.Str(2));
         return {};
       }},
      {15,
       "FldAdd",
       K::Function,
       T::Empty,
       false,
       {In("sNewTag"), Opt("sNewIndicators", T::String, ""), Opt("sNewFieldText", T::String, ""),
        Opt("bForceToFirstPosition", T::Boolean, false)},
       [](O &o, A &a) -> Variant {
         o.FldAdd(a.Str(0), a.Str(1), a.Str(2), a.Bool(3));
         return {};
       }},
      {108,
       "FldAddGeneric",
       K::Function,
       T::Empty,
       false,
       {In("sNewTag"), In("sNewIndicators"), In("sNewFieldText"),
        OptRef("iForceTagLength", T::Integer, Integer{-1})},
       [](O &o, A &a) -> Variant {
         Integer p3 = a.Int(3);
         o.FldAddGeneric(a.Str(0), a.Str(1), a.Str(2), p3);
         a.Set(3, Variant(p3));
         return {};
       }},
      {28,
       "FldInsertAfter",
       K::Function,
       T::Empty,
       false,
       {In("sNewTag"), In("sNewInd"), In("sNewFieldText")},
       [](O &o, A &a) -> Variant {
         o.FldInsertAfter(a.Str(0), a.Str(1), a.Str(2));
         return {};
       }},
      {29,
       "FldInsertBefore",
       K::Function,
       T::Empty,
       false,
       {In("sNewTag"), In("sNewInd"), In("sNewFieldText")},
       [](O &o, A &a) -> Variant {
         o.FldInsertBefore(a.Str(0), a.Str(1), a.Str(2));
         return {};
       }},
      {40,
       "FldChange",
       K::Function,
       T::Empty,
       false,
       {In("sTag"), In("sIndicators"), In("sField")},
       [](O &o, A &a) -> Variant {
         o.FldChange(a.Str(0), a.Str(1), a.Str(2));
         return {};
       }},
      {255,
       "FldReset",
       K::Function,
       T::Empty,
       false,
       {In("sTag"), In("sIndicators"), In("sField")},
       [](O &o, A &a) -> Variant {
         o.FldReset(a.Str(0), a.Str(1), a.Str(2));
         return {};
       }},
      {31,
       "FldTag",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue")},
       [](O &o, A &a) -> Variant {
         o.FldTag(a.Str(0));
         return {};
       }},
      {34,
       "FldInd",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue")},
       [](O &o, A &a) -> Variant {
         o.FldInd(a.Str(0));
         return {};
       }},
      {246,
       "FldInd1",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue", kVariant)},
       [](O &o, A &a) -> Variant {
         o.FldInd1(a.Var(0));
         return {};
       }},
      {248,
       "FldInd2",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue", kVariant)},
       [](O &o, A &a) -> Variant {
         o.FldInd2(a.Var(0));
         return {};
       }},
      {27,
       "FldDelete",
       K::Function,
       T::Empty,
       false,
       {},
       [](O &o, A &) -> Variant {
         o.FldDelete();
         return {};
       }},
      {114,
       "FldUndelete",
       K::Function,
       T::Empty,
       false,
       {},
       [](O &o, A &) -> Variant {
         o.FldUndelete();
         return {};
       }},
      {90,
       "FldShiftUp",
       K::Function,
       T::Empty,
       false,
       {},
       [](O &o, A &) -> Variant {
         o.FldShiftUp();
         return {};
       }},
      {91,
       "FldShiftDown",
       K::Function,
       T::Empty,
       false,
       {},
       [](O &o, A &) -> Variant {
         o.FldShiftDown();
         return {};
       }},
      {75,
       "SfdAdd",
       K::Function,
       T::Empty,
       false,
       {In("sSubfieldCode"), In("sSubfieldText")},
       [](O &o, A &a) -> Variant {
         o.SfdAdd(a.Str(0), a.Str(1));
         return {};
       }},
      {95,
       "SfdInsertBefore",
       K::Function,
       T::Empty,
       false,
       {In("sSubfieldCode"), In("sSubfieldText")},
       [](O &o, A &a) -> Variant {
         o.SfdInsertBefore(a.Str(0), a.Str(1));
         return {};
       }},
      {96,
       "SfdInsertAfter",
       K::Function,
       T::Empty,
       false,
       {In("sSubfieldCode"), In("sSubfieldText")},
       [](O &o, A &a) -> Variant {
         o.SfdInsertAfter(a.Str(0), a.Str(1));
         return {};
       }},
      {92,
       "SfdShiftLeft",
       K::Function,
       T::Empty,
       false,
       {},
       [](O &o, A &) -> Variant {
         o.SfdShiftLeft();
         return {};
       }},
      {93,
       "SfdShiftRight",
       K::Function,
       T::Empty,
       false,
       {},
       [](O &o, A &) -> Variant {
         o.SfdShiftRight();
         return {};
       }},
      {83,
       "SfdChange",
       K::Function,
       T::Empty,
       false,
       {In("sSubfieldCode"), In("sSubfieldText")},
       [](O &o, A &a) -> Variant {
         o.SfdChange(a.Str(0), a.Str(1));
         return {};
       }},
      {78,
       "SfdCode",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue")},
       [](O &o, A &a) -> Variant {
         o.SfdCode(a.Str(0));
         return {};
       }},
      {80,
       "SfdText",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue")},
       [](O &o, A &a) -> Variant {
         o.SfdText(a.Str(0));
         return {};
       }},
      {12,
       "FldText",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue")},
       [](O &o, A &a) -> Variant {
         o.FldText(a.Str(0));
         return {};
       }},
      {89,
       "SfdDelete",
       K::Function,
       T::Empty,
       false,
       {},
       [](O &o, A &) -> Variant {
         o.SfdDelete();
         return {};
       }},
      {115,
       "SfdUndelete",
       K::Function,
       T::Empty,
       false,
       {},
       [](O &o, A &) -> Variant {
         o.SfdUndelete();
         return {};
       }},
      {107,
       "SfdDelim",
       K::Function,
       T::String,
       false,
       {In("sSubfieldCode")},
       [](O &o, A &a) -> Variant { return Variant(o.SfdDelim(a.Str(0))); }},
      {121,
       "SfdMake",
       K::Function,
       T::String,
       false,
       {Ref("sSubfieldCode"), Ref("sSubfieldText")},
       [](O &o, A &a) -> Variant {
         std::string p0 = a.Str(0);
         std::string p1 = a.Str(1);
         Variant r(o.SfdMake(p0, p1));
         a.Set(0, Variant(p0));
         a.Set(1, Variant(p1));
         return r;
       }},
      // Record text in and out
      {7,
       "MarcRecordIn",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.MarcRecordIn()); }},
      {9,
       "MarcRecordIn",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue")},
       [](O &o, A &a) -> Variant {
         o.MarcRecordIn(a.Str(0));
         return {};
       }},
      {10,
       "IsMarc",
       K::Function,
       T::Boolean,
       false,
       {In("sSuspect")},
       [](O &o, A &a) -> Variant { return Variant(o.IsMarc(a.Str(0))); }},
      {16,
       "NewRecord",
       K::Function,
       T::Empty,
       false,
       {In("sRecordType"), Opt("sBibliographicLevel", T::String, "m")},
       [](O &o, A &a) -> Variant {
         o.NewRecord(a.Str(0), a.Str(1));
         return {};
       }},
      {23,
       "MarcRecordOut",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.MarcRecordOut()); }},
      {21,
       "Leader",
       K::PropertyLet,
       T::Empty,
       false,
       {In("vNewValue")},
       [](O &o, A &a) -> Variant {
         o.Leader(a.Str(0));
         return {};
       }},
      {284,
       "ChangeLeaderValue",
       K::Function,
       T::Empty,
       false,
       {In("iStartingPosition", T::Integer), In("sNewLeaderValue")},
       [](O &o, A &a) -> Variant {
         o.ChangeLeaderValue(a.Int(0), a.Str(1));
         return {};
       }},
      {47,
       "SetFormatCode",
       K::Function,
       T::String,
       false,
       {Opt("sMarcLeader", T::String, "")},
       [](O &o, A &a) -> Variant { return Variant(o.SetFormatCode(a.Str(0))); }},
      {46,
       "SerialBibliographicRecord",
       K::Function,
       T::Boolean,
       false,
       {Opt("sLeader", T::String, "")},
       [](O &o, A &a) -> Variant { return Variant(o.SerialBibliographicRecord(a.Str(0))); }},
      {26,
       "IsAuthority",
       K::PropertyGet,
       T::Boolean,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.IsAuthority()); }},
      {285,
       "CharacterEncodingScheme",
       K::PropertyGet,
       T::String,
       false,
       {},
       [](O &o, A &) -> Variant { return Variant(o.CharacterEncodingScheme()); }},
      // ---- End of table ----
  };
}

} // namespace

const std::vector<MemberSpec> &MemberTable() {
  static const std::vector<MemberSpec> table = BuildTable();
  return table;
}

} // namespace vellum
