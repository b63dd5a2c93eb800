"""How the generators of Unicode data name their inputs, so that each generated file's header
tells a changed input from a changed generator."""

import os
import subprocess
import sys
import unicodedata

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


def repertoire_30(ucd):
    """Code points below U+10000 that Unicode 3.0 assigns, by the DerivedAge.txt of folder ucd."""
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
