// What the UCI front end keeps between lines: its options, the running
// "go" and what the game record was last built from.
#pragma once

#include <string>

#include "search/engine.h"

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
    uint32_t multiPv;    // lines an analysis shows, best first
    bool limitStrength;  // play at uciElo instead of full strength
    uint32_t uciElo;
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
    int32_t currentMoveShownMs;  // when the last "currmove" line went out
    GoRequest request;
};

// What the game record was last built from, so that the next command of a
// game only plays the new moves and the tables keep what they learnt.
struct GameStart {
    bool known;
    std::string text;  // "startpos" or the FEN as given
};

struct UciSession {
    UciOptions options;
    UciSearch search;
    GameStart gameStart;
    // The book is loaded once the interface knows us, at the first "uci".
    bool bookLoaded;
    Move scratchMoves[MaxGamePlies];  // a "position" command's moves, checked before they are played
};

// The options' start values, as "uci" announces them.
void resetUciSession(UciSession& uci);
