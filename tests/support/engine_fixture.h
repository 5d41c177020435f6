// An engine for the tests: created on the heap (it is large), set up as the
// driver creates it, its tables freed when the test ends. Positions are set
// from FEN through newGame, as the driver's "setboard" does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/board.h"
#include "search/engine.h"
#include "tests/support/move_text.h"

namespace enginetest {

struct EngineDeleter {
    void operator()(SearchEngine* engine) const {
        releaseTables(*engine);
        delete engine;
    }
};
using EnginePtr = std::unique_ptr<SearchEngine, EngineDeleter>;

inline EnginePtr makeEngine() {
    EnginePtr engine(new SearchEngine());
    initEngine(*engine);
    return engine;
}

inline EnginePtr makeUntimedEngine(uint32_t depth = MaxPly) {
    EnginePtr engine = makeEngine();
    removeTimeLimits(*engine);
    engine->maxDepth = depth;
    return engine;
}

// Starts a new game from the FEN; false when the FEN is refused.
inline bool setPosition(SearchEngine& engine, const char* fen) {
    Board board;
    if (movetest::loadPosition(board, fen) != 0) return false;
    newGame(engine, &board);
    return true;
}

// Plays a move given in coordinates in the game; false when it is not legal.
inline bool play(SearchEngine& engine, const std::string& coordinates) {
    Move move;
    if (!movetest::findLegalMove(engine.gameBoard, coordinates, move)) return false;
    return playMove(engine, move);
}

}  // namespace enginetest
