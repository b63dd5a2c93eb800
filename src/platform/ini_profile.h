// Reading sections of INI-style profile files, the way the order configuration files were written
// for: a profile file holds "[Section]" headers, each followed by "key=value" lines.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellum::platform {

// The lines of one section of a profile file, in file order. The section name is matched without
// regard to ASCII case; only the first section of that name is read. A UTF-8 byte-order mark is
// skipped and lines may end with CR LF or LF. Each line comes back with the blanks and tabs at
// both ends removed and, in a key=value line, those around the first "=" as well ("245 = ab"
// gives "245=ab"). Empty lines are left out; every other line (comments and repeated keys
// included) is given as it stands, so the caller's own line rules decide. A missing file or
// section gives no lines, and so does a file that cannot be read (ReadProfileFile). A section
// longer than kProfileSectionLimit is cut there (ProfileSectionOf).
std::vector<std::string> ReadProfileSection(const std::string &sFilePath,
                                            const std::string &sSectionName);

// The most of a section that is read: its lines as ReadProfileSection gives them, one octet
// standing between each two, hold at most this many characters, as the profile reader of the
// platform the order files were written for fills its buffer of 32001 characters (the last one
// ends the list). The rest of a longer section is left out, and the line the bound falls in is
// cut there.
inline constexpr std::size_t kProfileSectionLimit = 32000;

struct ProfileSection {
  std::vector<std::string> lines;
  bool cut = false; // the section holds more than kProfileSectionLimit characters
};

// The section of a profile file's text, as ReadProfileSection reads it from the file.
ProfileSection ProfileSectionOf(std::string_view content, std::string_view sectionName);

// The whole content of a profile file, as ReadProfileSection reads it: 0 when it was read, else
// the system's error number, with `content` empty: ENOENT for a missing file, and the reason a
// file that is there cannot be opened or read (a folder of that name among them). Nothing is
// thrown.
int ReadProfileFile(const std::string &sFilePath, std::string &content);

// Whether FindProfileFile takes a file named sName for sFileName: the names are the same but for
// ASCII case.
bool IsProfileFileName(const std::string &sName, const std::string &sFileName);

// The path of the file named sFileName in sFolder, matching the name without regard to ASCII
// case: the files come from a platform whose file names ignore case. The folder may end with "/",
// with "\" or with neither. An exact match wins; among files that differ only by case, the one
// that sorts first is taken. Without a match the exact path is returned (reading it then gives
// nothing).
std::string FindProfileFile(const std::string &sFolder, const std::string &sFileName);

// What FindProfileFile finds: the path, and the system's reason the folder could not be listed
// when the name was looked for there without regard to case (a folder that may be searched but not
// listed, mode 711), else 0: a file whose name differs by case alone may then stand there unseen.
struct FoundProfileFile {
  std::string path;
  int listError = 0;
};
FoundProfileFile LookForProfileFile(const std::string &sFolder, const std::string &sFileName);

// A profile file of a folder as it was read: the path it was found at (FindProfileFile), and its
// text, or the system's reason it could not be read (ReadProfileFile: ENOENT when it is not
// there).
struct ProfileFileText {
  std::string path;
  int error = 0;
  std::string content;
  // Why the folder could not be listed when the file was looked for without regard to case
  // (LookForProfileFile), or 0.
  int listError = 0;
};

// Finds the file named sFileName in sFolder and reads it whole, once: the installed handler's
// answer when it gives one, else the file system's.
ProfileFileText ReadProfileFileInFolder(const std::string &sFolder, const std::string &sFileName);

// A host that has read the profile files already (before it opened its output, say) hands their
// texts over, so that nothing reads them again: it answers for a folder (as given, with or
// without a separator at its end) and a file name, or gives std::nullopt to leave that file to
// the file system.
using ProfileFileHandler = std::function<std::optional<ProfileFileText>(
    const std::string &sFolder, const std::string &sFileName)>;

// Installs the handler for the calling thread (objects are used on the thread that created them).
// Pass an empty function to go back to the file system alone. Returns the previous handler.
ProfileFileHandler SetProfileFileHandler(ProfileFileHandler handler);

} // namespace vellum::platform
