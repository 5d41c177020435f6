#!/usr/bin/env bash
# Checks that includes run one way through the engine's layers, from the
# board up, so that a reader can learn the engine bottom-up and a change
# high in the tree never reaches into the board. Lists every include edge
# between two layers and fails on one that runs upward or sideways, and on
# an include of a project header that does not exist.
#
# Usage: tools/check-layers.sh [--quiet]   (from anywhere; checks this tree)
set -euo pipefail
cd "$(dirname "$0")/.."
quiet=${1:-}

# The layers, lowest first. A file may include headers of its own layer and
# of any layer listed before it. Two layers on one line share a rank and may
# not include each other. Output and logging are a leaf that everyone uses.
ranks=(
  "output"
  "board"
  "movegen"
  "notation"
  "eval endgame"
  "search"
  "book"
  "driver"
)

# The layer of a source file. Folders are layers, except that board/ also
# holds notation and driver/ also holds the output leaf.
layerOf() {
  case "$1" in
    driver/output.h | driver/output.cpp) echo output ;;
    board/notation.h | board/movetext.h | board/fen.cpp | board/san.cpp | board/movereading.cpp | \
      board/movematching.cpp) echo notation ;;
    board/* | movegen/* | eval/* | endgame/* | search/* | book/* | driver/*) echo "${1%%/*}" ;;
    *) echo "" ;;
  esac
}

rankOf() {
  local i
  for i in "${!ranks[@]}"; do
    for name in ${ranks[$i]}; do
      [ "$name" = "$1" ] && { echo "$i"; return; }
    done
  done
  echo -1
}

failures=0
declare -A edges=()
files=$(find board movegen eval endgame search book driver \
          \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)
for file in $files; do
  from=$(layerOf "$file")
  fromRank=$(rankOf "$from")
  while IFS= read -r line; do
    number=${line%%:*}
    header=$(sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$line")
    # A name without a folder is relative to the including file.
    [[ "$header" == */* ]] || header="$(dirname "$file")/$header"
    if [ ! -f "$header" ]; then
      echo "$file:$number: includes \"$header\", which is no file of the project" >&2
      failures=$((failures + 1))
      continue
    fi
    to=$(layerOf "$header")
    [ -z "$to" ] && { echo "$file:$number: includes \"$header\", which belongs to no layer" >&2;
                      failures=$((failures + 1)); continue; }
    [ "$to" = "$from" ] && continue
    edges["$from -> $to"]=$(( ${edges["$from -> $to"]:-0} + 1 ))
    toRank=$(rankOf "$to")
    if [ "$toRank" -ge "$fromRank" ]; then
      echo "$file:$number: $from includes $header of $to, which is not below it" >&2
      failures=$((failures + 1))
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done

if [ "$quiet" != "--quiet" ]; then
  echo "Include edges between layers (count of includes):"
  for edge in "${!edges[@]}"; do echo "  $edge: ${edges[$edge]}"; done | sort
fi
if [ "$failures" -ne 0 ]; then
  echo "$failures include(s) break the one-way layering" >&2
  exit 1
fi
echo "Includes run one way through the layers."
