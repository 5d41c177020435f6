// The UCI front end: the second protocol the program speaks, chosen by a
// first command line "uci" and kept for the rest of the process.
//
// It drives the same engine object, time allocation and input polling as
// the xboard interpreter, and leaves the search, the evaluation and the
// book as they are: it only words what they find in UCI terms (moves in
// coordinates, scores as "cp" or "mate", "bestmove" instead of "move").
// A UCI interface decides the game itself, so nothing here resigns, offers
// a draw or announces a result.
#pragma once

#include "driver/session.h"

// True for the line that asks for UCI: "uci", blanks around it allowed.
bool isUciGreeting(const char* line);

// Answers the "uci" line just peeked at and then serves UCI until "quit"
// or the end of input.
void runUci(Session& session);

// Makes the session ready for UCI lines without reading any input: the
// thinking output, the poll callback and message wording are set for UCI.
void enterUciMode(Session& session);

// Executes one command line (without its line feed), whatever its length
// or bytes. Returns true when a running search must stop because of it.
bool handleUciLine(Session& session, const char* line);
