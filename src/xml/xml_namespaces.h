// The namespace names and schema locations that the XML documents of the record object declare.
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

} // namespace vellum::xml
