#!/usr/bin/env python3
"""Measures what the search threads buy: the time each thread count takes to
reach a fixed depth on a set of positions, the speed-up over one thread
(per position and the median), and the nodes per second.

Each thread count has an engine process of its own, driven through UCI;
the counts take turns on each position, so that a machine whose speed
drifts (a virtual machine's neighbours) slows them alike. Before every
search the tables are cleared ("ucinewgame", "Clear Hash"), so every search
starts cold. Times are the engine's own ("info ... time"), which leaves
process start-up and pipes out. The machine should be otherwise idle: a
thread that waits for a core counts as slow.

With --movetime each search runs for that many milliseconds instead of to
a depth: that measures the nodes per second while every thread searches.
To a fixed depth the helpers stop once they have finished it and the
engine's own thread finishes alone, so the nodes per second there also
count that idle time.

  tools/thread_speedup.py --tavrik build/tavrik --depth 12 --threads 1,2,4,8
  tools/thread_speedup.py --tavrik build/tavrik --movetime 5000 --threads 1,4
"""

import argparse
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uci_engine import TEST_POSITIONS, UciEngine  # noqa: E402

# The first 14 of the common set.
POSITIONS = TEST_POSITIONS[:14]


def field(line, name):
    words = line.split()
    return int(words[words.index(name) + 1])


def search(engine, fen, depth, movetime):
    engine.send("ucinewgame")
    engine.send("setoption name Clear Hash")
    engine.send("position fen " + fen)
    engine.send("isready")
    engine.until("readyok")
    engine.send("go movetime %d" % movetime if movetime else "go depth %d" % depth)
    lines = engine.until("bestmove")
    infos = [l for l in lines if l.startswith("info depth") and " nodes " in l]
    reached = [l for l in infos if l.startswith("info depth %d " % depth) and " score " in l]
    final = reached[-1] if reached and not movetime else infos[-1]
    return field(final, "time"), field(final, "nodes"), lines[-1].split()[1], field(final, "depth")


def start_engine(path, hash_mb, threads):
    engine = UciEngine([os.path.abspath(path), "bookfile=none"])
    engine.send("uci")
    engine.until("uciok")
    engine.send("setoption name Hash value %d" % hash_mb)
    engine.send("setoption name Threads value %d" % threads)
    return engine


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--tavrik", default="build/tavrik")
    ap.add_argument("--depth", type=int, default=12)
    ap.add_argument("--movetime", type=int, default=0, help="search each position this many ms instead")
    ap.add_argument("--threads", default="1,2,4,8")
    ap.add_argument("--hash", type=int, default=64, help="main hash table in MB")
    args = ap.parse_args()
    counts = [int(t) for t in args.threads.split(",")]

    print("load before: " + os.popen("uptime").read().strip())
    engines = {threads: start_engine(args.tavrik, args.hash, threads) for threads in counts}
    results = {threads: [] for threads in counts}
    for fen in POSITIONS:
        for threads in counts:
            ms, nodes, move, depth = search(engines[threads], fen, args.depth, args.movetime)
            results[threads].append((ms, nodes, move))
            print("threads %d  %7d ms  %11d nodes  depth %2d  %s  %s" % (threads, ms, nodes, depth, move, fen),
                  flush=True)
    for engine in engines.values():
        engine.close()

    base = results[counts[0]]
    base_nps = sum(r[1] for r in base) * 1000 / max(sum(r[0] for r in base), 1)
    print()
    what = "%d ms a search" % args.movetime if args.movetime else "depth %d" % args.depth
    print("%s over %d positions, against %d thread(s):" % (what, len(POSITIONS), counts[0]))
    for threads in counts:
        rows = results[threads]
        total_ms = sum(r[0] for r in rows)
        nps = sum(r[1] for r in rows) * 1000 / max(total_ms, 1)
        line = "threads %2d: total %7.1f s  nps %10.0f  nps ratio %5.2f" % (threads, total_ms / 1000, nps, nps / base_nps)
        if not args.movetime:
            speedups = [b[0] / max(r[0], 1) for b, r in zip(base, rows)]
            line += "  median speed-up %5.2f  (min %4.2f, max %5.2f)" % (
                statistics.median(speedups), min(speedups), max(speedups))
        print(line)
    print("load after: " + os.popen("uptime").read().strip())
    return 0


if __name__ == "__main__":
    sys.exit(main())
