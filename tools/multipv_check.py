#!/usr/bin/env python3
"""Checks Tavrik's several-line analysis through UCI, as an analysis GUI
sees it, and that "ucinewgame" makes a search repeatable.

For each position: "ucinewgame", MultiPV 1 and "go depth D" give the move
the plain search plays; then "ucinewgame", MultiPV N and the same "go"
give N lines. The last iteration's lines must carry "multipv 1" to N, name
N distinct first moves that Debian's stockfish lists as legal ("go perft
1"), have scores that never rise from one line to the next, and line 1's
move must be the plain search's move and the "bestmove". Last, the same
"ucinewgame" + "go depth D" is run twice in one process on every position
and must count the same nodes both times.

  tools/multipv_check.py --tavrik build/tavrik
  tools/multipv_check.py --tavrik build/tavrik --lines 4 --depth 10
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uci_engine import TEST_POSITIONS, UciEngine  # noqa: E402

POSITIONS = TEST_POSITIONS


def field(words, name):
    return words[words.index(name) + 1] if name in words else None


def score_of(words):
    kind, value = words[words.index("score") + 1], int(words[words.index("score") + 2])
    # Mates outrank every centipawn score; a shorter mate outranks a longer one.
    if kind == "mate":
        return 100000 - value if value > 0 else -100000 - value
    return value


def search(engine, fen, lines, depth):
    engine.send("ucinewgame")
    engine.send("setoption name MultiPV value %d" % lines)
    engine.send("position fen " + fen)
    engine.send("go depth %d" % depth)
    return engine.until("bestmove ")


def legal_moves(stockfish, fen):
    stockfish.send("position fen " + fen)
    stockfish.send("go perft 1")
    return {line.split(":")[0] for line in stockfish.until("Nodes searched") if ":" in line and "Nodes" not in line}


def last_iteration(output, depth):
    found = {}
    for line in output:
        words = line.split()
        if words[:1] == ["info"] and field(words, "depth") == str(depth) and "multipv" in words and "pv" in words:
            found[int(field(words, "multipv"))] = words
    return [found[k] for k in sorted(found)]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tavrik", default="build/tavrik")
    parser.add_argument("--stockfish", default="/usr/games/stockfish")
    parser.add_argument("--lines", type=int, default=4)
    parser.add_argument("--depth", type=int, default=10)
    args = parser.parse_args()

    tavrik = UciEngine([args.tavrik, "bookfile=none"])
    stockfish = UciEngine([args.stockfish])
    tavrik.send("uci")
    tavrik.until("uciok")
    stockfish.send("uci")
    stockfish.until("uciok")

    failures = 0
    print("%-3s %-6s %-6s %-56s %s" % ("#", "plain", "line1", "first moves (scores)", "verdict"))
    for number, fen in enumerate(POSITIONS, 1):
        plain = search(tavrik, fen, 1, args.depth)[-1].split()[1]
        output = search(tavrik, fen, args.lines, args.depth)
        best = output[-1].split()[1]
        rows = last_iteration(output, args.depth)
        legal = legal_moves(stockfish, fen)
        moves = [field(words, "pv") for words in rows]
        scores = [score_of(words) for words in rows]
        wanted = min(args.lines, len(legal))
        faults = []
        if [int(field(words, "multipv")) for words in rows] != list(range(1, wanted + 1)):
            faults.append("lines %s" % [field(words, "multipv") for words in rows])
        if len(set(moves)) != len(moves):
            faults.append("repeated move")
        if not set(moves) <= legal:
            faults.append("illegal %s" % sorted(set(moves) - legal))
        if any(a < b for a, b in zip(scores, scores[1:])):
            faults.append("scores out of order")
        if not moves or moves[0] != plain or best != plain:
            faults.append("line 1 is not the plain search's move")
        failures += bool(faults)
        # A line that scored above line 1 is shown at line 1's score as a lower bound: "lb".
        shown = " ".join(
            "%s(%s%s)" % (m, " ".join(w[w.index("score") + 1 : w.index("score") + 3]), " lb" if "lowerbound" in w else "")
            for m, w in zip(moves, rows)
        )
        print("%-3d %-6s %-6s %-56s %s" % (number, plain, moves[0] if moves else "-", shown, "; ".join(faults) or "ok"))

    print()
    print("ucinewgame, then go depth %d twice in one process:" % args.depth)
    for number, fen in enumerate(POSITIONS, 1):
        counts = []
        for _ in range(2):
            output = search(tavrik, fen, 1, args.depth)
            counts.append(field(output[-2].split(), "nodes"))
        same = counts[0] == counts[1]
        failures += not same
        print("%-3d nodes %s %s %s" % (number, counts[0], counts[1], "same" if same else "DIFFERENT"))

    tavrik.close()
    stockfish.close()
    print()
    print("%d failure(s)" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
