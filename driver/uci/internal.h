// The UCI front end's private face: its state records and the helpers its
// command files share.
#pragma once

#include <string>

#include "base/text.h"
#include "driver/uci/uci.h"

// One "go" command's limits. Times are milliseconds; 0 or false: not given.
struct GoRequest {
    bool clockGiven[2];  // by colour
    int32_t clockMs[2];
    int32_t incrementMs[2];
    int32_t movesToGo;
    bool moveTimeGiven;
    int32_t moveTimeMs;
    uint32_t depth;
    uint64_t nodes;
    int32_t mateMoves;
    bool infinite;
    bool ponder;
    uint32_t searchMoveCount;  // legal moves named after "searchmoves"
    Move searchMoves[MaxMoves];
};

struct UciOptions {
    bool ownBook;
    bool ponder;  // the interface may send "go ponder"; nothing else follows from it
    bool analyseMode;
};

// The running "go", from its start to its "bestmove".
struct UciSearch {
    bool running;
    bool holdBestMove;  // infinite or pondering: "bestmove" waits for "stop" or "ponderhit"
    bool pondering;
    bool inputGone;  // standard input ended: quit after this "bestmove"
    bool mateFound;  // the "mate" limit was reached
    uint32_t completedDepth;
    int completedScore;
    GoRequest request;
    std::string deferredLine;  // a line that must wait for the "bestmove"
};

extern UciOptions uciOptions;
extern UciSearch uciSearch;

// Words of a command line, separated by blanks (skipBlanks).
const char* tokenEnd(const char* text);
bool tokenIs(const char* token, const char* word);  // token starts at text, exact word
std::string tokenText(const char* token);

// Protocol lines go out through printProtocol; this is for a human.
void uciInfoString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Moves in long algebraic coordinates: e2e4, e7e8q, castling e1g1.
void writeCoordinates(const Move& move, char* text);  // at least 6 characters
// The legal move of board the text names, false when there is none.
bool readCoordinates(Board& board, const char* token, Move& move);

// Commands.
void answerUci(SearchEngine& engine);
void setOption(SearchEngine& engine, const char* arguments);
void setPosition(SearchEngine& engine, const char* arguments);
void forgetGameStart();  // the next position command starts a new game record
void runGo(SearchEngine& engine, const char* arguments);
void answerPonderHit(SearchEngine& engine);
// Reads and answers lines until "stop" or "ponderhit" releases the
// "bestmove" of a finished search, or input ends.
void waitForRelease(SearchEngine& engine);

// Thinking output and the last line before "bestmove".
void writeInfoLine(SearchEngine& engine, int depth, int score, const char* marker);
void writeFinalInfo(SearchEngine& engine);
