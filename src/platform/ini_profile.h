// Reading sections of INI-style profile files, the way the order configuration files were written
// for: a profile file holds "[Section]" headers, each followed by "key=value" lines.
#pragma once

#include <string>
#include <vector>

namespace vellum::platform {

// The lines of one section of a profile file, in file order. The section name is matched without
// regard to ASCII case; only the first section of that name is read. A UTF-8 byte-order mark is
// skipped and lines may end with CR LF or LF. Each line comes back with the blanks and tabs at
// both ends removed and, in a key=value line, those around the first "=" as well ("245 = ab"
// gives "245=ab"). Empty lines are left out; every other line (comments and repeated keys
// included) is given as it stands, so the caller's own line rules decide. A missing file or
// section gives no lines, and so does a file that cannot be read (ReadProfileFile). The section
// is read whole, however long it is.
std::vector<std::string> ReadProfileSection(const std::string &sFilePath,
                                            const std::string &sSectionName);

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

} // namespace vellum::platform
