#!/usr/bin/env python3
"""Checks that every message the engine prints ends its line.

An interface reads the engine's output line by line: a message without its
line feed glues the next line to it, and the interface never sees that one
("...format.move c4"). This lists every call of the message routines whose
format is written out in the call and does not end in a line feed, and
fails when there is one. A format of "%s" passes its text through and is
left to the text's own source; the prompt and the board diagram, which go
through printScreen, end no line on purpose and are not checked.

Usage: tools/check-line-ends.py [--quiet] [FOLDER...]
(from anywhere; the folders are relative to the tree, all layers when none)
"""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
LAYERS = ["base", "board", "movegen", "notation", "eval", "endgame", "search", "book", "bookbuild", "driver"]
# The routines that print a message, and the argument that is its format.
ROUTINES = {"printMessage": 1, "printProtocol": 1, "printEngineMessage": 1, "fprintf": 1, "printf": 0}
CALL = re.compile(r"\b(" + "|".join(ROUTINES) + r")\s*\(")
LITERAL = re.compile(r'\s*"((?:[^"\\\n]|\\.)*)"')


def arguments(text, start):
    """The top-level argument texts of the call whose '(' ends at start."""
    parts, depth, current, i = [], 1, [], start
    while i < len(text) and depth > 0:
        c = text[i]
        if c == '"' or c == "'":
            end = i + 1
            while end < len(text) and text[end] != c:
                end += 2 if text[end] == "\\" else 1
            current.append(text[i : end + 1])
            i = end + 1
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                break
        if c == "," and depth == 1:
            parts.append("".join(current))
            current = []
        else:
            current.append(c)
        i += 1
    parts.append("".join(current))
    return parts


def written_format(argument):
    """The format when it is written out as adjacent literals, else None."""
    text, pos, pieces = argument.strip(), 0, []
    while pos < len(text):
        match = LITERAL.match(text, pos)
        if match is None:
            return None
        pieces.append(match.group(1))
        pos = match.end()
    return "".join(pieces) if pieces else None


def strip_comments(text):
    """Comments out, line numbers kept; quoted "//" stays."""
    text = "\n".join(drop_line_comment(line) for line in text.split("\n"))
    return re.sub(r"/\*.*?\*/", lambda m: re.sub(r"[^\n]", " ", m.group(0)), text, flags=re.S)


def drop_line_comment(line):
    quoted = False
    i = 0
    while i < len(line):
        c = line[i]
        if c == "\\" and quoted:
            i += 2
            continue
        if c == '"':
            quoted = not quoted
        elif c == "/" and not quoted and line[i : i + 2] == "//":
            return line[:i]
        i += 1
    return line


def faults_in(path):
    with open(path, encoding="utf-8") as source:
        text = strip_comments(source.read())
    for call in CALL.finditer(text):
        parts = arguments(text, call.end())
        index = ROUTINES[call.group(1)]
        if len(parts) <= index:
            continue
        form = written_format(parts[index])
        if form is None or form == "%s" or form.endswith("\\n"):
            continue
        line = text.count("\n", 0, call.start()) + 1
        yield "%s:%d: %s(... \"%s\")" % (os.path.relpath(path, ROOT), line, call.group(1), form)


def main():
    args = sys.argv[1:]
    quiet = bool(args) and args[0] == "--quiet"
    folders = args[1:] if quiet else args
    faults = []
    for folder in folders or LAYERS:
        for directory, _, names in sorted(os.walk(os.path.join(ROOT, folder))):
            for name in sorted(names):
                if name.endswith((".cpp", ".h")):
                    faults.extend(faults_in(os.path.join(directory, name)))
    for fault in faults:
        print(fault)
    if faults:
        print("%d message(s) without a line end" % len(faults), file=sys.stderr)
        return 1
    if not quiet:
        print("every written-out message format ends its line")
    return 0


if __name__ == "__main__":
    sys.exit(main())
