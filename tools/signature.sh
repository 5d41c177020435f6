#!/usr/bin/env bash
# Compares the search signature of each given build with the node count
# stored in bench/signature.txt, and fails on any difference. The short form
# (a few seconds) is the default; --long runs the full positions and depths.
#
# Usage: tools/signature.sh [--long] BUILD_DIR...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

form=short
bench=signature
if [ "${1:-}" = "--long" ]; then
  form=long
  bench=search
  shift
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [--long] BUILD_DIR..." >&2
  exit 2
fi

expected=$(awk -v form="$form" '$1 == form { print $2 }' "$root/bench/signature.txt")
status=0
for dir in "$@"; do
  nodes=$("$dir/tavrik_bench" "$bench" | sed -n 's/^Nodes searched: //p') || nodes=""
  if [ -n "$nodes" ] && [ "$nodes" = "$expected" ]; then
    echo "$dir: $form signature $nodes, as stored"
  else
    echo "$dir: $form signature ${nodes:-missing}, but bench/signature.txt holds $expected" >&2
    status=1
  fi
done
if [ "$status" -ne 0 ]; then
  echo "A change of play updates bench/signature.txt and says \"Bench: N\" with the long count." >&2
fi
exit "$status"
