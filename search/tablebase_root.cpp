// The root of a position the endgame tables know: their move is played as
// it stands, without a search, so the clock is kept for the moves after.
#include "search/search.h"

#include "endgame/tablebase.h"
#include "movegen/movegen.h"

namespace {

// The tables' answer to their own move completes the line, so that the
// driver has a reply to ponder on and UCI a ponder move to name. True when
// the move mates: then there is none.
bool addTableReply(SearchEngine& engine, PvLine& row) {
    Board& board = engine.searchBoard;
    Move move = row.moves[0];
    makeMove(board, move);
    MoveList replies;
    generateMoves(board, &replies, AllPieceTypes, GenAll, true);
    int score;
    if (replies.count > 0 && chooseTablebaseMove(board, replies, score)) {
        row.moves[1] = replies.moves[0];
        row.length = 2;
    }
    bool mates = replies.count == 0 && isInCheck(board);
    unmakeMove(board, move);
    return mates;
}

}  // namespace

bool answerFromTablebases(SearchEngine& engine, MoveList& list, int& score) {
    if (totalPieces(engine.searchBoard) > engine.tablebasePieces) return false;
    if (!chooseTablebaseMove(engine.searchBoard, list, score)) return false;
    ++engine.tablebaseHits;
    PvLine& row = engine.pvTable[0];
    row.moves[0] = list.moves[0];
    row.length = 1;
    // A mate in one is worth its own score, which says more than a win.
    if (addTableReply(engine, row)) score = MateValue - 1;
    // The line is the whole answer, so an interface must see it even this
    // early in the move.
    bool postFromStart = engine.postFromStart;
    engine.postFromStart = true;
    printThinking(engine, 1, score, ">>>");
    engine.postFromStart = postFromStart;
    return true;
}
