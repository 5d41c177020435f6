#!/usr/bin/env python3
"""Plays Tavrik against another xboard engine through the protocol, as a GUI
would, and referees every game.

The referee knows no chess of its own: it asks a UCI engine (Debian's
stockfish) for the legal moves, the FEN and the checkers of each position,
and from that it checks that every move Tavrik announces is legal and
written in SAN (with the right check and mate marks), that no side forfeits
on time, hangs or crashes, and that every result Tavrik claims is true.

It also counts the positions where Tavrik had a mate in one and whether it
played one, the thinking lines whose score lies beyond the mate values
(+-32000), the moves scored above +150 after which the opponent could
repeat a position for the third time, and the repetition draws Tavrik
walked into while its own last score said it was ahead.

With --concurrency N, N games run at once, each refereed by a process of
its own; every game reports the longest time its referee could not run
("referee stalled"), since such a stall is charged to the engine on move.

Games start from the initial position, or from the FENs of a file (one a
line, '#' starts a comment); the opponent must then accept "setboard".

  tools/match.py --tavrik build/tavrik --games 10 --tc 40/30
  tools/match.py --fens tools/won-endings.fen --tavrik-plays to-move --opponent /usr/games/hoichess

With --uci Tavrik is driven through its UCI mode instead, as a UCI GUI
would: "position startpos moves ..." and "go" with the clocks before each
of its moves, "go ponder" on the reply it predicts and "ponderhit" or
"stop" when the opponent has moved. A UCI engine claims nothing, so the
referee then ends every game itself, and checks that Tavrik's bestmove is
legal and that it never prints an xboard line.

A weaker Tavrik against Stockfish at a rating of the same scale, Stockfish
wrapped by polyglot to speak xboard:

  tools/match.py --uci --uci-option UCI_LimitStrength=true --uci-option UCI_Elo=1600 --tc 10+0.1 \
      --opponent "/usr/games/polyglot -noini -ec /usr/games/stockfish -uci UCI_LimitStrength=true -uci UCI_Elo=1600"

The opponent may be another Tavrik build, to measure a change against the
build before it (its moves may come in SAN or in coordinates):

  tools/match.py --tavrik build/tavrik --opponent "old/tavrik bookfile=no-book.tbk" --games 100 --tc 10+0.1
"""

import argparse
import math
import multiprocessing
import os
import queue
import re
import subprocess
import sys
import threading
import time
import traceback

FILES = "abcdefgh"
MOVE_LINE = re.compile(r"^[a-h][1-8][a-h][1-8][qrbn]?: \d+$")
# An xboard thinking line: depth, score, centiseconds, nodes, then the moves.
THINKING_LINE = re.compile(r"^\s*\d+\s+(-?\d+)\s+\d+\s+\d+\s")
MATE_VALUE = 32000
UCI_SCORE = re.compile(r"^info .*\bscore (cp|mate) (-?\d+)")
# A repetition taken with a last score above this counts as taken while ahead.
AHEAD = 150
# A game whose referee could not run for this long says so.
STALL_SHOWN = 0.2


class Engine:
    """A child process with its output lines in a queue."""

    def __init__(self, argv, cwd=None, name="engine", keep_transcript=True):
        self.name = name
        # An engine lives one game, except the oracle, which lives the whole
        # match and answers dozens of lines a move: kept, its transcript
        # grew past a gigabyte, with the same collector stalls as the cache.
        self.keep_transcript = keep_transcript
        self.proc = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.lines = queue.Queue()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.transcript = []
        self.stamps = []  # when each transcript line was sent or read

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put((time.time(), line.rstrip("\n")))
        self.lines.put((time.time(), None))

    def _keep(self, line, when):
        if self.keep_transcript:
            self.transcript.append(line)
            self.stamps.append(when)

    def send(self, text):
        self._keep("> " + text, time.time())
        try:
            self.proc.stdin.write(text + "\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            pass

    def get(self, timeout):
        try:
            arrived, line = self.lines.get(timeout=max(timeout, 0.001))
        except queue.Empty:
            return "", False
        if line is not None:
            self._keep("< " + line, arrived)
        return line, True

    def stamped_transcript(self):
        """The transcript, each line with the seconds since the first."""
        first = self.stamps[0] if self.stamps else 0
        return "".join("%9.3f %s\n" % (t - first, l) for t, l in zip(self.stamps, self.transcript))

    def close(self):
        self.send("quit")
        try:
            self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        return self.proc.returncode


class Oracle:
    """Rules of chess from a UCI engine: legal moves, FEN, checkers."""

    def __init__(self, path):
        self.engine = Engine([path], name="oracle", keep_transcript=False)
        self.engine.send("uci")
        self._until(lambda l: l == "uciok")
        self.cache = {}
        self.start = None  # FEN of the game's start, None for the initial position

    def new_game(self, fen):
        # The cache lives one game: kept across a match it grew to millions
        # of objects, and the garbage collector's full passes over them
        # stalled the whole referee for most of a second, which showed up
        # as time forfeits of whichever engine was on move.
        self.start = fen
        self.cache = {}

    def _until(self, stop):
        out = []
        while True:
            line, ok = self.engine.get(30)
            if not ok or line is None:
                raise RuntimeError("oracle stopped answering")
            out.append(line)
            if stop(line):
                return out

    def position(self, moves):
        key = " ".join(moves)
        if key in self.cache:
            return self.cache[key]
        base = "position fen " + self.start if self.start else "position startpos"
        self.engine.send(base + (" moves " + key if moves else ""))
        self.engine.send("d")
        self.engine.send("go perft 1")
        out = self._until(lambda l: l.startswith("Nodes searched"))
        fen = next(l[5:] for l in out if l.startswith("Fen: "))
        checkers = next(l[9:].strip() for l in out if l.startswith("Checkers:"))
        legal = [l.split(":")[0] for l in out if MOVE_LINE.match(l)]
        info = {"fen": fen, "check": bool(checkers), "legal": legal}
        self.cache[key] = info
        return info

    def mates(self, moves):
        """The moves that mate at once in the position after moves."""
        found = []
        for m in self.position(moves)["legal"]:
            after = self.position(moves + [m])
            if after["check"] and not after["legal"]:
                found.append(m)
        return found

    def close(self):
        self.engine.close()


def board_of(fen):
    board = {}
    rows = fen.split()[0].split("/")
    for r, row in enumerate(rows):
        f = 0
        for ch in row:
            if ch.isdigit():
                f += int(ch)
            else:
                board[FILES[f] + str(8 - r)] = ch
                f += 1
    return board


def san_forms(board, legal, uci):
    """SAN of a move without suffix: the shortest standard form, and the form
    that marks the file when any rival is on another file and the rank when
    any rival is on the same file (also unambiguous)."""
    fr, to, promo = uci[:2], uci[2:4], uci[4:]
    piece = board[fr].upper()
    capture = to in board
    if piece == "K" and abs(FILES.index(fr[0]) - FILES.index(to[0])) == 2:
        return {"O-O" if to[0] == "g" else "O-O-O"}
    if piece == "P":
        text = (fr[0] + "x" if fr[0] != to[0] else "") + to
        if promo:
            text += "=" + promo.upper()
        return {text}
    rivals = [m[:2] for m in legal if m[2:4] == to and m[:2] != fr and board[m[:2]].upper() == piece]
    if not rivals:
        marks = {""}
    else:
        same_file = any(r[0] == fr[0] for r in rivals)
        same_rank = any(r[1] == fr[1] for r in rivals)
        standard = fr[0] if not same_file else (fr[1] if not same_rank else fr)
        other_file = any(r[0] != fr[0] for r in rivals)
        wide = (fr[0] if other_file else "") + (fr[1] if same_file else "")
        marks = {standard, wide}
    x = "x" if capture else ""
    return {piece + m + x + to for m in marks}


def suffix(oracle, moves):
    after = oracle.position(moves)
    if not after["check"]:
        return ""
    return "#" if not after["legal"] else "+"


def to_uci(oracle, moves, san):
    """The legal move Tavrik's SAN names, or None."""
    info = oracle.position(moves)
    board = board_of(info["fen"])
    found = [m for m in info["legal"] if any(san == f + suffix(oracle, moves + [m])
                                               for f in san_forms(board, info["legal"], m))]
    return found[0] if len(found) == 1 else None


def to_san(oracle, moves, uci):
    info = oracle.position(moves)
    board = board_of(info["fen"])
    return sorted(san_forms(board, info["legal"], uci), key=len)[0] + suffix(oracle, moves + [uci])


def draw_state(oracle, moves, history):
    """The draw the rules give in this position, if any (checked in the
    order Tavrik claims them)."""
    fen = oracle.position(moves)["fen"]
    fields = fen.split()
    pieces = [c for c in fields[0] if c.isalpha()]
    others = sorted(c for c in pieces if c not in "Kk")
    if not others or (len(others) == 1 and others[0] in "BNbn"):
        return "No mating material"
    if int(fields[4]) >= 100:
        return "Draw by 50 move rule"
    if history.count(" ".join(fields[:2])) >= 3:
        return "Draw by repetition"
    return None


def parse_tc(tc):
    """Returns (level command or st command, base seconds, increment, moves per session)."""
    if tc.startswith("st"):
        secs = int(tc[2:])
        return ("st %d" % secs, None, 0.0, 0)
    if "/" in tc:
        mps, secs = tc.split("/")
        secs = float(secs)
        return ("level %s %d:%02d 0" % (mps, int(secs) // 60, int(secs) % 60), secs, 0.0, int(mps))
    base, inc = tc.split("+")
    base, inc = float(base), float(inc)
    inc_text = ("%g" % inc)
    return ("level 0 %d:%02d %s" % (int(base) // 60, int(base) % 60, inc_text), base, inc, 0)


class Player:
    def __init__(self, engine, is_tavrik, base):
        self.engine = engine
        self.is_tavrik = is_tavrik
        self.clock = base  # seconds, None for a fixed time per move
        self.moves_in_period = 0


def handshake(engine):
    engine.send("xboard")
    engine.send("protover 2")
    deadline = time.time() + 10
    while time.time() < deadline:
        line, ok = engine.get(deadline - time.time())
        if not ok or line is None:
            break
        if line.startswith("feature"):
            for part in line[8:].split():
                if "=" in part:
                    engine.send("accepted " + part.split("=")[0])
            if "done=1" in line:
                return True
    return False


def uci_handshake(engine, args):
    engine.send("uci")
    deadline = time.time() + 10
    while time.time() < deadline:
        line, ok = engine.get(deadline - time.time())
        if not ok or line is None:
            return False
        if line == "uciok":
            break
    engine.send("setoption name Ponder value %s" % ("true" if args.ponder else "false"))
    for option in args.uci_option:
        name, _, value = option.partition("=")
        engine.send("setoption name %s value %s" % (name, value))
    engine.send("ucinewgame")
    engine.send("isready")
    while time.time() < deadline:
        line, ok = engine.get(deadline - time.time())
        if not ok or line is None:
            return False
        if line == "readyok":
            return True
    return False


XBOARD_ONLY = re.compile(r"^(move |resign|offer draw|tellics|1-0|0-1|1/2-1/2|Error|Illegal|#)")


def uci_bestmove(engine, deadline, report, who, ply):
    """Reads up to Tavrik's bestmove line; returns (move, ponder), or None
    on a hang and False on a crash."""
    while True:
        line, ok = engine.get(deadline - time.time())
        if not ok:
            return None
        if line is None:
            return False
        if XBOARD_ONLY.match(line):
            report["problems"].append("%s printed %r in UCI mode at ply %d" % (who, line, ply))
        if line.startswith("bestmove"):
            parts = line.split()
            move = parts[1] if len(parts) > 1 else ""
            ponder = parts[3] if len(parts) > 3 and parts[2] == "ponder" else None
            return move, ponder


def uci_go(mover, waiter, side, fixed, per_move, inc):
    if fixed:
        return "go movetime %d" % (per_move * 1000)
    own, other = int(mover.clock * 1000), int(waiter.clock * 1000)
    wtime, btime = (own, other) if side == 0 else (other, own)
    ms_inc = int(inc * 1000)
    return "go wtime %d btime %d winc %d binc %d" % (wtime, btime, ms_inc, ms_inc)


def position_line(start_fen, moves):
    start = "position fen " + start_fen if start_fen else "position startpos"
    return start + (" moves " + " ".join(moves) if moves else "")


def drain_ponder(engine, report):
    """Reads what Tavrik printed while it waited; returns the move it was
    pondering on, or None."""
    predicted = None
    while True:
        line, ok = engine.get(0.05)
        if not ok or line is None:
            return predicted
        if line.startswith("# Pondering: "):
            predicted = line[len("# Pondering: "):].strip()
        elif line.startswith("Error") or line.startswith("tellusererror"):
            report["problems"].append("tavrik answered %r while waiting" % line)


def thinking_scores(transcript):
    """The scores of the thinking lines Tavrik printed."""
    scores = []
    for entry in transcript:
        if entry.startswith("< "):
            m = THINKING_LINE.match(entry[2:])
            u = UCI_SCORE.match(entry[2:])
            if m:
                scores.append(int(m.group(1)))
            elif u:
                # "mate N" back in the engine's units: mate at ply 2N - 1, or mated at ply 2N.
                n = int(u.group(2))
                scores.append(n if u.group(1) == "cp" else
                              MATE_VALUE - (2 * n - 1) if n > 0 else -MATE_VALUE - 2 * n)
    return scores


def note_mate_chance(report, oracle, moves, info, uci, shown):
    """Counts a position where Tavrik had a mate in one, and whether it
    played one (uci is its move, shown the text it announced)."""
    mates = oracle.mates(moves)
    if mates:
        report["mate_chances"] += 1
        if uci in mates:
            report["mates_played"] += 1
        else:
            report["missed_mates"].append("%s played %s, mate was %s" % (
                info["fen"], shown, to_san(oracle, moves, mates[0])))


def new_report(game_no, tavrik_white, start_fen):
    return {"game": game_no, "tavrik_white": tavrik_white, "problems": [], "ponder_hits": 0,
            "ponders": 0, "moves": 0, "start": start_fen, "mate_chances": 0, "mates_played": 0,
            "missed_mates": [], "beyond_mate": [], "last_score": None,
            "repetitions_offered": [], "slowest": 0.0, "late": 0}


def play_game(args, oracle, game_no, tavrik_white, start_fen=None):
    level, base, inc, mps = parse_tc(args.tc)
    oracle.new_game(start_fen)
    cwd = args.cwd or os.path.dirname(os.path.abspath(args.tavrik))
    targs = [os.path.abspath(args.tavrik)] + ([] if args.book else ["bookfile=no-book.tbk"]) + args.setting
    tav = Engine(targs, cwd=cwd, name="tavrik")
    opp = Engine(args.opponent.split(), name="opponent")
    report = new_report(game_no, tavrik_white, start_fen)
    ok_t, ok_o = (uci_handshake(tav, args) if args.uci else handshake(tav)), handshake(opp)
    if not (ok_t and ok_o):
        report["problems"].append("handshake failed")
        report["result"] = "*"
        tav.close(), opp.close()
        return report, tav, opp
    for e in ((opp,) if args.uci else (tav, opp)):
        e.send("new")
        if start_fen:
            # Both wait in force mode; each is sent "go" on its first turn.
            e.send("force")
            e.send("setboard " + start_fen)
        e.send(level)
        e.send("post")
    if not args.uci:
        tav.send("hard" if args.ponder else "easy")
    opp.send("easy")
    uci_ponder = None  # the reply Tavrik ponders on in UCI mode
    white = Player(tav if tavrik_white else opp, tavrik_white, base)
    black = Player(opp if tavrik_white else tav, not tavrik_white, base)
    fixed = base is None
    per_move = int(args.tc[2:]) if fixed else None
    moves = []
    first = oracle.position([])["fen"].split()
    history = [" ".join(first[:2])]
    result, reason = None, None
    pending = None  # the move the side to move has not been told yet
    side = 0 if first[1] == "w" else 1
    started = set()  # engines already out of force mode
    while result is None:
        mover, waiter = (white, black) if side == 0 else (black, white)
        who = "tavrik" if mover.is_tavrik else "opponent"
        info = oracle.position(moves)
        expected = None
        if not info["legal"]:
            expected = (("0-1", "Black mates") if side == 0 else ("1-0", "White mates")) if info["check"] \
                else ("1/2-1/2", "Stalemate")
        else:
            draw = draw_state(oracle, moves, history)
            if draw:
                expected = ("1/2-1/2", draw)
        # A GUI ends the game for the opponent; Tavrik must claim it itself,
        # except in UCI mode, where the GUI decides every game.
        if expected and (not mover.is_tavrik or args.uci):
            if args.uci and uci_ponder is not None:
                tav.send("stop")
                uci_bestmove(tav, time.time() + 5, report, "tavrik", len(moves) + 1)
            result, reason = expected
            break
        e = mover.engine
        if mover.is_tavrik and args.uci:
            ply = len(moves) + 1
            go = uci_go(mover, waiter, side, fixed, per_move, inc)
            if uci_ponder is not None:
                report["ponders"] += 1
                if uci_ponder == moves[-1]:
                    report["ponder_hits"] += 1
                    e.send("ponderhit")
                else:
                    e.send("stop")
                    if uci_bestmove(e, time.time() + 5, report, "tavrik", ply) in (None, False):
                        report["problems"].append("tavrik did not answer stop at ply %d" % ply)
                    e.send(position_line(start_fen, moves))
                    e.send(go)
            else:
                e.send(position_line(start_fen, moves))
                e.send(go)
            uci_ponder = None
            start = time.time()
            allowed = (per_move if fixed else mover.clock) + args.grace
            answer = uci_bestmove(e, start + allowed, report, "tavrik", ply)
            if answer is None or answer is False:
                report["problems"].append("tavrik %s at ply %d" % ("hung or ran out of time" if answer is None
                                                                   else "crashed", ply))
                result, reason = ("0-1" if side == 0 else "1-0"), "time forfeit, hang or crash"
                break
            uci, predicted = answer
            spent = time.time() - start
            report["slowest"] = max(report["slowest"], spent)
            if fixed and spent > per_move:
                report["late"] += 1
            if not fixed:
                mover.clock -= spent
                if mover.clock < 0:
                    report["problems"].append("tavrik lost on time")
                    result, reason = ("0-1" if side == 0 else "1-0"), "time forfeit"
                    break
                mover.clock += inc
            if uci not in info["legal"]:
                report["problems"].append("illegal bestmove %r at ply %d" % (uci, ply))
                result, reason = ("0-1" if side == 0 else "1-0"), "illegal move"
                break
            note_mate_chance(report, oracle, moves, info, uci, uci)
            moves.append(uci)
            report["moves"] = len(moves)
            pending = uci
            after = oracle.position(moves)
            history.append(" ".join(after["fen"].split()[:2]))
            if args.ponder and predicted is not None and predicted in after["legal"]:
                uci_ponder = predicted
                e.send(position_line(start_fen, moves + [predicted]))
                e.send("go ponder " + uci_go(mover, waiter, side, fixed, per_move, inc)[3:])
            side ^= 1
            if len(moves) >= args.max_plies:
                result, reason = "1/2-1/2", "adjudicated on length"
            continue
        if not fixed:
            e.send("time %d" % max(0, int(mover.clock * 100)))
            e.send("otim %d" % max(0, int(waiter.clock * 100)))
        if mover.is_tavrik and pending is not None:
            predicted = drain_ponder(e, report)
            if predicted is not None:
                report["ponders"] += 1
                if predicted == pending:
                    report["ponder_hits"] += 1
        if start_fen and e not in started:
            if pending is not None:
                e.send(pending)
            e.send("go")
            started.add(e)
        else:
            e.send(pending if pending is not None else "go")
        start = time.time()
        allowed = (per_move if fixed else mover.clock) + args.grace
        move_text, claim = None, None
        score = None  # of Tavrik's last thinking line for this move
        while move_text is None and claim is None:
            line, ok = e.get(start + allowed - time.time())
            if not ok:
                report["problems"].append("%s hung or ran out of time at ply %d" % (who, len(moves) + 1))
                result, reason = ("0-1" if side == 0 else "1-0"), "time forfeit or hang"
                break
            if line is None:
                report["problems"].append("%s crashed (exit %s)" % (who, e.proc.poll()))
                result, reason = ("0-1" if side == 0 else "1-0"), "crash"
                break
            thinking = THINKING_LINE.match(line)
            if thinking:
                score = int(thinking.group(1))
            if line.startswith("move "):
                move_text = line[5:].strip()
            elif line.startswith("Error") or line.startswith("Illegal") or line.startswith("tellusererror"):
                report["problems"].append("%s answered %r at ply %d" % (who, line, len(moves) + 1))
            elif line.split(" ")[0] in ("1-0", "0-1", "1/2-1/2"):
                claim = line
            elif line == "resign" or line.startswith("tellics resign"):
                result, reason = ("0-1" if side == 0 else "1-0"), "%s resigns" % who
                break
        if result is not None:
            break
        if claim is not None:
            res, _, why = claim.partition(" {")
            why = why.rstrip("}")
            result, reason = res, why
            if mover.is_tavrik and not why.endswith("resigns") and (res, why) != expected:
                report["problems"].append("wrong claim %r (expected %r)" % (claim, expected))
            if not mover.is_tavrik and expected is None:
                result, reason = ("0-1" if side == 0 else "1-0"), "false claim by opponent"
            break
        if expected is not None:
            report["problems"].append("%s moved (%s) instead of claiming %r" % (who, move_text, expected))
        spent = time.time() - start
        if not fixed:
            mover.clock -= spent
            if mover.clock < 0:
                report["problems"].append("%s lost on time" % who)
                result, reason = ("0-1" if side == 0 else "1-0"), "time forfeit"
                break
            mover.clock += inc
            mover.moves_in_period += 1
            if mps and mover.moves_in_period == mps:
                mover.moves_in_period = 0
                mover.clock += base
        if mover.is_tavrik:
            uci = to_uci(oracle, moves, move_text)
            if uci is None:
                report["problems"].append("illegal or non-SAN move %r at ply %d" % (move_text, len(moves) + 1))
                result, reason = ("0-1" if side == 0 else "1-0"), "illegal move"
                break
            note_mate_chance(report, oracle, moves, info, uci, move_text)
            pending = uci
        else:
            uci = move_text if move_text in info["legal"] else to_uci(oracle, moves, move_text)
            if uci is None:
                result, reason = ("1-0" if side == 0 else "0-1"), "opponent played illegal %s" % uci
                break
            pending = to_san(oracle, moves, uci)
        moves.append(uci)
        report["moves"] = len(moves)
        after = oracle.position(moves)
        history.append(" ".join(after["fen"].split()[:2]))
        # A move that lets the opponent repeat the position a third time,
        # made while Tavrik thought itself well ahead.
        if mover.is_tavrik and score is not None and score > AHEAD:
            for reply in after["legal"]:
                if history.count(" ".join(oracle.position(moves + [reply])["fen"].split()[:2])) >= 2:
                    report["repetitions_offered"].append((len(moves), score, move_text, " ".join(moves)))
                    break
        # Tavrik announces the mate it gives right after its move.
        if mover.is_tavrik and not after["legal"] and after["check"]:
            want = "1-0 {White mates}" if side == 0 else "0-1 {Black mates}"
            line, ok = e.get(5)
            while ok and line is not None and not line.split(" ")[0] in ("1-0", "0-1", "1/2-1/2"):
                line, ok = e.get(5)
            if line != want:
                report["problems"].append("mate not announced as %r: %r" % (want, line))
            result, reason = want.split(" ")[0], want.split("{")[1].rstrip("}")
            waiter.engine.send(pending)
            break
        side ^= 1
        if len(moves) >= args.max_plies:
            result, reason = "1/2-1/2", "adjudicated on length"
    report["result"] = result
    report["reason"] = reason
    report["move_list"] = moves
    text = "result %s {%s}" % (result, reason)
    for eng in (tav, opp):
        eng.send(text)
    code = tav.close()
    scores = thinking_scores(tav.transcript)
    report["beyond_mate"] = [v for v in scores if abs(v) > MATE_VALUE]
    report["last_score"] = scores[-1] if scores else None
    opp.close()
    if code not in (0, None) and "crash" not in reason:
        report["problems"].append("tavrik exit status %s" % code)
    return report, tav, opp


def score_for_tavrik(report):
    r = report["result"]
    if r == "1/2-1/2":
        return 0.5
    white_won = r == "1-0"
    return 1.0 if white_won == report["tavrik_white"] else 0.0


def load_fens(path):
    fens = []
    with open(path) as f:
        for line in f:
            line = line.split("#")[0].strip()
            if line:
                fens.append(line)
    if not fens:
        raise SystemExit("no FEN in %s" % path)
    return fens


def setup_of(args, fens, g):
    """The start FEN (None for the initial position) and whether Tavrik is
    White, for game index g."""
    if not fens:
        return None, g % 2 == 0
    if args.tavrik_plays == "to-move":
        fen = fens[g % len(fens)]
        return fen, fen.split()[1] == "w"
    return fens[(g // 2) % len(fens)], g % 2 == 0


def elo_estimate(wins, draws, losses):
    """Elo difference of the score and its 95% margin (normal approximation
    over the per-game scores), or None when the score is 0 or 1."""
    n = wins + draws + losses
    if n == 0:
        return None
    mean = (wins + 0.5 * draws) / n
    if mean <= 0 or mean >= 1:
        return None
    variance = (wins * (1 - mean) ** 2 + draws * (0.5 - mean) ** 2 + losses * mean ** 2) / n
    margin = 1.96 * math.sqrt(variance / n)

    def elo(p):
        p = min(max(p, 1e-6), 1 - 1e-6)
        return -400 * math.log10(1 / p - 1)

    return elo(mean), (elo(mean + margin) - elo(mean - margin)) / 2


class StallMonitor:
    """Measures how long this process could not run Python code: a thread
    that sleeps 10 ms at a time and keeps the longest overshoot. A referee
    that stalls charges the stall to the engine on move."""

    TICK = 0.01

    def __init__(self):
        self.longest = 0.0
        threading.Thread(target=self._watch, daemon=True).start()

    def _watch(self):
        while True:
            before = time.monotonic()
            time.sleep(self.TICK)
            self.longest = max(self.longest, time.monotonic() - before - self.TICK)

    def take(self):
        longest, self.longest = self.longest, 0.0
        return longest


def save_transcripts(folder, rep, tav, opp):
    os.makedirs(folder, exist_ok=True)
    # Lines with their times, the opponent's too: a time forfeit shows
    # whose side the seconds went on.
    for engine, suffix in ((tav, ""), (opp, "-opponent")):
        with open(os.path.join(folder, "game%d%s.txt" % (rep["game"], suffix)), "w") as f:
            f.write(engine.stamped_transcript())


def worker(args, fens, tasks, results):
    """Plays games from the task queue in a process of its own, so that no
    game's referee waits on another's."""
    oracle = Oracle(args.oracle)
    monitor = StallMonitor()
    while True:
        g = tasks.get()
        if g is None:
            break
        fen, tavrik_white = setup_of(args, fens, g)
        monitor.take()
        try:
            rep, tav, opp = play_game(args, oracle, g + 1, tavrik_white, fen)
        except Exception:
            rep, tav, opp = new_report(g + 1, tavrik_white, fen), None, None
            rep.update(result="*", reason="referee error", problems=["referee error"], error=traceback.format_exc())
        rep["stall"] = monitor.take()
        if rep["problems"] and args.transcripts and tav is not None:
            save_transcripts(args.transcripts, rep, tav, opp)
        results.put(rep)
    oracle.close()


def print_report(args, rep):
    fen = rep["start"]
    print("game %d: tavrik %s  %s {%s}  %d plies  mates in one %d/%d  last score %s%s%s%s" % (
        rep["game"], "white" if rep["tavrik_white"] else "black", rep["result"], rep["reason"],
        rep["moves"], rep["mates_played"], rep["mate_chances"], rep["last_score"],
        ("  from " + fen) if fen else "",
        ("  referee stalled %.2f s" % rep["stall"]) if rep["stall"] >= STALL_SHOWN else "",
        ("  PROBLEMS: " + "; ".join(rep["problems"])) if rep["problems"] else ""),
        flush=True)
    if args.moves:
        print("  moves: " + " ".join(rep.get("move_list", [])), flush=True)
    for miss in rep["missed_mates"]:
        print("  missed mate in one: " + miss, flush=True)
    for ply, value, text, line in rep["repetitions_offered"]:
        print("  let the opponent repeat at %+d: ply %d %s after %s" % (value, ply, text, line), flush=True)
    if rep["beyond_mate"]:
        print("  scores beyond the mate values: " + " ".join(map(str, rep["beyond_mate"])), flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--tavrik", default="build/tavrik")
    ap.add_argument("--cwd", default=None, help="working directory for Tavrik (default: its build dir)")
    ap.add_argument("--opponent", default="/usr/games/fairymax")
    ap.add_argument("--oracle", default="/usr/games/stockfish")
    ap.add_argument("--games", type=int, default=2)
    ap.add_argument("--tc", default="40/30", help="40/30 (moves/seconds), 5+0.1 (base+inc), st1")
    ap.add_argument("--ponder", action="store_true", help="let Tavrik think on the opponent's time")
    ap.add_argument("--uci", action="store_true", help="drive Tavrik through its UCI mode")
    ap.add_argument("--book", action="store_true", help="let Tavrik use its default book")
    ap.add_argument("--setting", action="append", default=[], metavar="KEY=VALUE",
                    help="a setting for Tavrik's command line, such as elo=1600 (may be repeated)")
    ap.add_argument("--uci-option", action="append", default=[], metavar="NAME=VALUE",
                    help="with --uci: an option set before the game, such as UCI_Elo=1600 (may be repeated)")
    ap.add_argument("--grace", type=float, default=2.0, help="seconds of slack for process latency")
    ap.add_argument("--max-plies", type=int, default=400)
    ap.add_argument("--moves", action="store_true", help="print each game's moves in coordinates")
    ap.add_argument("--concurrency", type=int, default=1)
    ap.add_argument("--transcripts", default=None, help="folder for transcripts of games with problems")
    ap.add_argument("--fens", default=None, help="file of start positions, one FEN a line")
    ap.add_argument("--tavrik-plays", choices=("both", "to-move"), default="both",
                    help="with --fens: each FEN twice, Tavrik on each side; or once, Tavrik to move")
    args = ap.parse_args()
    fens = load_fens(args.fens) if args.fens else []

    tasks, results = multiprocessing.Queue(), multiprocessing.Queue()
    for g in range(args.games):
        tasks.put(g)
    workers = [multiprocessing.Process(target=worker, args=(args, fens, tasks, results))
               for _ in range(args.concurrency)]
    for w in workers:
        tasks.put(None)
        w.start()
    reports = []
    while len(reports) < args.games:
        try:
            rep = results.get(timeout=1)
        except queue.Empty:
            if not any(w.is_alive() for w in workers):
                print("the game processes stopped with %d of %d games played" % (len(reports), args.games))
                break
            continue
        print_report(args, rep)
        if "error" in rep:
            print(rep["error"], end="", flush=True)
        reports.append(rep)
    for w in workers:
        w.join(timeout=10)

    score = sum(score_for_tavrik(r) for r in reports)
    problems = sum(len(r["problems"]) for r in reports)
    wins = sum(1 for r in reports if score_for_tavrik(r) == 1.0)
    draws = sum(1 for r in reports if score_for_tavrik(r) == 0.5)
    hits = sum(r["ponder_hits"] for r in reports)
    ponders = sum(r["ponders"] for r in reports)
    print("tc %s%s%s%s: %d games, Tavrik +%d =%d -%d, score %.1f/%d; problems: %d" % (
        args.tc, " uci" if args.uci else "", " ponder" if args.ponder else "", " book" if args.book else "", len(reports), wins, draws,
        len(reports) - wins - draws, score, len(reports), problems))
    estimate = elo_estimate(wins, draws, len(reports) - wins - draws)
    if estimate:
        print("Elo difference for Tavrik: %+.1f +/- %.1f (95%%)" % estimate)
    if args.ponder:
        print("ponder searches: %d, ponder hits: %d" % (ponders, hits))
    chances = sum(r["mate_chances"] for r in reports)
    played = sum(r["mates_played"] for r in reports)
    missing = sum(1 for r in reports if r["missed_mates"])
    beyond = sum(len(r["beyond_mate"]) for r in reports)
    lines = sum(1 for r in reports if r["beyond_mate"])
    repetitions = [r for r in reports if r["reason"] == "Draw by repetition"]
    ahead = [r for r in repetitions if r["last_score"] is not None and r["last_score"] > AHEAD]
    print("mates in one: %d of %d played (%d games missed one); thinking lines beyond +-%d: %d (in %d games)" % (
        played, chances, missing, MATE_VALUE, beyond, lines))
    offered = sum(len(r["repetitions_offered"]) for r in reports)
    print("moves scored above +%d that let the opponent repeat a third time: %d (in %d games)" % (
        AHEAD, offered, sum(1 for r in reports if r["repetitions_offered"])))
    print("repetition draws: %d, with Tavrik's last score above +%d: %d%s" % (
        len(repetitions), AHEAD, len(ahead),
        (" (games " + ", ".join("%d at %+d" % (r["game"], r["last_score"]) for r in ahead) + ")") if ahead else ""))
    if reports:
        worst = max(reports, key=lambda r: r["stall"])
        print("longest referee stall: %.3f s (game %d); games with one of %.1f s or more: %d" % (
            worst["stall"], worst["game"], STALL_SHOWN, sum(1 for r in reports if r["stall"] >= STALL_SHOWN)))
    if args.uci:
        # Seen from outside the process, so it includes the pipes and this
        # tool's own latency.
        print("slowest bestmove: %.3f s; answers after the full movetime: %d" % (
            max((r["slowest"] for r in reports), default=0.0), sum(r["late"] for r in reports)))
    return 1 if problems or played < chances or beyond else 0


if __name__ == "__main__":
    sys.exit(main())
