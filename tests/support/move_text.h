// Helpers for tests that name moves in coordinates: the text of a Move and
// the legal move a coordinate text names in a position.
#pragma once

#include <string>

#include "board/board.h"
#include "notation/notation.h"
#include "movegen/movegen.h"

namespace movetest {

inline std::string squareText(int square) {
    if (square < 0 || square > 63) return "--";
    return std::string(1, char('a' + (square & 7))) + char('1' + (square >> 3));
}

// e2e4, e7e8q: the form xboard sends.
inline std::string coordinateText(const Move& move) {
    std::string text = squareText(move.from) + squareText(move.to);
    if (move.promotion != Empty) text += "?kqrbnp"[move.promotion & 7];
    return text;
}

// The legal move with these coordinates; false when there is none.
inline bool findLegalMove(Board& board, const std::string& coordinates, Move& move) {
    MoveList list;
    generateMoves(board, &list, AllPieceTypes, GenAll, true);
    for (uint32_t i = 0; i < list.count; ++i)
        if (coordinateText(list.moves[i]) == coordinates) {
            move = list.moves[i];
            return true;
        }
    return false;
}

// A Board set up from a FEN; readFen's status is returned for the caller to assert.
inline uint16_t loadPosition(Board& board, const char* fen) {
    initBoard(board);
    return readFen(board, fen);
}

inline Board startBoard() {
    Board board;
    initBoard(board);
    setStartPosition(board);
    return board;
}

}  // namespace movetest
