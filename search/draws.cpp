// Draw tests and the material balance, on searchBoard and the position
// history of the game and the current search line.
#include "search/search.h"

namespace {

// Earlier positions can equal the current one only back to the last
// capture (the piece total changes) or pawn move (the pawn key changes).
bool sameIrreversibleState(const HistoryEntry& entry, const Board& board) {
    return entry.totalPieces == totalPieces(board) && entry.pawnKey == board.pawnKey;
}

}  // namespace

int materialBalance(const SearchEngine& engine) {
    const Board& board = engine.searchBoard;
    int balance = materialOf(board, White) - materialOf(board, Black);
    return board.sideToMove == Black ? -balance : balance;
}

bool noMatingMaterial(const SearchEngine& engine) {
    const Board& board = engine.searchBoard;
    uint32_t total = totalPieces(board);
    if (total <= 2) return true;
    if (total != 3) return false;
    return board.codeCount[makePiece(White, Bishop)] == 1 || board.codeCount[makePiece(White, Knight)] == 1 ||
           board.codeCount[makePiece(Black, Bishop)] == 1 || board.codeCount[makePiece(Black, Knight)] == 1;
}

bool fiftyMoveRule(const SearchEngine& engine) {
    if (engine.historyCount < 100) return false;
    const Board& board = engine.searchBoard;
    uint32_t count = 0;
    for (uint32_t i = engine.historyCount; i > 0 && sameIrreversibleState(engine.positionHistory[i - 1], board); --i)
        ++count;
    return count > 99;
}

unsigned repetitionCount(const SearchEngine& engine) {
    const Board& board = engine.searchBoard;
    unsigned count = 1;
    for (uint32_t i = engine.historyCount; i > 0; --i) {
        const HistoryEntry& entry = engine.positionHistory[i - 1];
        if (!sameIrreversibleState(entry, board)) break;
        if (entry.key == board.key && entry.sideToMove == board.sideToMove) ++count;
    }
    return count;
}
