#!/usr/bin/env bash
# Runs every fuzz target on top of its seed corpus for a fixed time, as many
# at once as there are cores (at most JOBS), and fails when any of them finds
# a crash, a sanitizer report, a broken check, a timeout or a leak.
#
#   fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
#
# New inputs found on the way go to a scratch copy of the corpus, so the
# seeds in the tree stay as they are; a finding is written as
# crash-*/timeout-*/leak-* into the artifact directory (ARTIFACTS, default
# BUILD_DIR/fuzz-findings) and its output is shown.
set -euo pipefail

build=$(realpath "${1:?build directory}")
seconds=${2:?seconds per target}
shift 2
here="$(cd "$(dirname "$0")" && pwd)"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(command uci fen move settings tbk makebook polyglot pgn)
jobs=${JOBS:-$(nproc)}
artifacts=${ARTIFACTS:-$build/fuzz-findings}
mkdir -p "$artifacts"
artifacts=$(realpath "$artifacts")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_one() {
    local name=$1
    mkdir -p "$work/$name"
    cp -r "$here/corpus/$name/." "$work/$name/"
    # A single input that takes seconds is a hang as far as an interface is
    # concerned, so the timeout is short. 256 bytes hold twenty-odd commands,
    # enough to ponder, analyse and defer; longer streams mostly repeat
    # their searches at a fraction of the speed.
    local length=4096
    case $name in command | uci) length=256 ;; esac
    if "$build/fuzz/fuzz_$name" "$work/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=$length -print_final_stats=1 -artifact_prefix="$artifacts/$name-" >"$work/$name.log" 2>&1; then
        echo "fuzz_$name: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$work/$name.log" | tail -1)"
        grep -E 'stat::(number_of_executed_units|average_exec_per_sec)' "$work/$name.log" | sed "s/^/fuzz_$name: /"
    else
        echo "fuzz_$name: FINDING" >&2
        tail -60 "$work/$name.log" >&2
        return 1
    fi
}

status=0
pids=()
for name in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || status=1; done
    run_one "$name" &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
