#!/usr/bin/env bash
# Checks that every C++ source of the project is formatted as .clang-format
# says, and lists the files that are not. With --fix, formats them instead.
#
# Usage: tools/check-format.sh [--fix]   (from anywhere; checks this tree)
set -euo pipefail
cd "$(dirname "$0")/.."

format=${CLANG_FORMAT:-}
if [ -z "$format" ]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null; then format=$candidate; break; fi
  done
fi
[ -n "$format" ] || { echo "clang-format not found (apt-get install clang-format)" >&2; exit 2; }

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
  exit 0
fi

# One run over all files is quick; only a failure needs them one by one, to
# name the files.
if "$format" --dry-run -Werror "${files[@]}" >/dev/null 2>&1; then
  echo "all ${#files[@]} sources formatted"
  exit 0
fi
unformatted=()
for f in "${files[@]}"; do
  "$format" --dry-run -Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "not formatted as .clang-format says (tools/check-format.sh --fix mends them):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "all ${#files[@]} sources formatted"
