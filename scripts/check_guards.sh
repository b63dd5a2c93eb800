#!/usr/bin/env bash
# Guards that run before the tests: every source file formatted as .clang-format says, every
# generated file reproduced by its generator in scripts/, every #include within the layering.
# Runs all three, names each file at fault, and exits non-zero if any check fails.
#
# Usage: scripts/check_guards.sh [ROOT]   (default: the repository holding this script)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "${1:-$here/..}" && pwd)
failed=()

# Tracked files and untracked ones that are not ignored, so a new file is checked before its
# commit; every file under the folders when ROOT is not a git work tree.
list_files() {
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files -z --cached --others --exclude-standard -- "$@"
  else
    (cd "$root" && find "$@" -type f -print0 2>/dev/null)
  fi
}

check_format() {
  local format=${CLANG_FORMAT:-clang-format}
  command -v "$format" >/dev/null || {
    echo "format: $format is not installed (Debian package clang-format)" >&2
    return 1
  }
  if [ ! -f "$root/.clang-format" ]; then
    echo "format: $root/.clang-format is missing" >&2
    return 1
  fi
  local folders=(src include tools tests bench fuzz) files=()
  mapfile -d '' files < <(list_files "${folders[@]}" | sort -zu |
    grep -zE '\.(cpp|h|inc)$' || true)
  local existing=()
  for f in "${files[@]}"; do
    [ -f "$root/$f" ] && existing+=("$f")
  done
  if [ ${#existing[@]} -eq 0 ]; then
    echo "format: no source files found under ${folders[*]}" >&2
    return 1
  fi
  local report
  report=$(cd "$root" && printf '%s\0' "${existing[@]}" |
    xargs -0 -P "$(nproc)" -n 16 "$format" --style=file --dry-run --Werror 2>&1)
  local status=$?
  # One line per misformatted file: its first differing line, and the command that fixes it.
  local bad
  bad=$(grep -E '^[^ ].*:[0-9]+:[0-9]+: error:' <<<"$report" | cut -d: -f1,2 |
    awk -F: '!seen[$1]++' | sort)
  if [ "$status" -ne 0 ] || [ -n "$bad" ]; then
    if [ -z "$bad" ]; then
      echo "format: clang-format failed:" >&2
      echo "$report" >&2
      return 1
    fi
    while IFS= read -r at; do
      echo "format: ${at}: not formatted as .clang-format says (fix: clang-format -i ${at%%:*})" >&2
    done <<<"$bad"
    return 1
  fi
  echo "format: ${#existing[@]} files of ${folders[*]} match .clang-format" \
    "(clang-format $("$format" --version | grep -oE '[0-9]+\.[0-9]+\.[0-9]+' | head -n 1))"
}

check_format || failed+=(format)
python3 "$here/check_generated.py" --root "$root" || failed+=("generated data")
python3 "$here/check_layering.py" --root "$root" || failed+=(layering)

if [ ${#failed[@]} -gt 0 ]; then
  printf -v names '%s, ' "${failed[@]}"
  echo "guards: failed: ${names%, }" >&2
  exit 1
fi
echo "guards: format, generated data and layering all pass"
