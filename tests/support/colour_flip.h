// Colour-flipped twins of positions, for symmetry tests: ranks mirrored,
// piece colours and the side to move swapped, castling rights swapped, the
// en-passant square mirrored. Files stay where they are.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "notation/notation.h"

namespace fliptest {

// The engine's own FEN of a Board.
inline std::string boardFen(const Board& board) {
    char text[FenBufferSize];
    EXPECT_TRUE(writeFen(board, text, sizeof text));
    return text;
}

inline char swapCase(char c) {
    if (c >= 'a' && c <= 'z') return char(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return char(c - 'A' + 'a');
    return c;
}

// The FEN of the colour-flipped twin, made from the Board's own FEN: ranks
// in the other order with the letters' case swapped, the other side to
// move, the rights read for the other colour, the en-passant square on the
// mirrored rank; the counters stay.
inline std::string flippedFen(const Board& board) {
    std::istringstream fields(boardFen(board));
    std::string placement, side, castling, ep, rest;
    fields >> placement >> side >> castling >> ep;
    std::getline(fields, rest);

    std::vector<std::string> ranks;
    std::istringstream rankText(placement);
    for (std::string rank; std::getline(rankText, rank, '/');) ranks.push_back(rank);
    std::string flipped;
    for (auto rank = ranks.rbegin(); rank != ranks.rend(); ++rank) {
        if (!flipped.empty()) flipped += '/';
        for (char c : *rank) flipped += swapCase(c);
    }

    std::string rights;
    for (char letter : {'k', 'q', 'K', 'Q'})
        if (castling.find(letter) != std::string::npos) rights += swapCase(letter);
    if (rights.empty()) rights = "-";
    if (ep != "-") ep[1] = char('1' + '8' - ep[1]);
    return flipped + (side == "w" ? " b " : " w ") + rights + " " + ep + rest;
}

}  // namespace fliptest

#include <cstdint>
#include <random>

#include "movegen/movegen.h"
#include "tests/support/move_text.h"

namespace fliptest {

// Visits the positions of `games` random legal games of at most `plies`
// half-moves each from the initial position. The generator and its use are
// fixed, so every run sees the same positions.
template <typename Visit>
void forRandomPositions(int games, int plies, uint32_t seed, Visit visit) {
    std::mt19937 random(seed);
    Board board;
    MoveList list;
    for (int game = 0; game < games; ++game) {
        movetest::loadPosition(board, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        for (int ply = 0; ply < plies; ++ply) {
            generateMoves(board, &list, AllPieceTypes, GenAll, true);
            if (list.count == 0) break;
            Move move = list.moves[random() % list.count];
            makeMove(board, move);
            visit(board);
        }
    }
}

}  // namespace fliptest
