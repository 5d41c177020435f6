#!/usr/bin/env bash
# Checks that includes run one way through the engine's layers, from the
# board up, so that a reader can learn the engine bottom-up and a change
# high in the tree never reaches into the board. Lists every include edge
# between two layers and fails on one that runs upward or sideways, and on
# an include of a project header that does not exist.
#
# Each top-level folder is one layer; its subfolders belong to it.
#
# Usage: tools/check-layers.sh [--quiet]   (from anywhere; checks this tree)
set -euo pipefail
cd "$(dirname "$0")/.."
quiet=${1:-}

# The layers, lowest first. A file may include headers of its own layer and
# of any layer listed before it. Two layers on one line share a rank and may
# not include each other. base/ holds the output and logging leaf and the
# small helpers that every layer may use.
ranks=(
  "base"
  "board"
  "movegen"
  "notation"
  "eval endgame"
  "search"
  "book"
  "bookbuild"
  "driver"
)

folders=()
for rank in "${ranks[@]}"; do
  for name in $rank; do folders+=("$name"); done
done

# One pass over the tree: the list of project files, then every quoted
# include as file:line:text.
{
  find "${folders[@]}" \( -name '*.h' -o -name '*.cpp' \) -printf 'file %p\n' | sort
  grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${folders[@]}" |
    sed 's/^/include /'
} | awk -v quiet="$quiet" -v ranks="$(printf '%s\n' "${ranks[@]}")" '
BEGIN {
  n = split(ranks, lines, "\n")
  for (i = 1; i <= n; i++) {
    m = split(lines[i], names, " ")
    for (j = 1; j <= m; j++) rank[names[j]] = i
  }
  failures = 0
}
function layer(path) { sub(/\/.*/, "", path); return path }
function dir(path) { sub(/\/[^\/]*$/, "", path); return path }
$1 == "file" { exists[$2] = 1; next }
$1 == "include" {
  rest = substr($0, 9)
  split(rest, parts, ":")
  file = parts[1]; number = parts[2]
  header = rest
  sub(/^[^"]*"/, "", header); sub(/".*$/, "", header)
  # A name without a folder is relative to the including file.
  if (index(header, "/") == 0) header = dir(file) "/" header
  if (!(header in exists)) {
    printf "%s:%s: includes \"%s\", which is no file of the project\n", file, number, header > "/dev/stderr"
    failures++
    next
  }
  from = layer(file); to = layer(header)
  if (from == to) next
  edges[from " -> " to]++
  if (rank[to] >= rank[from]) {
    printf "%s:%s: %s includes %s of %s, which is not below it\n", file, number, from, header, to > "/dev/stderr"
    failures++
  }
}
END {
  if (quiet != "--quiet") {
    print "Include edges between layers (count of includes):"
    cmd = "sort"
    for (edge in edges) printf "  %s: %d\n", edge, edges[edge] | cmd
    close(cmd)
  }
  if (failures != 0) {
    printf "%d include(s) break the one-way layering\n", failures > "/dev/stderr"
    exit 1
  }
  print "Includes run one way through the layers."
}'
