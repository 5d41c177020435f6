// Leaf count of the legal move tree. Each level keeps its list on the stack;
// the last level is counted from the list's length without making its moves.
#include "movegen/movegen.h"

uint64_t perftBoard(Board& board, unsigned depth) {
    if (depth == 0) return 1;
    MoveList list;
    generateMoves(board, &list, AllPieceTypes, GenAll, true);
    if (depth == 1) return list.count;
    uint64_t leaves = 0;
    for (uint32_t i = 0; i < list.count; ++i) {
        makeMove(board, list.moves[i]);
        leaves += perftBoard(board, depth - 1);
        unmakeMove(board, list.moves[i]);
    }
    return leaves;
}
