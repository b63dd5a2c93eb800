// The element lines the two Dublin Core documents (RDF and OAI) share. Each line is added as CR LF
// followed by its text, without indentation; every value taken from the record is converted to
// UTF-8 on its own, made well-formed and escaped.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vellum {
class Utf8MarcRecordClass;
}

namespace vellum::xml {

// Adds one line: CR LF and the text (an empty text leaves an empty line).
void AppendDcLine(std::string &document, std::string_view line);

// Element assembly of every lower-case subfield code from where the subfield cursor stands,
// joined by the separators (one plain separator, or a map of codes and separators).
std::string DcAssembleAll(Utf8MarcRecordClass &record, const std::string &element,
                          const std::string &separators = " ");

// Calls `visit` with the record's field cursor on each live field whose tag `wanted` accepts, in
// record order.
void ForEachDcField(Utf8MarcRecordClass &record,
                    const std::function<bool(const std::string &)> &wanted,
                    const std::function<void()> &visit);

// The separators of the subject fields: subdivisions after " -- ", under 630 a $z after "-- ".
std::string_view DcSubjectSeparators(std::string_view tag);

// Whether the tag is one of the subject fields 600, 610, 611, 630, 650 and 651.
bool IsDcSubjectTag(std::string_view tag);

// "dc:title" from the first 245 and every 130, 210, 240, 242, 246, 730 and 740; "dc:creator" from
// every 100, 110 and 111; "dc:contributor" from every 700, 710, 711 and 720.
void AppendDcTitlesAndNames(Utf8MarcRecordClass &record, std::string &document);

// "dc:description" from every 5XX whose tag `excluded` does not list (tags separated by blanks).
void AppendDcDescriptions(Utf8MarcRecordClass &record, std::string &document,
                          std::string_view excluded);

// What the publication lines learn for the lines after them.
struct DcPublication {
  bool firstPublicationHasDate = false; // the first 260 has a live $c
  std::string reproductionFormat;       // the first $e of the first 533, converted and escaped
  bool hasReproductionFormat = false;   // that $e exists and its text is not empty
};

// "dc:publisher" from the first 260's $a and then its $b on (each only when not empty), "dc:date"
// from its $g on and its $c on, and from the first 533's $d on.
DcPublication AppendDcPublication(Utf8MarcRecordClass &record, std::string &document);

// The characters of the 008 at the 0-based position, converted and escaped.
std::string Dc008Value(Utf8MarcRecordClass &record, int position, int length);

// "dc:type" by leader/06 and leader/07, "dc:format" and "dc:identifier" from 856, "dc:format" from
// 533 $e or 300 $a and from 340, "dc:source" from 786, "dc:language" from 546, the first 041 and
// 008/35-37.
void AppendDcTypeToLanguage(Utf8MarcRecordClass &record, std::string &document,
                            const DcPublication &publication);

} // namespace vellum::xml
