#!/usr/bin/env python3
"""Writes segmented files made from the plain record files of the seed folders, as seeds for the
file reader's fuzz target: no seed file is segmented, so without these its short runs would reach
the segment framing only by chance.

usage: segmented_seeds.py OUT_DIR SEED_DIR [SEED_DIR ...]

Each seed file's records (read by their stated lengths, up to the first that does not read) are
written in several layouts: segments of 40 octets; first segments of 1 to 4 octets; empty last
segments; records of one segment padded with filler; fixed blocks of 256 octets filled to their
end; filler before the first record; the fixed blocks, and blocks of 1,024 octets that each hold
one record filled out with NULs, with a few stray digits before each block; the fixed blocks with
the same digits before each and five octets put in halfway; two writers' blocks joined, of 256
octets with "19" before each, then of 512 octets with "8". Beside them, damage
crafted against the segment framing: records of one segment nested in one another, each one's
control word covering those after it; segments that go on with a record, each holding what looks
like a record's first control word; the same with a leader that ends at its length; a digit
before thousands of empty segments, each of which ends a block size to try; runs of the digit 1
after long runs of blanks, in which the segments that begin near a run's end end; and, plain,
a directory of many entries that all give one long field, with no leader before it and no record
terminator after it. Every file stays within the fuzzer's 20,000 octets.
"""
import os
import sys

MAX_LENGTH = 20000
MAX_FILES = 40


def records_of(data):
    records, at = [], 0
    while at + 5 <= len(data) and data[at:at + 5].isdigit():
        length = int(data[at:at + 5])
        if length < 24 or at + length > len(data):
            break
        # Only records that end on their terminator, as a sound record does.
        if length >= 50 and data[at + length - 1:at + length] == b"\x1d":
            records.append(data[at:at + length])
        at += length
    return records


def segment(code, data):
    return code + b"%04d" % (len(data) + 5) + data


def code_of(first, last):
    if first:
        return b"0" if last else b"1"
    return b"3" if last else b"2"


def segmented(record, first, rest, empty_last=False):
    out, at = b"", 0
    while at < len(record):
        take = min(first if at == 0 else rest, len(record) - at)
        last = at + take == len(record) and not empty_last
        out += segment(code_of(at == 0, last), record[at:at + take])
        at += take
    return out + (segment(b"3", b"") if empty_last else b"")


def in_blocks(records, block=256):
    out = bytearray()
    for record in records:
        at = 0
        while at < len(record):
            room = block - len(out) % block
            if room < 6:
                out += b" " * room
                continue
            take = min(room - 5, len(record) - at)
            out += segment(code_of(at == 0, at + take == len(record)), record[at:at + take])
            at += take
    return bytes(out + b" " * ((block - len(out) % block) % block))


STRAY_DIGITS = [b"19", b"12", b"7", b"3", b"0", b"20", b"4567"]


def with_stray_digits(layout, block):
    """The layout's blocks with a few stray digits before each, as some writers of blocks leave."""
    blocks = [layout[at:at + block] for at in range(0, len(layout), block)]
    return b"".join(STRAY_DIGITS[i % len(STRAY_DIGITS)] + b for i, b in enumerate(blocks))


def moved_blocks(layout, block):
    """The layout's blocks with "19" before each, five octets put in halfway: the blocks after them
    stand further off than a stray is long."""
    strayed = b"".join(b"19" + layout[at:at + block] for at in range(0, len(layout), block))
    half = len(strayed) // 2
    return strayed[:half] + b"abcde" + strayed[half:]


def two_writers(records):
    """The first half of the records in blocks of 256 octets with "19" before each, then the rest
    in blocks of 512 octets with "8", as when two writers' files are joined."""
    half = (len(records) + 1) // 2
    first = in_blocks(records[:half])
    second = in_blocks(records[half:], 512) if records[half:] else b""
    return (b"".join(b"19" + first[at:at + 256] for at in range(0, len(first), 256)) +
            b"".join(b"8" + second[at:at + 512] for at in range(0, len(second), 512)))


def short_first_writer(records):
    """The first record alone in blocks of 256 octets numbered in three digits, then the rest in
    blocks of 512 octets with "8": a writer of a few blocks that another's follow."""
    first = in_blocks(records[:1])
    rest = in_blocks(records[1:], 512) if records[1:] else b""
    return (b"".join(b"%03d" % (at // 256) + first[at:at + 256]
                     for at in range(0, len(first), 256)) +
            b"".join(b"8" + rest[at:at + 512] for at in range(0, len(rest), 512)))


def none_after_strays(records):
    """The first half of the records in blocks of 259 octets with "8" before each, then the rest
    in blocks of 777 octets that a writer leaving no strays fills out, a blank pushed out of a
    segment by a digit put in before it: three of the first writer's blocks meet one of the
    second's."""
    half = (len(records) + 1) // 2
    first = in_blocks(records[:half], 258)
    second = bytearray(in_blocks(records[half:], 777) if records[half:] else b"")
    for at in range(776, len(second), 777):
        if second[at:at + 1] == b" ":
            second[at:at] = b"7"
            break
    return b"".join(b"8" + first[at:at + 258] for at in range(0, len(first), 258)) + bytes(second)


def a_record_a_block(records, block=1024):
    out = b""
    for record in records:
        text = segment(b"0", record) if len(record) + 5 <= block else segmented(record, 100, 100)
        out += text + b"\0" * ((block - len(text) % block) % block)
    return out


LAYOUTS = {
    "seg40": lambda rs: b"".join(segmented(r, 40, 40) for r in rs),
    "first1": lambda rs: b"".join(segmented(r, 1, 200) for r in rs),
    "first4": lambda rs: b"".join(segmented(r, 4, 60, True) for r in rs),
    "emptylast": lambda rs: b"".join(segmented(r, 300, 300, True) for r in rs),
    "padded": lambda rs: b"".join(segment(b"0", r + b"  \0\r\n") for r in rs),
    "blocks": in_blocks,
    "filler": lambda rs: b"\0" * 300 + b"\r\n" * 50 + b"".join(segmented(r, 100, 100) for r in rs),
    "blockstrays": lambda rs: with_stray_digits(in_blocks(rs), 256),
    "recordstrays": lambda rs: with_stray_digits(a_record_a_block(rs), 1024),
    "movedblocks": lambda rs: moved_blocks(in_blocks(rs), 256),
    "twowriters": two_writers,
    "shortfirst": short_first_writer,
    "noneafterstrays": none_after_strays,
}


def nested(count=40):
    """Records of one segment nested in one another: record j at octet 31j."""
    record = b"00026nam  2200025   4500\x1e\x1d"
    return b"".join(b"0%04d" % (31 * (count - j)) + record for j in range(count))


CRAFTED = {
    "nested": nested(),
    "lookalikes": (b"20035" + b"10030" + b"99999nam  2200025   4500\x1e") * 500,
    "chained": (b"20060" + b"10055" + b"00055nam  2200025   4500\x1e" + b"x" * 24 + b"\x1d") * 300,
    # A digit, then a first segment and thousands of empty ones that go on with it: read in step,
    # every one of them ends a block size for the sniff to try.
    "emptywords": b"0" + b"10005" + b"20005" * 4000,
    # Runs of the digit 1, each place of which is a first control word, after long runs of
    # blanks: the segments that begin near a run's end end in the next run of blanks.
    "digitruns": (b" " * 4000 + b"1" * 1500) * 3,
    # A plain file: a directory of many entries that each give the one long field after it, at no
    # leader and before no record terminator, so that each of its places is tried for a record
    # its structure proves.
    "directory": b"X" + b"245050000000" * 1500 + b"\x1e" + b"a" * 499 + b"\x1e",
}


def main(out_dir, seed_dirs):
    os.makedirs(out_dir, exist_ok=True)
    written = 0
    for seed_dir in seed_dirs:
        for name in sorted(os.listdir(seed_dir)):
            path = os.path.join(seed_dir, name)
            if written >= MAX_FILES or not os.path.isfile(path):
                continue
            records = records_of(open(path, "rb").read())
            # As many whole records as keep the largest layouts within the fuzzer's length.
            while records and max(len(LAYOUTS["blockstrays"](records)),
                                  len(LAYOUTS["recordstrays"](records))) > MAX_LENGTH:
                records.pop()
            if not records:
                continue
            for layout, make in LAYOUTS.items():
                with open(os.path.join(out_dir, f"{written:03d}_{layout}.mrc"), "wb") as f:
                    f.write(make(records)[:MAX_LENGTH])
            written += 1
    if written == 0:
        sys.exit("segmented_seeds: no seed file holds a record")
    for name, text in CRAFTED.items():
        with open(os.path.join(out_dir, f"crafted_{name}.mrc"), "wb") as f:
            f.write(text[:MAX_LENGTH])
    print(f"segmented_seeds: {written} files in {len(LAYOUTS)} layouts")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
