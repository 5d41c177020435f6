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
from uci_engine import UciEngine  # noqa: E402

# Openings, middlegames and endings, most of them quiet.
POSITIONS = [
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbqkb1r/pp1p1ppp/4pn2/2p5/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 0 4",
    "r1bqk2r/pp2bppp/2nppn2/8/3NP3/2N1B3/PPP1BPPP/R2QK2R w KQkq - 2 8",
    "r2q1rk1/pp2bppp/2n1bn2/3p4/3N4/2N1B1P1/PP2PPBP/R2Q1RK1 w - - 4 11",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - - 4 11",
    "r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2N2B2/PPPQ2PP/2KR3R w - - 0 13",
    "r1bq1rk1/ppp2ppp/2n5/2bpP3/3Nn3/2P5/PP3PPP/RNBQKB1R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r3r1k1/pp3pbp/1qp3p1/2B5/2BP2b1/Q1n2N2/P4PPP/3R1K1R b - - 0 17",
    "rnbqkbnr/ppp2ppp/8/1B1pp3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 3",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "6k1/5pp1/7p/8/8/1q5P/5PP1/3Q2K1 w - - 0 1",
    "8/5pk1/6p1/8/3R4/6P1/r4PK1/8 w - - 0 1",
]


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
