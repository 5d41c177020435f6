// The root of a position the endgame tables know: their move is played as
// it stands, without a search, so the clock is kept for the moves after.
#include "search/search.h"

#include "endgame/tablebase.h"

bool answerFromTablebases(SearchEngine& engine, MoveList& list, int& score) {
    if (totalPieces(engine.searchBoard) > engine.tablebasePieces) return false;
    if (!chooseTablebaseMove(engine.searchBoard, list, score)) return false;
    ++engine.tablebaseHits;
    PvLine& row = engine.pvTable[0];
    row.moves[0] = list.moves[0];
    row.length = 1;
    // The line is the whole answer, so an interface must see it even this
    // early in the move.
    bool postFromStart = engine.postFromStart;
    engine.postFromStart = true;
    printThinking(engine, 1, score, ">>>");
    engine.postFromStart = postFromStart;
    return true;
}
