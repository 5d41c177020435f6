// The UCI front end's private face: the helpers its command files share.
#pragma once

#include <string>

#include "base/text.h"
#include "driver/session.h"
#include "driver/uci/uci.h"

// UCI_Elo before any setting or option chooses one.
constexpr uint32_t DefaultUciElo = 1500;

// Words of a command line, separated by blanks (skipBlanks).
const char* tokenEnd(const char* text);
bool tokenIs(const char* token, const char* word);  // token starts at text, exact word
std::string tokenText(const char* token);

// Protocol lines go out through printProtocol; this is for a human.
void uciInfoString(Session& session, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Moves in long algebraic coordinates: e2e4, e7e8q, castling e1g1.
void writeCoordinates(const Move& move, char* text);  // at least 6 characters
// The legal move of board the text names, false when there is none.
bool readCoordinates(Board& board, const char* token, Move& move);

// Commands.
void answerUci(Session& session);
void setOption(Session& session, const char* arguments);
void setPosition(Session& session, const char* arguments);
void forgetGameStart(Session& session);  // the next position command starts a new game record
void runGo(Session& session, const char* arguments);
void answerPonderHit(Session& session);
// Reads and answers lines until "stop" or "ponderhit" releases the
// "bestmove" of a finished search, or input ends, or the session quits.
void waitForRelease(Session& session);

// Thinking output (the engine's thinking callback) and the last line
// before "bestmove".
void writeInfoLine(SearchEngine& engine, int depth, int score, const char* marker);
void writeCurrentMove(SearchEngine& engine, int depth, const Move& move, uint32_t number);
void writeFinalInfo(Session& session);
