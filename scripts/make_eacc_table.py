#!/usr/bin/env python3
"""Writes the EACC code table of src/translate/ from the Library of Congress code tables.

The input is codetables.xml of the corpus (loc/codetables.xml): its codeTable "East Asian",
characterSet "Chinese, Japanese, Korean (EACC)", holds one <code> per EACC character with the
three octets in <marc> and the character in <ucs>. The private-use characters of the component
input method and of ancient hangul also carry an <alt> (U+3013 GETA MARK, a stand-in for display);
the table keeps <ucs>, so that every code keeps a character of its own.

It writes src/translate/eacc_table_data.inc with two arrays of vellum::eacc::Entry:
  kEntries      every pair, ascending by code
  kByCodePoint  for every distinct character, the lowest code that gives it, ascending by
                character

Before writing, it checks the table against what the translators rely on (its size, order,
shared characters, private-use runs and a few known rows) and stops with a message otherwise.

Usage: scripts/make_eacc_table.py [--out DIR] [--corpus DIR]
  --out     where to write, at the file's path in the repository (default: the repository root)
  --corpus  the corpus folder holding loc/codetables.xml (default: ../shared/corpus beside the
            repository)
"""

import argparse
import hashlib
import sys
import xml.etree.ElementTree as ET
from collections import defaultdict
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
INPUT = "loc/codetables.xml"
OUTPUT = "src/translate/eacc_table_data.inc"
TABLE_NAME = "East Asian"
SET_NAME = "Chinese, Japanese, Korean (EACC)"

ENTRY_COUNT = 15739
CHUNK = 360
CHUNK_FIRST_KEYS = """
    212320 213351 213754 213B51 213F57 21434F 214750 214B4A 214F42 215337 215730 215B27
    215F24 216275 217032 217C25 222D77 223B77 224752 225347 225F7B 226D47 227B2E 232A74
    23392B 23436F 235031 235E7A 27423B 27514A 275A40 276145 29247D 295C28 2D5476 33512E
    4B3E2A 4D4176 6F2465 6F4C4C 6F5045 6F543F 6F5835 6F5C3B
""".split()
SHARED_VALUES, SHARED_CODES = 216, 442
SHARED_EXAMPLES = {0x3000: [0x212320, 0x212321], 0x53F0: [0x213538, 0x27542B, 0x27605D, 0x283B7D]}
# The private-use characters come in two runs, each rising in code order: (first code, last
# code, number of codes, first character, last character). The first run fills U+E8D0..E8F2;
# codes of ordinary hangul lie between the codes of the second, which leaves out U+E8B1.
PRIVATE_RUNS = [(0x212A21, 0x212A45, 35, 0xE8D0, 0xE8F2), (0x6F7624, 0x6F7723, 26, 0xE8B0, 0xE8CA)]
ALT_OF_PRIVATE = 0x3013
KNOWN_ROWS = {
    0x212320: 0x3000,
    0x212328: 0xFF08,
    0x212B33: 0x3002,
    0x213021: 0x4E00,
    0x692126: 0x30FB,
    0x6F2457: 0x3131,
    0x212A21: 0xE8D0,
    0x707771: 0x9EE2,
}
BEYOND_BMP = {0x217559: 0x212C4, 0x222A34: 0x2251B, 0x223339: 0x22C4D}


class TableError(Exception):
    pass


def check(condition, message):
    if not condition:
        raise TableError(message)


def read_pairs(path):
    """The (code, character) pairs of the EACC set, and the <alt> forms by code."""
    root = ET.parse(path).getroot()
    sets = [
        character_set
        for table in root.iter("codeTable")
        if table.get("name") == TABLE_NAME
        for character_set in table.iter("characterSet")
        if character_set.get("name") == SET_NAME
    ]
    check(len(sets) == 1, f'expected one characterSet "{SET_NAME}", found {len(sets)}')
    pairs, alts = [], {}
    for code in sets[0].iter("code"):
        marc, ucs = (code.findtext(tag, "").strip() for tag in ("marc", "ucs"))
        check(len(marc) == 6, f"<marc>{marc}</marc> is not six hex digits")
        check(4 <= len(ucs) <= 6, f"<marc>{marc}</marc> has <ucs>{ucs}</ucs>")
        pairs.append((int(marc, 16), int(ucs, 16)))
        alt = code.findtext("alt")
        if alt is not None:
            alts[int(marc, 16)] = int(alt, 16)
    return sorted(pairs), alts


def check_table(pairs, alts):
    codes = [code for code, _ in pairs]
    check(len(pairs) == ENTRY_COUNT, f"{len(pairs)} entries, expected {ENTRY_COUNT}")
    check(len(set(codes)) == len(codes), "a code appears more than once")

    first_keys = [f"{codes[i]:06X}" for i in range(0, len(codes), CHUNK)]
    check(first_keys == CHUNK_FIRST_KEYS, f"first keys of the chunks differ: {first_keys}")

    for code in codes:
        octets = [(code >> 16) & 0xFF, (code >> 8) & 0xFF, code & 0xFF]
        allowed = all(0x21 <= o <= 0x7E for o in octets) or (
            code == 0x212320 and octets[2] == 0x20
        )
        check(allowed, f"code {code:06X} has an octet outside 0x21..0x7E")
    check(
        (codes[0] >> 16, codes[-1] >> 16) == (0x21, 0x70),
        f"first octets run {codes[0] >> 16:02X}..{codes[-1] >> 16:02X}, expected 21..70",
    )

    by_value = defaultdict(list)
    for code, value in pairs:
        by_value[value].append(code)
    shared = {value: group for value, group in by_value.items() if len(group) > 1}
    shared_codes = sum(len(group) for group in shared.values())
    check(
        (len(shared), shared_codes) == (SHARED_VALUES, SHARED_CODES),
        f"{len(shared)} values over {shared_codes} codes are shared, "
        f"expected {SHARED_VALUES} over {SHARED_CODES}",
    )
    for value, group in SHARED_EXAMPLES.items():
        check(by_value[value] == group, f"U+{value:04X} has codes {by_value[value]}")

    table = dict(pairs)
    private = [code for code, value in pairs if 0xE000 <= value <= 0xF8FF]
    in_runs = 0
    for first, last, count, first_value, last_value in PRIVATE_RUNS:
        values = [table[code] for code in private if first <= code <= last]
        check(
            len(values) == count
            and (values[0], values[-1]) == (first_value, last_value)
            and values == sorted(set(values)),
            f"codes {first:06X}..{last:06X} do not take {count} private-use characters "
            f"U+{first_value:04X}..{last_value:04X} in code order",
        )
        in_runs += count
    check(in_runs == len(private), "private-use characters outside the two runs")
    check(
        alts == {code: ALT_OF_PRIVATE for code in private},
        "the <alt> forms are not exactly U+3013 on the private-use codes",
    )

    for code, value in KNOWN_ROWS.items():
        check(table.get(code) == value, f"code {code:06X} gives {table.get(code)}")
    check(codes[-1] == 0x707771, f"the last code is {codes[-1]:06X}")
    beyond = {code: value for code, value in pairs if value > 0xFFFF}
    check(beyond == BEYOND_BMP, f"codes beyond the BMP: {beyond}")
    return by_value


def rows(entries):
    items = [f"{{0x{code:06X}, 0x{value:04X}}}," for code, value in entries]
    return "".join("    " + " ".join(items[k : k + 4]) + "\n" for k in range(0, len(items), 4))


def write(out, pairs, by_value, named_input):
    reverse = sorted(((min(group), value) for value, group in by_value.items()), key=lambda e: e[1])
    target = Path(out) / OUTPUT
    target.parent.mkdir(parents=True, exist_ok=True)
    with open(target, "w", encoding="utf-8", newline="\n") as f:
        f.write("// Generated by scripts/make_eacc_table.py; do not edit by hand.\n")
        f.write("// clang-format off\n")
        f.write(f"// Inputs: {named_input}\n")
        f.write(f"// The {len(pairs)} EACC codes and their characters, ascending by code.\n")
        f.write("constexpr Entry kEntries[] = {\n" + rows(pairs) + "};\n")
        f.write(
            f"// The lowest code of each of the {len(reverse)} characters, ascending by "
            "character.\n"
        )
        f.write("constexpr Entry kByCodePoint[] = {\n" + rows(reverse) + "};\n")
        f.write("// clang-format on\n")
    return reverse


def main():
    parser = argparse.ArgumentParser(description="Writes src/translate/eacc_table_data.inc.")
    parser.add_argument("--out", default=str(REPO), help="output root (default: the repository)")
    parser.add_argument(
        "--corpus",
        default=str(REPO.parent / "shared" / "corpus"),
        help="corpus folder holding loc/codetables.xml (default: %(default)s)",
    )
    args = parser.parse_args()
    path = Path(args.corpus) / INPUT
    if not path.is_file():
        sys.exit(f"{sys.argv[0]}: {path} is missing: pass --corpus FOLDER")
    data = path.read_bytes()
    # The header names the input on two lines, the second indented as a continuation.
    named_input = f"{INPUT} ({len(data)} bytes,\n//    sha256 {hashlib.sha256(data).hexdigest()})"
    try:
        pairs, alts = read_pairs(path)
        by_value = check_table(pairs, alts)
    except TableError as error:
        sys.exit(f"{sys.argv[0]}: {path}: {error}")
    reverse = write(args.out, pairs, by_value, named_input)
    shared = sum(1 for group in by_value.values() if len(group) > 1)
    print(
        f"{OUTPUT}: {len(pairs)} codes {pairs[0][0]:06X}..{pairs[-1][0]:06X}, "
        f"{len(reverse)} distinct characters ({shared} shared by more than one code), "
        f"{len(alts)} <alt> forms left aside, {len(BEYOND_BMP)} characters beyond the BMP"
    )


if __name__ == "__main__":
    main()
