#!/usr/bin/env python3
"""Measures what the search threads buy: the time each thread count takes to
reach a fixed depth on a set of positions, the speed-up over one thread
(per position and the median), and the nodes per second.

Each thread count runs in a fresh engine process through UCI; before every
position the tables are cleared ("ucinewgame", "Clear Hash"), so every
search starts cold. Times are the engine's own ("info ... time"), which
leaves process start-up and pipes out. The machine should be otherwise
idle: a thread that waits for a core counts as slow.

  tools/thread_speedup.py --tavrik build/tavrik --depth 12 --threads 1,2,4,8
"""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uci_engine import TEST_POSITIONS, UciEngine  # noqa: E402

# The first 14 of the common set.
POSITIONS = TEST_POSITIONS[:14]


def field(line, name):
    words = line.split()
    return int(words[words.index(name) + 1])


def search(engine, fen, depth):
    engine.send("ucinewgame")
    engine.send("setoption name Clear Hash")
    engine.send("position fen " + fen)
    engine.send("isready")
    engine.until("readyok")
    engine.send("go depth %d" % depth)
    lines = engine.until("bestmove")
    reached = [l for l in lines if l.startswith("info depth %d " % depth) and " score " in l]
    final = reached[-1] if reached else [l for l in lines if l.startswith("info depth")][-1]
    return field(final, "time"), field(final, "nodes"), lines[-1].split()[1]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--tavrik", default="build/tavrik")
    ap.add_argument("--depth", type=int, default=12)
    ap.add_argument("--threads", default="1,2,4,8")
    ap.add_argument("--hash", type=int, default=64, help="main hash table in MB")
    args = ap.parse_args()
    counts = [int(t) for t in args.threads.split(",")]

    print("load before: " + os.popen("uptime").read().strip())
    results = {}
    for threads in counts:
        engine = UciEngine([os.path.abspath(args.tavrik), "bookfile=none"])
        engine.send("uci")
        engine.until("uciok")
        engine.send("setoption name Hash value %d" % args.hash)
        engine.send("setoption name Threads value %d" % threads)
        rows = []
        for fen in POSITIONS:
            ms, nodes, move = search(engine, fen, args.depth)
            rows.append((ms, nodes, move))
            print("threads %d  %7d ms  %11d nodes  %s  %s" % (threads, ms, nodes, move, fen), flush=True)
        engine.close()
        results[threads] = rows

    base = results[counts[0]]
    print()
    print("depth %d over %d positions, times against %d thread(s):" % (args.depth, len(POSITIONS), counts[0]))
    for threads in counts:
        rows = results[threads]
        speedups = [b[0] / max(r[0], 1) for b, r in zip(base, rows)]
        total_ms = sum(r[0] for r in rows)
        total_nodes = sum(r[1] for r in rows)
        nps = total_nodes * 1000 / max(total_ms, 1)
        print("threads %2d: total %7.1f s  median speed-up %5.2f  (min %4.2f, max %5.2f)  nps %10.0f  nps ratio %5.2f" % (
            threads, total_ms / 1000, statistics.median(speedups), min(speedups), max(speedups), nps,
            nps / (sum(r[1] for r in base) * 1000 / max(sum(r[0] for r in base), 1))))
    print("load after: " + os.popen("uptime").read().strip())
    return 0


if __name__ == "__main__":
    sys.exit(main())
