#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UBSan on) and runs each for a
# short, bounded time, seeded with real records. FUZZ_SECONDS sets the time per target.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-30}
corpus=${VELLUM_CORPUS_DIR:-$(pwd)/../shared/corpus}
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUM_SANITIZE=ON \
  -DVELLUM_WERROR=ON -DVELLUM_FUZZ=ON -DVELLUM_TESTS=OFF -DVELLUM_BENCH=OFF >/dev/null
cmake --build "$build" --target marc_record_in_fuzz file_reader_fuzz
seeds=("$corpus/records/go-marc21" "$corpus/records/marc-perl/MARC-Record" "$corpus/records/pymarc")
for target in marc_record_in_fuzz file_reader_fuzz; do
  work=$(mktemp -d)
  echo "fuzzing $target for ${seconds}s"
  status=0
  (cd "$work" && "$root/$build/$target" -max_total_time="$seconds" -max_len=20000 \
     "$work" "${seeds[@]}" >"$work/log" 2>&1) || status=$?
  tail -n 3 "$work/log"
  if [ "$status" -ne 0 ]; then
    echo "fuzz target $target failed; its input is kept in $work" >&2
    exit 1
  fi
  rm -rf "$work"
done
