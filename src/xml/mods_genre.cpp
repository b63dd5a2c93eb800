// The genre group of the MODS document: the genres the fixed fields give for the record's format,
// then one genre for each 655.
#include <span>
#include <string>
#include <string_view>

#include "record/utf8_marc_record.h"
#include "xml/mods_values.h"
#include "xml/xml_text.h"

namespace vellum {

namespace {

struct GenreTerm {
  char code;
  std::string_view term;
};

// 008/24-27 of books and serials; serials pass over "j".
constexpr GenreTerm kNatureOfContents[] = {
    {'a', "abstract or summary"},
    {'b', "bibliography"},
    {'c', "catalog"},
    {'d', "dictionary"},
    {'e', "encyclopedia"},
    {'f', "handbook"},
    {'g', "legal article"},
    {'i', "index"},
    {'j', "patent"},
    {'k', "discography"},
    {'l', "legislation"},
    {'m', "theses"},
    {'n', "survey of literature"},
    {'o', "review"},
    {'p', "programmed text"},
    {'q', "filmography"},
    {'r', "directory"},
    {'s', "statistics"},
    {'t', "technical report"},
    {'v', "legal case and case notes"},
    {'w', "law report or digest"},
    {'z', "treaty"},
};

// 008/33 of books.
constexpr GenreTerm kLiteraryForm[] = {
    {'1', "fiction"}, {'c', "comic strip"},   {'d', "drama"},  {'e', "essay"},
    {'f', "novel"},   {'h', "humor, satire"}, {'i', "letter"}, {'j', "short story"},
    {'p', "poetry"},  {'s', "speech"},
};

// 008/33 of visual materials.
constexpr GenreTerm kVisualMaterial[] = {
    {'a', "art original"},
    {'b', "kit/graphic"},
    {'c', "art reproduction"},
    {'d', "diorama"},
    {'f', "filmstrip"},
    {'i', "picture"},
    {'k', "graphic"},
    {'l', "technical drawing"},
    {'m', "motion picture"},
    {'n', "chart"},
    {'o', "flash card"},
    {'p', "microscope slide"},
    {'q', "model"},
    {'r', "realia"},
    {'s', "slide"},
    {'t', "transparency"},
    {'v', "videorecording"},
    {'w', "toy"},
};

// 008/30-31 of music and sound recordings, "k" before "i".
constexpr GenreTerm kSoundRecordingText[] = {
    {'a', "autobiography"},
    {'b', "biography"},
    {'c', "conference publication"},
    {'d', "drama"},
    {'e', "essay"},
    {'f', "fiction"},
    {'g', "reporting"},
    {'h', "history"},
    {'k', "humor, satire"},
    {'i', "instruction"},
    {'j', "language instruction"},
    {'m', "memoir"},
    {'o', "folktale"},
    {'p', "poetry"},
    {'r', "rehearsal"},
    {'s', "speech"},
    {'t', "interview"},
};

// 008/26 of computer files.
constexpr GenreTerm kComputerFile[] = {
    {'a', "numeric data"}, {'e', "database"}, {'f', "font"}, {'g', "game"}, {'h', "sound"},
};

// 008/25 of maps.
constexpr GenreTerm kCartographic[] = {
    {'a', "map"}, {'b', "map"}, {'c', "map"}, {'d', "globe"}, {'e', "atlas"},
};

// 008/21 of serials.
constexpr GenreTerm kSerialType[] = {
    {'d', "database"},  {'l', "looseleaf"},  {'m', "series"},
    {'n', "newspaper"}, {'p', "periodical"}, {'w', "web site"},
};

// The second indicator of a 655 and the authority it names; 7 takes the field's $2.
constexpr GenreTerm kGenreAuthority[] = {
    {'0', "lcsh"}, {'1', "lcshac"}, {'2', "mesh"}, {'3', "nal"}, {'5', "csh"}, {'6', "rvm"},
};

class GenreWriter {
public:
  GenreWriter(const Utf8MarcRecordClass &record, std::string &out, const std::string &crlfTabTab)
      : record_(record), out_(out), crlfTabTab_(crlfTabTab),
        tag_("genre authority=" + record.AddQuotes("marcgt")) {}

  void Write(std::string_view term) {
    out_ += crlfTabTab_;
    out_ += record_.XmlTags(tag_, std::string(term));
  }

  // A genre for each row whose code occurs anywhere in the value, in the table's order.
  void Contains(const std::string &value, std::span<const GenreTerm> table, char skipped = '\0') {
    for (const GenreTerm &row : table) {
      if (row.code != skipped && value.find(row.code) != std::string::npos)
        Write(row.term);
    }
  }

  // The genre of the row whose code is the one-character value; false when none matches.
  bool Equals(const std::string &value, std::span<const GenreTerm> table) {
    if (value.size() != 1)
      return false;
    for (const GenreTerm &row : table) {
      if (row.code == value[0]) {
        Write(row.term);
        return true;
      }
    }
    return false;
  }

private:
  const Utf8MarcRecordClass &record_;
  std::string &out_;
  const std::string &crlfTabTab_;
  std::string tag_;
};

} // namespace

std::string &Utf8MarcRecordClass::XmlRecordOutGenreSection(std::string &sOut,
                                                           const std::string &sCrlfTabTab) {
  // The fixed values of the designated 008, which the document keeps using once it is deleted.
  const auto the008 = [this](int position, int length) {
    return xml::Designated008Value(FieldAt(Field008Index), position, length);
  };
  GenreWriter genres(*this, sOut, sCrlfTabTab);
  const std::string format = MarcRecordFormat();
  if (format == "B") {
    genres.Contains(the008(24, 4), kNatureOfContents);
    if (the008(29, 1) == "1")
      genres.Write("conference publication");
    if (the008(30, 1) == "1")
      genres.Write("festschrift");
    genres.Equals(the008(33, 1), kLiteraryForm);
    const std::string biography = the008(34, 1);
    if (biography == "a" || biography == "b" || biography == "c" || biography == "d")
      genres.Write("biography");
  } else if (format == "D") {
    genres.Equals(the008(26, 1), kComputerFile);
  } else if (format == "F") {
    genres.Equals(the008(33, 1), kVisualMaterial);
  } else if (format == "M") {
    genres.Contains(the008(30, 2), kSoundRecordingText);
  } else if (format == "P") {
    if (!genres.Equals(the008(25, 1), kCartographic)) {
      // Every live 007 in record order, whatever an earlier find remembered.
      FldMoveTop();
      while (FldMoveNext(true)) {
        if (FldTag() != "007")
          continue;
        const std::string kind = FldText().substr(0, 2);
        if (kind == "ad")
          genres.Write("atlas");
        else if (kind == "aj")
          genres.Write("map");
        else if (kind == "aq")
          genres.Write("model");
        else if (kind == "ar")
          genres.Write("remote sensing image");
      }
    }
  } else if (format == "S") {
    genres.Equals(the008(21, 1), kSerialType);
    genres.Contains(the008(24, 4), kNatureOfContents, 'j');
    if (the008(29, 1) == "1")
      genres.Write("conference publication");
  }
  return sOut;
}

void Utf8MarcRecordClass::XmlModsGenre655Step(std::string &sOut) {
  FldMoveTop();
  while (FldMoveNext(true)) {
    if (FldTag() != "655")
      continue;
    const std::string indicators = FldInd();
    const char second = indicators.size() >= 2 ? indicators[1] : '\0';
    std::string attribute;
    if (second == '7') {
      if (SfdFindFirst("2"))
        attribute = " authority=" + AddQuotes(xml::ModsValue(*this, SfdText()));
    } else {
      for (const GenreTerm &row : kGenreAuthority) {
        if (row.code == second)
          attribute = " authority=" + AddQuotes(std::string(row.term));
      }
    }
    // The element takes the field from its first subfield, wherever the $2 search left the cursor.
    SfdMoveTop();
    const std::string element =
        XmlAssembleElement("genre" + attribute, 0, "abvxyz", "", " - ", false, false);
    if (element.empty())
      continue;
    sOut += xml::kCrlfTabTab;
    sOut += element;
  }
}

void Utf8MarcRecordClass::XmlModsGenreGroup(std::string &sOut) {
  XmlRecordOutGenreSection(sOut, std::string(xml::kCrlfTabTab));
  XmlModsGenre655Step(sOut);
}

} // namespace vellum
