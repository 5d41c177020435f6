// The engine object's life: creation, the game record and the search's own
// make and unmake, which keep positionHistory in step with the moves.
#include "search/engine.h"

#include <cassert>

#include "search/search.h"

namespace {

HistoryEntry historyEntryOf(const Board& board) {
    HistoryEntry entry;
    entry.key = board.key;
    entry.pawnKey = board.pawnKey;
    entry.totalPieces = totalPieces(board);
    entry.sideToMove = board.sideToMove;
    return entry;
}

}  // namespace

// Both the first search and every later one start from here, so that no
// search can see what an earlier one left in a row it has not yet written.
void resetWorker(SearchWorker& worker) {
    worker.nodeCount = 0;
    worker.tablebaseHits = 0;
    worker.ply = 0;
    worker.nullMoveNesting = 0;
    worker.selDepth = 0;
    // Every row starts empty; the row below DeepestPly is only ever read,
    // and an empty line there keeps the copy into the row above inside it.
    for (int p = 0; p < MaxPly; ++p) {
        worker.pvTable[p].length = uint32_t(p);
        worker.inCheck[p] = false;
        worker.killers[p][0] = Move{};
        worker.killers[p][1] = Move{};
        worker.killers[p][0].from = NoSquare;
        worker.killers[p][1].from = NoSquare;
    }
    for (auto& row : worker.historyTable)
        for (auto& counter : row) counter = 0;
}

void clearStopFlags(SearchLimits& limits) {
    limits.stopRequested = false;
    limits.useShortLimit = false;
    limits.useExtendedLimit = false;
}

void setAllBudgets(SearchLimits& limits, int32_t ms) {
    limits.shortLimitMs = limits.normalLimitMs = limits.extendedLimitMs = ms;
    limits.wholeBudget = false;
}

void initEngine(SearchEngine& engine) {
    initBoard(engine.gameBoard);
    initBoard(engine.searchBoard);
    setStartTimeNow(engine);
    engine.maxDepth = MaxPly;
    engine.normalLimitMs = 1000;
    engine.shortLimitMs = 1000;
    engine.extendedLimitMs = 1000;
    engine.output = nullptr;
    engine.clock = nullptr;
    engine.postThinking = false;
    engine.postFromStart = false;
    engine.xboardMode = false;
    engine.futilityPruning = false;
    engine.useIID = true;
    engine.tablebasePieces = 0;
    engine.tablebaseProbeDepth = 1;
    engine.historyCount = 0;
    engine.nodeLimit = 0;
    engine.wholeBudget = false;
    engine.multiPv = 1;
    resetWorker(engine);
    clearStopFlags(engine);
    engine.transTable = TransTable{0, 0, nullptr, nullptr};
    engine.linesTable = TransTable{0, 0, nullptr, nullptr};
    engine.pawnTable = PawnTable{0, 0, nullptr, nullptr};
    engine.hashAge = 0;
    resizeTransTable(engine, 32);
    resizePawnTable(engine, 1);
    engine.pollCallback = nullptr;
    engine.pollData = 0;
    engine.thinkingCallback = nullptr;
    engine.rootMoveCallback = nullptr;
    engine.thinkingLine = 0;
    engine.holdThinking = false;
    engine.rootLines.count = 0;
    engine.threads = nullptr;
    engine.helperLink = nullptr;
    engine.gameMoveCount = 0;
    setStartPosition(engine.gameBoard);
    setStartPosition(engine.searchBoard);
}

bool playMove(SearchEngine& engine, const Move& move) {
    // Outside a search the history holds one entry per game move; both
    // limits are checked so that neither array can be overrun.
    if (engine.gameMoveCount >= uint32_t(MaxGamePlies) || engine.historyCount >= uint32_t(MaxGamePlies)) return false;
    engine.positionHistory[engine.historyCount++] = historyEntryOf(engine.gameBoard);
    Move record = move;
    makeMove(engine.gameBoard, record);
    makeMove(engine.searchBoard, record);
    engine.gameMoves[engine.gameMoveCount++] = record;
    ++engine.hashAge;
    return true;
}

void takeBack(SearchEngine& engine) {
    if (engine.gameMoveCount == 0) return;
    if (engine.historyCount > 0) --engine.historyCount;
    Move& record = engine.gameMoves[--engine.gameMoveCount];
    unmakeMove(engine.gameBoard, record);
    unmakeMove(engine.searchBoard, record);
    --engine.hashAge;
}

void newGame(SearchEngine& engine, const Board* position) {
    engine.gameMoveCount = 0;
    if (position) {
        copyPosition(engine.gameBoard, *position);
        copyPosition(engine.searchBoard, *position);
    } else {
        setStartPosition(engine.gameBoard);
        setStartPosition(engine.searchBoard);
    }
    engine.historyCount = 0;
    engine.pvTable[0].length = 0;
    ++engine.hashAge;
}

void searchMake(SearchEngine& engine, Move& move) {
    // The per-ply arrays have room for one more ply than the search reaches.
    assert(engine.ply + 1 < uint32_t(MaxPly) && engine.historyCount < uint32_t(MaxHistory));
    engine.positionHistory[engine.historyCount++] = historyEntryOf(engine.searchBoard);
    makeMove(engine.searchBoard, move);
    ++engine.ply;
    if (engine.ply > engine.selDepth) engine.selDepth = engine.ply;
}

void searchUnmake(SearchEngine& engine, Move& move) {
    assert(engine.ply > 0 && engine.historyCount > 0);
    --engine.historyCount;
    unmakeMove(engine.searchBoard, move);
    --engine.ply;
}
