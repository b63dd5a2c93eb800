#!/usr/bin/env bash
# Builds the command-line tool and runs it on a sample: converts a small file of records, then
# reads the converted file back through the late-bound interface.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUM_TESTS=OFF -DVELLUM_BENCH=OFF >/dev/null
cmake --build "$build" --target vellumcrafter
"$build/vellumcrafter" convert --to marc --charset-in M --charset-out U -o "$build/sample-out.mrc" \
  tests/data/sample.mrc
echo "converted the MARC-8 records of tests/data/sample.mrc into UTF-8 in $build/sample-out.mrc"
"$build/vellumcrafter" call CharacterSetOut=U "MarcRecordIn=@$build/sample-out.mrc" Leader \
  CharacterSetIn MarcRecordFormat \
  'FldFindFirst 245' FldText FldNorm 'SfdFindFirst c' SfdText 'Get008Value 35 3'
