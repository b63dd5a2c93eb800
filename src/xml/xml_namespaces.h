// The namespace names and schema locations that the XML documents of the record object declare,
// and the addresses they write.
#pragma once

#include <string_view>

namespace vellum::xml {

// MARCXML: the MARC 21 slim schema.
inline constexpr std::string_view kMarcXmlNamespace = "http://www.loc.gov/MARC21/slim";
inline constexpr std::string_view kMarcXmlSchemaLocation =
    "http://www.loc.gov/standards/marcxml/schema/MARC21slim.xsd";

// XML Schema instance attributes (xsi:schemaLocation).
inline constexpr std::string_view kXmlSchemaInstanceNamespace =
    "http://www.w3.org/2001/XMLSchema-instance";

// MODS version 3, its 3.2 schema, and the XLink attributes a MODS collection declares.
inline constexpr std::string_view kModsNamespace = "http://www.loc.gov/mods/v3";
inline constexpr std::string_view kModsSchemaLocation =
    "http://www.loc.gov/standards/mods/v3/mods-3-2.xsd";
inline constexpr std::string_view kXlinkNamespace = "http://www.w3.org/1999/xlink";

// The proxy a MODS location puts before an 856 Handle ("hdl:") address.
inline constexpr std::string_view kHandleUrlPrefix = "http://hdl.handle.net/";

} // namespace vellum::xml
