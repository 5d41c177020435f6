#!/usr/bin/env python3
"""Measures, from outside the process, how long Tavrik takes to answer under
a fixed time per move ("st N"), as an interface such as XBoard sees it: the
clock runs from the moment the line that hands over the move is written to
the pipe until the "move" line has been read back. XBoard forfeits an answer
that arrives after N seconds.

For each time per move and each position the engine is set up in force mode,
then "go" is sent and timed; with --ponder the engine first plays a move of
its own and ponders, and the opponent's predicted reply is what is timed.
--load N keeps N busy processes running meanwhile, to see that the margin
holds on a loaded machine.

With --movetime the engine is driven through UCI instead: "position fen"
and "go movetime N", timed up to the "bestmove" line. There the question
is also the other way round: how much of its time the engine used.

  tools/answer_times.py --tavrik build/tavrik
  tools/answer_times.py --tavrik build/tavrik --st 1 2 5 --repeat 2 --load 8
  tools/answer_times.py --tavrik build/tavrik --movetime 100 200 1000
"""

import argparse
import os
import select
import signal
import subprocess
import sys
import time

# Openings, middlegames and endgames, with and without tactics.
POSITIONS = [
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r1bqk2r/pp2bppp/2nppn2/8/3NP3/2N1B3/PPP1BPPP/R2QK2R w KQkq - 2 8",
    "r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2N2B2/PPPQ2PP/2KR3R w - - 0 13",
    "r3r1k1/pp3pbp/1qp3p1/2B5/2BP2b1/Q1n2N2/P4PPP/3R1K1R b - - 0 17",
    "6k1/5pp1/7p/8/8/1q5P/5PP1/3Q2K1 w - - 0 1",
    "8/5pk1/6p1/8/3R4/6P1/r4PK1/8 w - - 0 1",
    "8/pp3k2/2p5/3p4/3P4/2P5/PP3K2/8 w - - 0 1",
]


class Engine:
    def __init__(self, argv):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, bufsize=0)
        self.pending = b""

    def send(self, text):
        self.proc.stdin.write((text + "\n").encode())
        self.proc.stdin.flush()
        return time.monotonic()

    def read_until(self, prefix, timeout):
        """The first line starting with prefix, and when it was read."""
        deadline = time.monotonic() + timeout
        while True:
            while b"\n" in self.pending:
                line, self.pending = self.pending.split(b"\n", 1)
                text = line.decode(errors="replace")
                if text.startswith(prefix):
                    return text, time.monotonic()
            left = deadline - time.monotonic()
            if left <= 0:
                return None, time.monotonic()
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if ready:
                chunk = os.read(self.proc.stdout.fileno(), 65536)
                if not chunk:
                    return None, time.monotonic()
                self.pending += chunk

    def close(self):
        try:
            self.send("quit")
            self.proc.wait(timeout=5)
        except (OSError, subprocess.TimeoutExpired):
            self.proc.kill()


def answer_time(engine, seconds, fen, ponder):
    """Milliseconds from handing over the move to reading the answer."""
    engine.send("force")
    engine.send("setboard " + fen)
    engine.send("ping 1")
    engine.read_until("pong 1", 10)
    if not ponder:
        sent = engine.send("go")
        line, read = engine.read_until("move ", seconds + 10)
        return (read - sent) * 1000 if line else None
    # Our own move first, then the reply it predicts while it ponders.
    engine.send("go")
    if engine.read_until("move ", seconds + 10)[0] is None:
        return None
    line, _ = engine.read_until("# Pondering: ", 5)
    if line is None:
        return None
    time.sleep(seconds / 2)
    sent = engine.send(line[len("# Pondering: "):])
    line, read = engine.read_until("move ", seconds + 10)
    return (read - sent) * 1000 if line else None


def movetime_answer(engine, ms, fen):
    """Milliseconds from "go movetime" to reading "bestmove"."""
    engine.send("position fen " + fen)
    engine.send("isready")
    engine.read_until("readyok", 10)
    sent = engine.send("go movetime %d" % ms)
    line, read = engine.read_until("bestmove ", ms / 1000 + 10)
    return (read - sent) * 1000 if line else None


def report(label, limit_ms, times):
    late = sum(1 for ms in times if ms > limit_ms)
    print("%-10s %7d %10.1f %9.1f %9.1f %13d %6d" % (label, len(times), min(times), max(times),
                                                   sum(times) / len(times), limit_ms, late))
    sys.stdout.flush()


def measure_movetime(args):
    engine = Engine([args.tavrik, "bookfile=none"])
    try:
        engine.send("uci")
        engine.read_until("uciok", 10)
        print("movetime   answers    best ms   worst ms   mean ms   deadline ms   late")
        for ms in args.movetime:
            times = []
            for _ in range(args.repeat):
                for fen in POSITIONS:
                    answer = movetime_answer(engine, ms, fen)
                    if answer is None:
                        print("no answer for movetime %d in %s" % (ms, fen), file=sys.stderr)
                        return 1
                    times.append(answer)
            report("%d" % ms, ms, times)
    finally:
        engine.close()
    return 0


def measure_st(args):
    engine = Engine([args.tavrik, "bookfile=none"])
    try:
        engine.send("xboard")
        engine.send("protover 2")
        engine.send("post")
        engine.send("hard" if args.ponder else "easy")
        print("st         answers    best ms   worst ms   mean ms   deadline ms   late")
        for seconds in args.st:
            engine.send("st %d" % seconds)
            times = []
            for _ in range(args.repeat):
                for fen in POSITIONS:
                    ms = answer_time(engine, seconds, fen, args.ponder)
                    if ms is None:
                        print("no answer for st %d in %s" % (seconds, fen), file=sys.stderr)
                        return 1
                    times.append(ms)
            report("%d" % seconds, seconds * 1000, times)
    finally:
        engine.close()
    return 0


def start_load(count):
    busy = "while True: pass"
    return [subprocess.Popen([sys.executable, "-c", busy]) for _ in range(count)]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tavrik", default="build/tavrik")
    parser.add_argument("--st", type=int, nargs="+", default=[1, 2, 5], help="seconds per move")
    parser.add_argument("--repeat", type=int, default=1, help="runs over the positions per time")
    parser.add_argument("--load", type=int, default=0, help="busy processes running meanwhile")
    parser.add_argument("--ponder", action="store_true", help="time the answer to a ponder hit")
    parser.add_argument("--movetime", type=int, nargs="+", default=None, help="UCI milliseconds per move")
    args = parser.parse_args()

    load = start_load(args.load)
    try:
        return measure_movetime(args) if args.movetime else measure_st(args)
    finally:
        for process in load:
            process.send_signal(signal.SIGTERM)
            process.wait()


if __name__ == "__main__":
    sys.exit(main())
