// The FEN reader. An accepted FEN must give a Board whose every table agrees
// with its squares, that writes back to a FEN reading to the same position,
// and on which every legal move can be made and unmade without a trace.
#include <cstring>
#include <string>

#include "notation/notation.h"
#include "fuzz/support.h"
#include "movegen/movegen.h"

namespace {

void checkMovesUnmake(Board& board) {
    MoveList moves;
    generateMoves(board, &moves, AllPieceTypes, GenAll, true);
    Board before;
    copyPosition(before, board);
    for (uint32_t i = 0; i < moves.count; ++i) {
        Move move = moves.moves[i];
        makeMove(board, move);
        if (!boardIsConsistent(board)) fuzz::fail("a legal move left the Board inconsistent", fuzz::fenOf(before));
        unmakeMove(board, move);
        if (!fuzz::samePosition(before, board))
            fuzz::fail("unmaking a move did not restore the position", fuzz::fenOf(before));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpProcess();
    std::string text(reinterpret_cast<const char*>(data), size);  // cut at the first NUL, as a C string is
    Board board;
    initBoard(board);
    if (readFen(board, text.c_str()) != 0) return 0;

    fuzz::check(boardIsConsistent(board), "an accepted FEN gave an inconsistent Board", text);
    fuzz::check(checkPosition(board), "an accepted FEN gave a position the reader itself refuses", text);
    std::string written = fuzz::fenOf(board);
    Board again;
    initBoard(again);
    fuzz::check(readFen(again, written.c_str()) == 0, "the FEN written back does not read", text + " -> " + written);
    fuzz::check(fuzz::samePosition(board, again), "the FEN written back reads to another position",
                text + " -> " + written);
    checkMovesUnmake(board);
    return 0;
}
