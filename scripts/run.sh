#!/usr/bin/env bash
# Builds the command-line tool and runs it on a sample.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUM_TESTS=OFF -DVELLUM_BENCH=OFF >/dev/null
cmake --build "$build" --target vellumcrafter
"$build/vellumcrafter" call 'SafeStuff abc 2 1 X' 'Rat abcabc bc' \
  'SafeMid "a\xC3\xA9bc" 2 2' 'MarcRecordFormat' 'CharacterSetOut=U' 'CharacterSetOut'
