#!/usr/bin/env python3
"""Writes the generated data of the character-property tables in src/charprops/.

The category runs come from the Unicode 3.2.0 database that Python keeps for IDNA
(unicodedata.ucd_3_2_0): its general category per code point, "ZZ" where it gives a
compatibility decomposition, and no category where it gives Cn. The later-additions, filled
ranges and exceptions that turn it into the Unicode 3.0 table are applied by the C++ code.

The case runs are the simple case mappings of a newer UnicodeData.txt (Debian's unicode-data
package: /usr/share/unicode) cut to the Unicode 3.0 repertoire, both key and mapped character,
with DerivedAge.txt of the same release deciding the repertoire. The one mapping that changed
for a character of that repertoire (U+03F2) is set back to its Unicode 3.0 value.

Each file's header names its inputs and their versions, so a re-run on another machine can tell
a changed input from a changed generator.

Usage: scripts/make_charprops_data.py [--out DIR] [--ucd FOLDER]
  --out   where to write, at the files' paths in the repository (default: the repository root)
  --ucd   the Unicode data folder (default: /usr/share/unicode)
"""

import argparse
import os
import re
import subprocess
import sys
import unicodedata
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
CATEGORY_PATH = "src/charprops/category_table_data.inc"
CASE_PATH = "src/charprops/case_table_data.inc"
UCD32 = unicodedata.ucd_3_2_0


def python_ucd32_input():
    python = "%d.%d" % sys.version_info[:2]
    return (
        f"Python {python} unicodedata.ucd_3_2_0 "
        f"(Unicode {UCD32.unidata_version}; module data {unicodedata.unidata_version})"
    )


def debian_package_of(path):
    """The Debian package and version that installed path, or None off Debian."""
    try:
        owner = subprocess.run(
            ["dpkg-query", "-S", os.path.realpath(path)],
            capture_output=True, text=True, check=True,
        ).stdout.split(":")[0]
        version = subprocess.run(
            ["dpkg-query", "-W", "-f=${Version}", owner],
            capture_output=True, text=True, check=True,
        ).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    return f"Debian {owner} {version}" if owner and version else None


def ucd_input(ucd):
    """Names UnicodeData.txt and DerivedAge.txt with the release DerivedAge.txt's header gives.

    UnicodeData.txt carries no version of its own; the folder's ReadMe.txt, when present, must
    name the same release, so that the two files are known to belong together.
    """
    for name in ("UnicodeData.txt", "DerivedAge.txt"):
        if not os.path.isfile(f"{ucd}/{name}"):
            sys.exit(
                f"{sys.argv[0]}: {ucd}/{name} is missing: install the Unicode data "
                "(Debian package unicode-data) or pass --ucd FOLDER"
            )
    with open(f"{ucd}/DerivedAge.txt", encoding="utf-8") as f:
        found = re.match(r"# DerivedAge-(\d+\.\d+\.\d+)\.txt", f.readline())
    if not found:
        sys.exit(f"{sys.argv[0]}: {ucd}/DerivedAge.txt does not name its version on its first line")
    version = found.group(1)
    if os.path.isfile(f"{ucd}/ReadMe.txt"):
        with open(f"{ucd}/ReadMe.txt", encoding="utf-8") as f:
            named = re.search(r"Version (\d+\.\d+\.\d+) of the Unicode Standard", f.read())
        if named and named.group(1) != version:
            sys.exit(
                f"{sys.argv[0]}: {ucd} mixes releases: DerivedAge.txt is {version}, "
                f"ReadMe.txt names {named.group(1)}"
            )
    text = f"UnicodeData.txt and DerivedAge.txt of Unicode {version}"
    package = debian_package_of(f"{ucd}/UnicodeData.txt")
    return f"{text} ({package})" if package else text


def base_category(cp):
    general = UCD32.category(chr(cp))
    if general == "Cn":
        return "None"
    if UCD32.decomposition(chr(cp)).startswith("<"):
        return "ZZ"
    return general


def category_runs():
    runs = []
    for cp in range(0x10000):
        value = base_category(cp)
        if not runs or runs[-1][1] != value:
            runs.append((cp, value))
    return runs


def repertoire_30(ucd):
    ages = {}
    with open(f"{ucd}/DerivedAge.txt", encoding="utf-8") as f:
        for line in f:
            line = line.split("#")[0].strip()
            if not line:
                continue
            span, age = (part.strip() for part in line.split(";"))
            first, _, last = span.partition("..")
            for cp in range(int(first, 16), int(last or first, 16) + 1):
                ages[cp] = tuple(int(n) for n in age.split("."))
    return {
        cp
        for cp in range(0x10000)
        if ages.get(cp, (99,)) <= (3, 0) and UCD32.category(chr(cp)) != "Cn"
    }


def case_maps(ucd):
    repertoire = repertoire_30(ucd)
    lower, upper = {}, {}
    with open(f"{ucd}/UnicodeData.txt", encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            cp = int(fields[0], 16)
            if cp not in repertoire:
                continue
            for table, field in ((upper, fields[12]), (lower, fields[13])):
                if field and int(field, 16) in repertoire:
                    table[cp] = int(field, 16)
    upper[0x03F2] = 0x03A3
    return lower, upper


def case_runs(table):
    """Runs of keys a stride of 1 or 2 apart that share one delta, longest first."""
    keys = sorted(table)
    runs, i = [], 0
    while i < len(keys):
        first = keys[i]
        delta = table[first] - first
        best = (first, first, 1, delta, i)
        for stride in (1, 2):
            j = i
            while (
                j + 1 < len(keys)
                and keys[j + 1] == keys[j] + stride
                and table[keys[j + 1]] - keys[j + 1] == delta
            ):
                j += 1
            if keys[j] > best[1]:
                best = (first, keys[j], stride, delta, j)
        runs.append(best[:4])
        i = best[4] + 1
    expanded = {
        cp: cp + delta
        for first, last, stride, delta in runs
        for cp in range(first, last + 1, stride)
    }
    assert expanded == table
    return runs


def header(*inputs):
    return (
        "// Generated by scripts/make_charprops_data.py; do not edit by hand.\n"
        "// clang-format off\n"
        f"// Inputs: {'; '.join(inputs)}\n"
    )


def open_output(out, path):
    target = Path(out) / path
    target.parent.mkdir(parents=True, exist_ok=True)
    return open(target, "w", encoding="utf-8")


def write_category(out):
    runs = category_runs()
    items = [f"{{0x{cp:04X}, k{value}}}," for cp, value in runs]
    with open_output(out, CATEGORY_PATH) as f:
        f.write(header(python_ucd32_input()))
        f.write(f"// Unicode 3.2.0 general categories of U+0000-FFFF in {len(runs)} runs; each run\n")
        f.write("// lasts until the next one begins. kZZ marks a compatibility decomposition.\n")
        f.write("constexpr CategoryRun kUnicode32CategoryRuns[] = {\n")
        for k in range(0, len(items), 6):
            f.write("    " + " ".join(items[k : k + 6]) + "\n")
        f.write("};\n// clang-format on\n")


def write_case(out, ucd, ucd_named):
    lower, upper = case_maps(ucd)
    with open_output(out, CASE_PATH) as f:
        f.write(header(python_ucd32_input(), ucd_named))
        for name, table in (("kLowercaseRuns", lower), ("kUppercaseRuns", upper)):
            runs = case_runs(table)
            f.write(f"// {len(table)} simple mappings in {len(runs)} runs: first, last, stride, delta.\n")
            f.write(f"constexpr CaseRun {name}[] = {{\n")
            items = [f"{{0x{a:04X}, 0x{b:04X}, {s}, {d}}}," for a, b, s, d in runs]
            for k in range(0, len(items), 3):
                f.write("    " + " ".join(items[k : k + 3]) + "\n")
            f.write("};\n")
        f.write("// clang-format on\n")


def main():
    parser = argparse.ArgumentParser(description="Writes the data of src/charprops/.")
    parser.add_argument("--out", default=str(REPO), help="output root (default: the repository)")
    parser.add_argument(
        "--ucd", default="/usr/share/unicode", help="Unicode data folder (default: %(default)s)"
    )
    args = parser.parse_args()
    ucd_named = ucd_input(args.ucd)  # before writing anything, so a missing input writes nothing
    write_category(args.out)
    write_case(args.out, args.ucd, ucd_named)


if __name__ == "__main__":
    main()
