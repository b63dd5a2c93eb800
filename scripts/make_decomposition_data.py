#!/usr/bin/env python3
"""Writes the compatibility-decomposition table of the character object in src/normalize/.

One row for every character below U+10000 that Unicode 3.0 assigns and whose decomposition
mapping begins with a formatting tag (<compat>, <font>, <square>, ...): the mapping's code points
as listed, one level deep, with no further decomposition and no reordering. The mappings come from
the Unicode 3.2.0 database that Python keeps for IDNA (unicodedata.ucd_3_2_0); no character of the
3.0 repertoire changed its tagged mapping later. That repertoire is cut from it with DerivedAge.txt
of a newer release (Debian's unicode-data package: /usr/share/unicode), as for the character
properties (scripts/make_charprops_data.py).

Eighteen folding rows are added: the letters that MARC-8 Extended Latin codes as letters of their
own, folded to plain ASCII letters. The small eth folds to "d", like the other small letters.

The counts by tag, by range and in all are checked before anything is written, so a changed input
cannot slip through as a silently different table.

Usage: scripts/make_decomposition_data.py [--out DIR] [--ucd FOLDER]
  --out   where to write, at the file's path in the repository (default: the repository root)
  --ucd   the Unicode data folder holding DerivedAge.txt (default: /usr/share/unicode)
"""

import argparse
import collections
import os
import re
import subprocess
import sys
import unicodedata
from pathlib import Path

from unicode_inputs import debian_package_of, python_ucd32_input, repertoire_30

REPO = Path(__file__).resolve().parent.parent
OUT_PATH = "src/normalize/compatibility_decomposition_data.inc"
UCD32 = unicodedata.ucd_3_2_0

FOLDING_ROWS = {
    0x00C6: "AE", 0x00D8: "O", 0x00DE: "TH", 0x00E6: "ae", 0x00F0: "d", 0x00F8: "o",
    0x00FE: "th", 0x0110: "D", 0x0111: "d", 0x0131: "i", 0x0141: "L", 0x0142: "l",
    0x0152: "OE", 0x0153: "oe", 0x01A0: "O", 0x01A1: "o", 0x01AF: "U", 0x01B0: "u",
}

EXPECTED_TAGS = {
    "compat": 660, "font": 37, "noBreak": 5, "initial": 171, "medial": 82, "final": 240,
    "isolated": 237, "circle": 197, "super": 48, "sub": 15, "vertical": 21, "wide": 102,
    "narrow": 122, "small": 26, "square": 193, "fraction": 16,
}
# First code point of each of the seven ranges the rows are counted by, and the rows in each.
RANGE_STARTS = [0x0000, 0x0800, 0x2E9F, 0x32FF, 0xFB50, 0xFC80, 0xFE30, 0x10000]
EXPECTED_RANGE_ROWS = [85, 294, 532, 272, 271, 320, 416]
# Rows whose one-level mapping is not the full compatibility decomposition.
EXPECTED_NOT_NFKD = 179




def derived_age_input(ucd):
    path = f"{ucd}/DerivedAge.txt"
    if not os.path.isfile(path):
        sys.exit(
            f"{sys.argv[0]}: {path} is missing: install the Unicode data "
            "(Debian package unicode-data) or pass --ucd FOLDER"
        )
    with open(path, encoding="utf-8") as f:
        found = re.match(r"# DerivedAge-(\d+\.\d+\.\d+)\.txt", f.readline())
    if not found:
        sys.exit(f"{sys.argv[0]}: {path} does not name its version on its first line")
    text = f"DerivedAge.txt of Unicode {found.group(1)}"
    package = debian_package_of(path)
    return f"{text} ({package})" if package else text



def compatibility_rows(ucd):
    """{code point: (tag, [code points])} for every tagged mapping of the 3.0 repertoire."""
    rows = {}
    for cp in sorted(repertoire_30(ucd)):
        mapping = UCD32.decomposition(chr(cp))
        if mapping.startswith("<"):
            tag, *points = mapping.split()
            rows[cp] = (tag.strip("<>"), [int(p, 16) for p in points])
    return rows


def check(rows):
    tags = collections.Counter(tag for tag, _ in rows.values())
    problems = []
    if dict(tags) != EXPECTED_TAGS:
        problems.append(f"rows by tag {dict(tags)}, expected {EXPECTED_TAGS}")
    not_nfkd = sum(
        1 for cp, (_, points) in rows.items()
        if "".join(map(chr, points)) != UCD32.normalize("NFKD", chr(cp))
    )
    if not_nfkd != EXPECTED_NOT_NFKD:
        problems.append(f"{not_nfkd} rows differ from NFKD, expected {EXPECTED_NOT_NFKD}")
    keys = set(rows) | set(FOLDING_ROWS)
    if len(keys) != len(rows) + len(FOLDING_ROWS):
        problems.append("a folding row has a compatibility mapping too")
    by_range = [
        sum(1 for cp in keys if RANGE_STARTS[i] <= cp < RANGE_STARTS[i + 1]) for i in range(7)
    ]
    if by_range != EXPECTED_RANGE_ROWS:
        problems.append(f"rows by range {by_range}, expected {EXPECTED_RANGE_ROWS}")
    if problems:
        sys.exit(f"{sys.argv[0]}: the input does not give the Unicode 3.0 table: " + "; ".join(problems))


def octet_literal(text):
    return '"' + "".join("\\x%02X" % b for b in text.encode("utf-8")) + '"'


def main():
    parser = argparse.ArgumentParser(description="Writes the decomposition table of src/normalize/.")
    parser.add_argument("--out", default=str(REPO), help="output root (default: the repository)")
    parser.add_argument(
        "--ucd", default="/usr/share/unicode", help="Unicode data folder (default: %(default)s)"
    )
    args = parser.parse_args()
    age_named = derived_age_input(args.ucd)
    rows = compatibility_rows(args.ucd)
    check(rows)
    table = {cp: (tag, "".join(map(chr, points))) for cp, (tag, points) in rows.items()}
    table.update({cp: ("fold", text) for cp, text in FOLDING_ROWS.items()})

    target = Path(args.out) / OUT_PATH
    target.parent.mkdir(parents=True, exist_ok=True)
    with open(target, "w", encoding="ascii") as out:
        out.write("// Generated by scripts/make_decomposition_data.py; do not edit by hand.\n")
        out.write("// clang-format off\n")
        out.write(f"// Inputs: {python_ucd32_input()}; {age_named}\n")
        out.write(f"// {len(rows)} compatibility rows of Unicode 3.0 (tagged mappings, one level deep) and\n")
        out.write(f"// {len(FOLDING_ROWS)} folding rows of the MARC-8 Extended Latin letters, ascending by key:\n")
        out.write("// the octet value of the character's UTF-8 form, and the result's UTF-8 octets.\n")
        out.write("constexpr DecompositionRow kDecompositionRows[] = {\n")
        for cp in sorted(table):
            tag, text = table[cp]
            key = int.from_bytes(chr(cp).encode("utf-8"), "big")
            points = " ".join("%04X" % ord(c) for c in text)
            out.write(f"    {{0x{key:X}, {octet_literal(text)}}}, // U+{cp:04X} {tag}: {points}\n")
        out.write("};\n")
        out.write("// clang-format on\n")


if __name__ == "__main__":
    main()
