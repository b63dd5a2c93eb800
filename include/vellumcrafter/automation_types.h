// Automation types at the boundary of the library: the 16- and 32-bit integers, the small
// Variant, and the automation error that carries number, source and description.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>

namespace vellum {

using Integer = std::int16_t;
using Long = std::int32_t;

// Automation Boolean values as late-bound callers see them.
inline constexpr Integer kAutomationTrue = -1;
inline constexpr Integer kAutomationFalse = 0;

class AutomationError : public std::runtime_error {
public:
  AutomationError(Long number, std::string source, std::string description)
      : std::runtime_error(description), number_(number), source_(std::move(source)),
        description_(std::move(description)) {}

  Long Number() const { return number_; }
  const std::string &Source() const { return source_; }
  const std::string &Description() const { return description_; }

private:
  Long number_;
  std::string source_;
  std::string description_;
};

// Standard automation error numbers used across the library.
namespace errors {
inline constexpr Long kInvalidCall = 5;     // invalid procedure call or argument
inline constexpr Long kOverflow = 6;        // overflow
inline constexpr Long kNoCurrentObject = 9; // subscript out of range
inline constexpr Long kTypeMismatch = 13;
inline constexpr Long kInvalidUseOfNull = 94;
inline constexpr Long kInvalidPropertyValue = 380;
inline constexpr Long kNoPrinter = 484;           // no printer to measure lines against
inline constexpr Long kNoSuchMember = 438;        // object doesn't support this property or method
inline constexpr Long kArgumentNotOptional = 449; // argument not optional
inline constexpr Long kWrongArgumentCount = 450;  // wrong number of arguments or invalid property
                                                  // assignment
} // namespace errors

// Octets of a record file that a read passed over because they held no record that could be
// read: from the octet `first` (counted from 0 at the start of the file) to the octet `last`, or
// to the end of the file, and why. An empty reason: the read passed over nothing.
struct SkippedStretch {
  std::int64_t first = 0;
  std::int64_t last = 0;
  bool toEndOfFile = false;
  std::string reason;
};

// One thing the last record load did to the record text it was given, beyond storing its fields
// as they stand: a directory entry it made no field of, a field it keeps empty, a field whose
// text it wrote over, a field or record text it mended. `tag` is the entry's tag as the directory
// gives it ("" for a note on the whole record); `message` says what happened, whole, in words
// ("field 500 left out: its directory entry gives the length 0000").
struct LoadNote {
  enum class Kind {
    kEntryLeftOut,     // the record holds no field of the entry (or of what there is of it)
    kKeptEmpty,        // the record holds the field without text: record text cannot carry it
    kTextReplaced,     // a later 008's text written over the first 008's
    kIndicatorsMended, // a subfield delimiter stood among a data field's indicators
    kTextCut,          // a terminator inside a field's text: the rest of the field is left out
    kRecordTextMended, // the record text's stated length or terminator made right
    kLengthMended,     // an entry's length that does not end on the field's terminator: the
                       // field is read up to its terminator
    kUnterminated,     // no terminator at the end of an entry's length nor after it before the
                       // next field: the field is kept as the entry gives it
    kMarc8Unread,      // the translation into UTF-8 could not read all of a field's MARC-8: the
                       // octets it could not read are kept as "[MARC+...]"
    kCodeNotAscii,     // a subfield code is not ASCII: translated alone, never with its text;
                       // the note says what each such code the record text holds was written
                       // as, and there is none for a field whose codes it holds none of
  };
  Kind kind = Kind::kEntryLeftOut;
  std::string tag;
  std::string message;
};

// Octets of a record file from the octet `first` to the octet `last`, both counted from 0 at the
// start of the file; `last` below `first` when the span holds nothing.
struct OctetSpan {
  std::int64_t first = 0;
  std::int64_t last = -1;
};

struct Empty {
  bool operator==(const Empty &) const = default;
};
struct Null {
  bool operator==(const Null &) const = default;
};

enum class VarType { Empty, Null, Boolean, Integer, Long, Double, String };

// The library's own Variant: Empty, Null, Boolean, Integer, Long, Double or String (an octet
// string).
class Variant {
public:
  Variant() = default;
  Variant(Null) : value_(Null{}) {}
  Variant(bool b) : value_(b) {}
  Variant(Integer i) : value_(i) {}
  Variant(Long l) : value_(l) {}
  Variant(double d) : value_(d) {}
  Variant(std::string s) : value_(std::move(s)) {}
  Variant(const char *s) : value_(std::string(s)) {}

  VarType Type() const { return static_cast<VarType>(value_.index()); }
  bool IsEmpty() const { return Type() == VarType::Empty; }
  bool IsNull() const { return Type() == VarType::Null; }

  bool AsBooleanValue() const { return std::get<bool>(value_); }
  Integer AsIntegerValue() const { return std::get<Integer>(value_); }
  Long AsLongValue() const { return std::get<Long>(value_); }
  double AsDoubleValue() const { return std::get<double>(value_); }
  const std::string &AsStringValue() const { return std::get<std::string>(value_); }

  // Conversions as automation performs them (errors 13, 6, 94 on failure).
  Long ToLong() const;
  Integer ToInteger() const;
  bool ToBoolean() const;
  double ToDouble() const;
  std::string ToString() const;

  bool operator==(const Variant &) const = default;

private:
  std::variant<Empty, Null, bool, Integer, Long, double, std::string> value_;
};

} // namespace vellum
