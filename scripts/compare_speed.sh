#!/usr/bin/env bash
# Times `vellumcrafter convert` side by side with yaz-marcdump, one hyperfine run per form, and
# prints for each the median CPU time (user + system) of each program, the median ratio of the
# paired runs (the tool's n-th run against yaz-marcdump's n-th) and its spread (the lowest and the
# highest ratio). For measuring by hand only: it is slow, it needs yaz-marcdump and hyperfine, and
# its figures depend on the machine; no check runs it.
#
# usage: scripts/compare_speed.sh [RUNS]
#   BUILD_DIR  a build with the tool and the benchmarks (default build-rel)
#   CORPUS     the corpus folder (default ../shared/corpus, as the build takes it)
#   INPUT      the MARC-8 records (default: the corpus's uva_001_2000.mrc ten times over)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
build=${BUILD_DIR:-build-rel}
tool="$build/vellumcrafter"
sample="${CORPUS:-../shared/corpus}/records/solrmarc/uva_001_2000.mrc"
[ -f "$sample" ] || { echo "missing $sample: set CORPUS" >&2; exit 2; }
for program in "$tool" "$build/load_write_bench"; do
  [ -x "$program" ] || { echo "missing $program: build $build with the benchmarks" >&2; exit 2; }
done
command -v yaz-marcdump >/dev/null && command -v hyperfine >/dev/null ||
  { echo "needs yaz-marcdump and hyperfine" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input=${INPUT:-}
if [ -z "$input" ]; then
  input="$work/uva10.mrc"
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    cat "$sample" >>"$input"
  done
fi
large="$work/large.mrc"
"$build/load_write_bench" --write_large_records="$large"

# One row: a name, the tool's arguments, yaz-marcdump's arguments, the input. hyperfine keeps
# only the mean CPU time, so each run writes its own user and system time through time(1).
compare() {
  local name=$1 ours=$2 theirs=$3 file=$4
  local cpu="/usr/bin/time -f %U+%S -a -o $work/$name"
  hyperfine --style none --warmup 1 --runs "$runs" \
    --command-name ours "$cpu.ours $tool convert $ours $file" \
    --command-name yaz "$cpu.yaz yaz-marcdump $theirs $file" >/dev/null
  python3 - "$name" "$work/$name" "$runs" <<'EOF'
import statistics, sys
name, stem, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
def seconds(program):
    lines = [l for l in open(f"{stem}.{program}") if "+" in l][-runs:]
    return [sum(float(part) for part in l.split("+")) for l in lines]
ours, yaz = seconds("ours"), seconds("yaz")
ratios = sorted(o / y for o, y in zip(ours, yaz) if y > 0)
print(f"{name:8} ours {statistics.median(ours):.3f} s  yaz {statistics.median(yaz):.3f} s"
      f"  ratio {statistics.median(ratios):.2f} ({ratios[0]:.2f}-{ratios[-1]:.2f})")
EOF
}

compare marc "--to marc" "-i marc -o marc" "$input"
compare text "--to text" "-o line" "$input"
compare marcxml "--to marcxml" "-o marcxml -f MARC-8 -t UTF-8" "$input"
compare m2u "--to marc --charset-in M --charset-out U" "-f MARC-8 -t UTF-8 -o marc" "$input"
compare large "--to marc" "-i marc -o marc" "$large"

# Peak memory as the input grows: the same records once, ten and fifty times over.
for times in 1 10 50; do
  grown="$work/grown.mrc"
  : >"$grown"
  for _ in $(seq "$times"); do cat "$sample" >>"$grown"; done
  /usr/bin/time -f "x$times peak %M KB" "$tool" convert --to marc "$grown" >/dev/null
done
