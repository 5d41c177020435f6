// Syzygy endgame tables, read through Debian's Fathom library when the
// build has it; without it every probe answers "unknown" and nothing else
// changes.
//
// The library holds one set of tables for the whole process, so loading
// tables is for start-up and the interface's option, never while a search
// runs. The WDL probe may run on any number of threads at once; the root
// probe may not, and runs on the thread that owns the search.
//
// Tables know no castling: a position with castling rights is never looked
// up. The WDL tables answer only for a position whose fifty-move count is
// zero (just after a capture or a pawn move); the root choice takes the
// count into account through the DTZ tables.
#pragma once

#include <cstdint>

#include "board/board.h"

// A win the tables prove scores this, less the distance from the root, so
// that the nearer win is preferred; it stays far below every mate score
// (above 31914), so the two are never confused.
constexpr int TablebaseWin = 30000;
// Scores beyond this, either way, are table wins and losses.
constexpr int TablebaseWinBound = TablebaseWin - 200;

// What a path held: the WDL table files found in its folders, and the most
// pieces, kings included, of a table the library took (0: nothing to probe).
struct TablebaseSet {
    uint32_t tableCount;
    uint32_t largestPieces;
};

// True when this build can read tables at all.
bool tablebasesCompiled();

// Loads the tables of the folders in path, separated by ':'; an empty path,
// or one without tables, leaves none loaded. Replaces what was loaded.
TablebaseSet loadTablebases(const char* path);

// The table's result for the side to move: 2 win, 1 win that the fifty-move
// rule spoils, 0 draw, -1 loss the rule saves, -2 loss. False when the
// tables cannot answer. Reentrant.
bool probeWdl(const Board& board, int& wdl);

// The score of a node at the given ply, from the WDL tables: a win, a loss
// or 0 for every kind of draw. False when the tables cannot answer.
inline bool tablebaseScore(const Board& board, int ply, int& score) {
    int wdl;
    if (!probeWdl(board, wdl)) return false;
    score = wdl == 2 ? TablebaseWin - ply : wdl == -2 ? ply - TablebaseWin : 0;
    return true;
}

// Moves the best of the list's moves by the tables to its front: a move
// that keeps the best result, among wins the one nearest to the next
// capture or pawn move (so that the win comes within the fifty-move rule),
// among losses the one farthest from it. score is TablebaseWin, 0 or
// -TablebaseWin. False, with the list untouched, when the tables cannot
// answer for the position or for one of the moves. Not reentrant.
bool chooseTablebaseMove(const Board& board, MoveList& list, int& score);
