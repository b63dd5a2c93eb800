// The record object's getters of named special characters and of the control characters. The
// named ones come from the table of record/named_characters.h through the character object: its
// UTF-8 form while Utf8Mode is set, else its MARC-8 form for OutputCharacterSet.
#include "record/octets.h"
#include "record/utf8_marc_record.h"

namespace vellum {

// Utf8Mode is tested on each call, not when the getter is defined, so a getter's result follows a
// later CharacterSetOut. This kind passes no character set, so its MARC-8 form is requested the
// same way for V, O, M and L.
#define VELLUM_RECORD_NAMED_GETTER_Pair(name, objectName)                                          \
  std::string Utf8MarcRecordClass::Marc##name() {                                                  \
    Utf8CharClass &character = CharObj();                                                          \
    return Utf8Mode ? character.Utf8##objectName() : character.Marc8##objectName();                \
  }
// For characters whose MARC-8 form is asked for by set: after CharacterSetOut("v") the setting is
// "V" and Utf8Mode is false, so the getter calls the Marc8 method with "V". After "ULC" Utf8Mode
// is true and the set is not consulted.
#define VELLUM_RECORD_NAMED_GETTER_PairV(name, objectName)                                         \
  std::string Utf8MarcRecordClass::Marc##name() {                                                  \
    Utf8CharClass &character = CharObj();                                                          \
    return Utf8Mode ? character.Utf8##objectName()                                                 \
                    : character.Marc8##objectName(OutputCharacterSet);                             \
  }
// MARC-8 has no form for the bidirectional formatting characters.
#define VELLUM_RECORD_NAMED_GETTER_Utf8Only(name, objectName)                                      \
  std::string Utf8MarcRecordClass::Marc##name() {                                                  \
    Utf8CharClass &character = CharObj();                                                          \
    return Utf8Mode ? character.Utf8##objectName() : std::string();                                \
  }
// Expands to nothing, so a table row of this kind defines no getter here. The macro must still
// exist, because the dispatcher below pastes its name.
#define VELLUM_RECORD_NAMED_GETTER_MarcOnly(name, objectName)
#define VELLUM_RECORD_NAMED_GETTER_Utf8Alias(name, objectName)
// Selects the macro by pasting the row's kind onto the prefix: kind Pair calls the macro ending in
// _Pair. Further columns of a row fall into the variadic part and are dropped.
#define VELLUM_RECORD_NAMED_GETTER(kind, name, objectName, ...)                                    \
  VELLUM_RECORD_NAMED_GETTER_##kind(name, objectName)

// A kind used in the table without a matching macro above leaves an undefined name here and stops
// the build.
VELLUM_NAMED_CHARACTERS(VELLUM_RECORD_NAMED_GETTER)

#undef VELLUM_RECORD_NAMED_GETTER
#undef VELLUM_RECORD_NAMED_GETTER_Utf8Alias
#undef VELLUM_RECORD_NAMED_GETTER_MarcOnly
#undef VELLUM_RECORD_NAMED_GETTER_Utf8Only
#undef VELLUM_RECORD_NAMED_GETTER_PairV
#undef VELLUM_RECORD_NAMED_GETTER_Pair

std::string Utf8MarcRecordClass::MarcEscape() { return std::string(1, octets::kEscape); }
// These getters pass on neither Utf8Mode nor OutputCharacterSet; the character object alone
// supplies the result.
std::string Utf8MarcRecordClass::MarcDelimiter() { return CharObj().MarcDelimiter(); }
std::string Utf8MarcRecordClass::MarcEndOfField() { return CharObj().MarcEndOfField(); }
std::string Utf8MarcRecordClass::MarcEndOfRecord() { return CharObj().MarcEndOfRecord(); }
std::string Utf8MarcRecordClass::MarcFill() { return CharObj().MarcFill(); }
std::string Utf8MarcRecordClass::MarcNonSortBegin() { return CharObj().MarcNonSortBegin(); }
std::string Utf8MarcRecordClass::MarcNonSortEnd() { return CharObj().MarcNonSortEnd(); }

} // namespace vellum
