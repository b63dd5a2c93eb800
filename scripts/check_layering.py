#!/usr/bin/env python3
"""Checks every #include of src/, include/ and tools/ against the project's layering.

Every file of src/ is at one of two levels. Object-free files (cores) hold tables and free
functions that need no record object: they neither name the record object nor include a header
that does. Member code holds the record object's operations (`Utf8MarcRecordClass::...`) or
otherwise names an object. The folders of src/ stand in the include order of ORDER below; both
levels follow it:

- A file includes files of its own folder, of the folders named before its folder in its row, and
  of lower rows, and the public automation types (include/vellumcrafter/automation_types.h). Within
  a row only the earlier folders may be included, never the later ones, so the order is acyclic.
- A file of another folder is included only when it is object-free, except for the record object
  itself: member code, which sits above the record layer, also includes any file of src/record/
  (the record header among them) and of src/platform/.
- No header outside src/record/ includes the record header; the record header, like all of
  src/record/, includes only src/record/, src/platform/ and the public automation types.
- The public headers never include src/. The tool uses the public headers, its own files and, as
  a host that sets them up, the platform layers (src/platform/). src/automation/ stands on top and
  also includes the public headers.

Usage: scripts/check_layering.py [--root DIR]   (default: the repository holding this script)
Exit status 0 when every include follows the rules, 1 otherwise.
"""

import argparse
import os
import re
import subprocess
import sys
from pathlib import Path

# The include order of the folders of src/, lowest row first. Within a row a folder may include
# the folders named before it: the tree needs platform -> record (octets.h), normalize ->
# charprops (case and category tables), legacy -> display (hex display) and xml -> legacy
# (Windows-1252 input).
ORDER = [
    ("record", "platform"),                      # record primitives, the platform layers
    ("charprops", "normalize", "translate"),     # character properties, normalization, MARC-8
    ("display", "legacy", "cataloging", "xml"),  # the forms built on them
    ("automation",),                             # the public class and its dispatch
]
TYPES = "include/vellumcrafter/automation_types.h"
RECORD_HEADER = "src/record/utf8_marc_record.h"
# Member code of any folder also includes these folders: the record object and its platform.
RECORD_LAYER = ("record", "platform")
# A file that names one of these classes (outside comments and strings) is member code; so is one
# that includes such a header.
OBJECT_CLASSES = re.compile(r"\b(Utf8MarcRecordClass|Utf8Vellumcrafter)\b")
SOURCE_SUFFIXES = {".h", ".hpp", ".inc", ".cpp", ".cc"}
HEADER_SUFFIXES = {".h", ".hpp", ".inc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
COMMENTS_AND_STRINGS = re.compile(
    r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S
)

PLACE = {folder: (row, at) for row, folders in enumerate(ORDER) for at, folder in enumerate(folders)}
ORDER_TEXT = "; ".join(", ".join(f"{name}/" for name in row) for row in ORDER)


def folder_of(path):
    """The folder of src/ a path lies in; "types", "public" or "tools" outside src/; else None."""
    parts = Path(path).parts
    if path == TYPES:
        return "types"
    if parts[0] == "include":
        return "public"
    if parts[0] == "tools":
        return "tools"
    if parts[0] == "src" and len(parts) > 2 and parts[1] in PLACE:
        return parts[1]
    return None


def precedes(lower, upper):
    """True when folder `lower` stands before folder `upper` in the include order."""
    return PLACE[lower] < PLACE[upper]


def source_files(root):
    listed = subprocess.run(
        ["git", "-C", str(root), "ls-files", "-z", "--cached", "--others", "--exclude-standard",
         "--", "src", "include", "tools"],
        capture_output=True,
    )
    if listed.returncode == 0:
        names = {n for n in listed.stdout.decode().split("\0") if n}
    else:
        names = {str(p.relative_to(root)) for d in ("src", "include", "tools")
                 for p in (root / d).rglob("*")}
    return sorted(n for n in names
                  if Path(n).suffix in SOURCE_SUFFIXES and (root / n).is_file())


def resolve(root, source, quote, target):
    """The repository path an include names, with its "." and ".." steps taken, or None for a
    system header. A name that starts with "./" or "../" is read from the including file's
    folder only; any other is looked for there (quoted names) and then under src/ and include/.
    The path is checked as the file it reaches, so "../xml/x.h" from src/record/ is src/xml/x.h."""
    relative = target.startswith("./") or target.startswith("../")
    bases = [str(Path(source).parent)] if quote == '"' or relative else []
    if not relative:
        bases += ["src", "include"]
    for base in bases:
        candidate = os.path.normpath(str(Path(base) / target))
        if (root / candidate).is_file():
            return Path(candidate).as_posix()
    return None


class Tree:
    def __init__(self, root):
        self.root = root
        self.files = source_files(root)
        self.includes = {}  # file -> [(line number, written, resolved or None, quote)]
        self.names_object = {}
        for name in self.files:
            text = (root / name).read_text(encoding="utf-8", errors="replace")
            found = []
            for number, line in enumerate(text.splitlines(), 1):
                match = INCLUDE.match(line)
                if match:
                    quote, written = match.groups()
                    found.append((number, written, resolve(root, name, quote, written), quote))
            self.includes[name] = found
            code = COMMENTS_AND_STRINGS.sub(" ", text)
            self.names_object[name] = bool(OBJECT_CLASSES.search(code))
        self._object_free = {}

    def object_free(self, path, seen=()):
        """True for a file that neither names an object nor includes a header that does."""
        if path not in self._object_free:
            if path in seen:
                return True  # a cycle decides nothing; the other headers on it do
            free = not self.names_object.get(path, False) and all(
                self.object_free(target, seen + (path,))
                for _, _, target, _ in self.includes.get(path, [])
                if target is not None
            )
            self._object_free[path] = free
        return self._object_free[path]


def check_include(tree, source, number, written, target, quote):
    """None when the include follows the rules, else the message that names the rule it breaks."""
    where = f'{source}:{number}: #include "{written}"'
    if target is None:
        if quote == '"':
            return f"{where} names no file of the repository"
        return None
    source_folder, target_folder = folder_of(source), folder_of(target)
    if target_folder is None:
        return f"{where}: {target} is in a folder the include order does not place"
    if source_folder == "public":
        if target_folder in ("public", "types"):
            return None
        return f"{where}: a public header includes {target}; include/ never includes src/"
    if source_folder == "tools":
        if target_folder in ("tools", "public", "types", "platform"):
            return None
        return f"{where}: the tool includes {target}; tools/ only uses the public headers " \
               "(include/vellumcrafter/), the platform layers (src/platform/) and its own files"
    if (Path(source).suffix in HEADER_SUFFIXES and target == RECORD_HEADER
            and source_folder != "record"):
        return f"{where}: a header outside src/record/ includes the record header; " \
               "forward-declare Utf8MarcRecordClass or move what needs it into a .cpp"
    if target_folder == "types" or target_folder == source_folder:
        return None
    if target_folder == "public":
        if source_folder == "automation":
            return None
        return f"{where}: only src/automation/ includes the public headers"
    if target_folder == "tools":
        return f"{where}: src/ never includes the tool's files"
    member = not tree.object_free(source)
    if member and target_folder in RECORD_LAYER:
        return None  # the record object and its platform, below all member code
    if not precedes(target_folder, source_folder):
        rule = f"{source_folder}/ includes only its own folder, the folders before it in its " \
               f"row and lower rows, in the order {ORDER_TEXT}"
        if member and source_folder in RECORD_LAYER:
            rule = f"{source_folder}/ is at the bottom of the order: its files include only " \
                   "src/record/, src/platform/ and the public automation types"
        return f"{where} ({target}, {target_folder}/) breaks the include order: {rule}"
    if not tree.object_free(target):
        return f"{where} ({target}) includes {target_folder}/ member code (it names or " \
               "includes the record object); another folder includes only a folder's " \
               "object-free files, and of the record object only src/record/"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=str(Path(__file__).resolve().parent.parent))
    root = Path(parser.parse_args().root).resolve()
    tree = Tree(root)
    problems, count = [], 0
    for source in tree.files:
        if folder_of(source) is None:
            problems.append(f"{source}: in a folder the include order does not place")
            continue
        for number, written, target, quote in tree.includes[source]:
            count += target is not None
            problem = check_include(tree, source, number, written, target, quote)
            if problem:
                problems.append(problem)
    if problems:
        for problem in problems:
            print(f"layering: {problem}", file=sys.stderr)
        return 1
    headers = [f for f in tree.files if f.startswith("src/") and Path(f).suffix in HEADER_SUFFIXES]
    free = sum(tree.object_free(h) for h in headers)
    print(f"layering: {count} project includes in {len(tree.files)} files of src/, include/, "
          f"tools/ follow the order {ORDER_TEXT} ({free} of {len(headers)} headers of src/ "
          "object-free)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
