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

// MADS: its schema, named alone in the MADS document's xsi:schemaLocation.
inline constexpr std::string_view kMadsSchemaLocation =
    "http://www.loc.gov/standards/mads/mads.xsd";

// The proxy a MODS location puts before an 856 Handle ("hdl:") address.
inline constexpr std::string_view kHandleUrlPrefix = "http://hdl.handle.net/";

// Dublin Core in RDF: the document type of the 2001-11-28 DTD, the RDF syntax, and the Dublin Core
// elements 1.1 and qualifiers 1.0.
inline constexpr std::string_view kDublinCoreRdfDtdPublicId =
    "-//DUBLIN CORE//DCMES DTD 2001/11/28//EN";
inline constexpr std::string_view kDublinCoreRdfDtdSystemId =
    "http://dublincore.org/documents/2001/11/28/dcmes-xml/dcmes-xml-dtd.dtd";
inline constexpr std::string_view kRdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
inline constexpr std::string_view kDublinCoreNamespace = "http://purl.org/dc/elements/1.1/";
inline constexpr std::string_view kDublinCoreQualifiersNamespace =
    "http://purl.org/dc/qualifiers/1.0/";

// OAI Dublin Core 2.0 and its schema.
inline constexpr std::string_view kOaiDublinCoreNamespace =
    "http://www.openarchives.org/OAI/2.0/oai_dc/";
inline constexpr std::string_view kOaiDublinCoreSchemaLocation =
    "http://www.openarchives.org/OAI/2.0/oai_dc.xsd";

} // namespace vellum::xml
