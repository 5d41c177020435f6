#!/usr/bin/env python3
"""Runs the benchmarks of two tavrik_bench builds side by side and prints
each figure's median seconds and the ratio new/old.

The two builds run in turn, old then new, round after round, so that a
drift in the machine's speed touches both alike. Every line a benchmark
prints with a time ("... 0.382 s ..." or "(1.83 s)") is one figure; a
line that also counts something (nodes, leaves, a checksum) must print the
same count in both builds, or the comparison says so, since the two
builds would then not be doing the same work.

  tools/bench_compare.py OLD/tavrik_bench build/tavrik_bench --rounds 5
  tools/bench_compare.py OLD NEW --rounds 3 perft_start search
"""
import argparse
import re
import statistics
import subprocess
import sys

DEFAULT = ["perft_start", "perft_kiwipete", "makeunmake", "movegen", "evaluate", "see", "search"]
SECONDS = re.compile(r"\(?([0-9]+\.[0-9]+) s\)?")


def figures(binary, name):
    """The timed lines of one run: label -> (seconds, the line without its rates)."""
    out = subprocess.run([binary, name], capture_output=True, text=True, check=True).stdout
    result = {}
    searched = ""
    for line in out.splitlines():
        if line.startswith("Nodes searched:"):
            searched = line  # the search's work, printed above its speed
        match = SECONDS.search(line)
        if not match:
            continue
        label = line.split(":")[0].strip()
        # What was counted: the whole numbers and the checksum, not the
        # times and rates, which have a decimal point.
        counted = re.findall(r"(?<![\d.])\d+(?![\d.])|checksum \S+", line[len(label):])
        if label == "Nodes/second":
            label, counted = f"search ({name})", [searched]
        result[label] = (float(match.group(1)), " ".join(counted))
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("benchmarks", nargs="*", default=DEFAULT)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_intermixed_args()

    times = {}
    work = {}
    mismatch = False
    for _ in range(args.rounds):
        for name in args.benchmarks:
            for side, binary in (("old", args.old), ("new", args.new)):
                for label, (seconds, counted) in figures(binary, name).items():
                    times.setdefault((name, label), {"old": [], "new": []})[side].append(seconds)
                    work.setdefault((name, label, side), counted)
    print(f"{'benchmark':<52} {'old s':>9} {'new s':>9} {'new/old':>8}")
    for (name, label), sides in times.items():
        old, new = statistics.median(sides["old"] or [0]), statistics.median(sides["new"] or [0])
        same = work.get((name, label, "old")) == work.get((name, label, "new"))
        mismatch |= not same
        ratio = f"{new / old:8.3f}" if old > 0 else "       -"
        print(f"{label[:52]:<52} {old:9.3f} {new:9.3f} {ratio}{'' if same else '  (different work)'}")
    print(f"medians of {args.rounds} rounds, old and new in turn")
    return 1 if mismatch else 0


if __name__ == "__main__":
    sys.exit(main())
