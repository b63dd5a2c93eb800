#!/usr/bin/env python3
"""Checks every #include of src/, include/ and tools/ against the project's layering.

Dependencies point down: the record object's folder with platform/ at the bottom, charprops/,
normalize/ and translate/ on it, legacy/, display/, cataloging/ and xml/ above them, automation/
on top. The public headers never include src/; the tool uses the public headers, its own files
and, as a host that sets them up, the platform layers (src/platform/). Besides the table below,
any folder of src/ may include another folder's object-free headers (the tables and free
functions that need no record object), and no header outside src/record/ includes the record
header.

Usage: scripts/check_layering.py [--root DIR]   (default: the repository holding this script)
Exit status 0 when every include follows the rules, 1 otherwise.
"""

import argparse
import re
import subprocess
import sys
from pathlib import Path

# The layering: a file belongs to the first row whose path it starts with, and may include files
# of its own row and of the rows listed as below it.
LOWER = ["record", "platform", "types"]
CORE = ["charprops", "normalize", "translate"] + LOWER
ABOVE_CORE = ["legacy", "display", "cataloging", "xml"] + CORE
LAYERS = [
    # name         files                                        may include
    ("types",      "include/vellumcrafter/automation_types.h",  []),
    ("public",     "include/",                                  ["types"]),
    ("platform",   "src/platform/",                             ["types"]),
    ("record",     "src/record/",                               ["platform", "types"]),
    ("charprops",  "src/charprops/",                            LOWER),
    ("normalize",  "src/normalize/",                            LOWER),
    ("translate",  "src/translate/",                            LOWER),
    ("legacy",     "src/legacy/",                               CORE),
    ("display",    "src/display/",                              CORE),
    ("cataloging", "src/cataloging/",                           CORE),
    ("xml",        "src/xml/",                                  CORE),
    ("automation", "src/automation/",                           ABOVE_CORE + ["public"]),
    ("tools",      "tools/",                                    ["public", "types", "platform"]),
]
MAY_INCLUDE = {name: set(below) | {name} for name, _, below in LAYERS}
RECORD_HEADER = "src/record/utf8_marc_record.h"
# A header that names one of these classes (outside comments and strings) is not object-free;
# neither is one that includes such a header.
OBJECT_CLASSES = re.compile(r"\b(Utf8MarcRecordClass|Utf8Vellumcrafter)\b")
SOURCE_SUFFIXES = {".h", ".hpp", ".inc", ".cpp", ".cc"}
HEADER_SUFFIXES = {".h", ".hpp", ".inc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
COMMENTS_AND_STRINGS = re.compile(
    r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S
)


def layer_of(path):
    for name, prefix, _ in LAYERS:
        if path == prefix or path.startswith(prefix) and prefix.endswith("/"):
            return name
    return None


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
    """The repository path an include names, or None for a system header."""
    bases = [str(Path(source).parent)] if quote == '"' else []
    for base in bases + ["src", "include"]:
        candidate = Path(base) / target
        if (root / candidate).is_file():
            return str(candidate)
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

    def object_free(self, header, seen=()):
        """True for a header that neither names the record object nor includes one that does."""
        if header not in self._object_free:
            if header in seen:
                return True  # a cycle decides nothing; the other headers on it do
            free = not self.names_object.get(header, False) and all(
                self.object_free(target, seen + (header,))
                for _, _, target, _ in self.includes.get(header, [])
                if target is not None
            )
            self._object_free[header] = free
        return self._object_free[header]


def check_include(tree, source, number, written, target, quote):
    where = f"{source}:{number}"
    if target is None:
        if quote == '"':
            return f'{where}: #include "{written}" names no file of the repository'
        return None
    if source.startswith("include/") and not target.startswith("include/"):
        return f"{where}: a public header includes {target}; include/ never includes src/"
    if source.startswith("tools/") and not (
        target.startswith("tools/") or target.startswith("include/vellumcrafter/")
        or target.startswith("src/platform/")
    ):
        return f"{where}: the tool includes {target}; tools/ only uses the public headers " \
               "(include/vellumcrafter/), the platform layers (src/platform/) and its own files"
    if (Path(source).suffix in HEADER_SUFFIXES and target == RECORD_HEADER
            and not source.startswith("src/record/")):
        return f"{where}: a header outside src/record/ includes the record header " \
               f"{RECORD_HEADER}; forward-declare Utf8MarcRecordClass or move what needs it " \
               "into a .cpp"
    source_layer, target_layer = layer_of(source), layer_of(target)
    for path, layer in ((source, source_layer), (target, target_layer)):
        if layer is None:
            return f"{where}: {path} is in a folder the layering table does not place"
    if target_layer in MAY_INCLUDE[source_layer]:
        return None
    if target.startswith("src/") and source.startswith("src/") and tree.object_free(target):
        return None
    return f"{where}: {source_layer}/ includes {target}, which belongs to {target_layer}/, a " \
           f"layer not below {source_layer}/, and is not object-free (it names or includes the " \
           "record object)"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=str(Path(__file__).resolve().parent.parent))
    root = Path(parser.parse_args().root).resolve()
    tree = Tree(root)
    problems, count = [], 0
    for source in tree.files:
        if layer_of(source) is None:
            problems.append(f"{source}: in a folder the layering table does not place")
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
          f"tools/ follow the layers ({free} of {len(headers)} headers of src/ object-free)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
