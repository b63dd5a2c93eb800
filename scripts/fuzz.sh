#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UBSan on) and runs each for a
# short, bounded time, seeded with real records (for the file reader also segmented files made
# from them; for the order rules target the order rules files of the tests). FUZZ_SECONDS sets the
# time per target.
#
# Every target must see the library: the fuzzer reports how many coverage counters it loaded,
# and a target whose count stays that of its harness alone was built without the library's
# instrumentation, so its run would be blind; that fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${FUZZ_BUILD_DIR:-build-fuzz}
# The targets run in scratch folders, so the build folder is named from the root.
case "$build" in
/*) ;;
*) build="$root/$build" ;;
esac
seconds=${FUZZ_SECONDS:-30}
corpus=${VELLUM_CORPUS_DIR:-$(pwd)/../shared/corpus}
min_counters=2000
targets=(marc_record_in_fuzz file_reader_fuzz record_editing_fuzz marc8_to_utf8_fuzz
  utf8_to_marc8_fuzz field_text_fuzz order_rules_fuzz)
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUM_SANITIZE=ON \
  -DVELLUM_WERROR=ON -DVELLUM_FUZZ=ON -DVELLUM_TESTS=OFF -DVELLUM_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}"
seeds=("$corpus/records/go-marc21" "$corpus/records/marc-perl/MARC-Record" "$corpus/records/pymarc"
  "$corpus/records/ruby-marc/marc8")
rule_seeds=("$root/tests/data/order_config")
for folder in "${seeds[@]}" "${rule_seeds[@]}"; do
  if [ ! -d "$folder" ]; then
    echo "fuzz: seed folder $folder is missing" >&2
    exit 1
  fi
done

# The number of inline 8-bit counters in a libFuzzer log's "Loaded N modules (M inline 8-bit
# counters)" line, or nothing when the line is missing.
counters_in() {
  local banner='^INFO: Loaded [0-9]* modules* *([0-9]* inline 8-bit counters)'
  sed -n "/$banner/{s/^[^(]*(\([0-9]*\) .*/\1/p;q;}" "$1"
}

for target in "${targets[@]}"; do
  work=$(mktemp -d)
  echo "fuzzing $target for ${seconds}s"
  # No seed file is segmented: the file reader also starts from segmented files made from the
  # seeds' records, in the layouts that writers of fixed blocks make.
  target_seeds=("${seeds[@]}")
  made_seeds=""
  if [ "$target" = file_reader_fuzz ]; then
    made_seeds=$(mktemp -d)
    python3 scripts/segmented_seeds.py "$made_seeds" "${seeds[@]}"
    target_seeds+=("$made_seeds")
  fi
  if [ "$target" = order_rules_fuzz ]; then
    target_seeds=("${rule_seeds[@]}")
  fi
  status=0
  (cd "$work" && "$build/$target" -max_total_time="$seconds" -max_len=20000 \
     "$work" "${target_seeds[@]}" >"$work/log" 2>&1) || status=$?
  if [ -n "$made_seeds" ]; then
    rm -rf "$made_seeds"
  fi
  counters=$(counters_in "$work/log")
  echo "$target: ${counters:-no} inline 8-bit counters loaded"
  tail -n 3 "$work/log"
  if [ -z "$counters" ] || [ "$counters" -lt "$min_counters" ]; then
    echo "fuzz target $target loaded ${counters:-no} coverage counters, fewer than" \
      "$min_counters: the library was not built with -fsanitize=fuzzer-no-link, so the" \
      "fuzzer cannot see into it; its log is kept in $work" >&2
    exit 1
  fi
  if [ "$status" -ne 0 ]; then
    echo "fuzz target $target failed; its input and log are kept in $work" >&2
    for input in "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$work"/leak-*; do
      if [ -f "$input" ]; then
        echo "  replay: VELLUM_FUZZ_TRACE=1 $build/$target $input" >&2
      fi
    done
    exit 1
  fi
  rm -rf "$work"
done
