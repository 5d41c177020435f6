// Colour-flipped twins of positions, for symmetry tests: ranks mirrored,
// piece colours and the side to move swapped, castling rights swapped, the
// en-passant square mirrored. Files stay where they are.
#pragma once

#include <string>

#include "board/board.h"

namespace fliptest {

inline char pieceLetter(int code) {
    const char* letters = "?kqrbnp";
    char c = letters[code & 7];
    return pieceColour(code) == White ? char(c - 'a' + 'A') : c;
}

// The FEN of a Board, with the rank order optionally mirrored and the
// colours swapped.
inline std::string boardFen(const Board& board, bool flip) {
    std::string fen;
    for (int row = 7; row >= 0; --row) {
        int rank = flip ? 7 - row : row;
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            int code = board.squares[rank * 8 + file];
            if (code == Empty) {
                ++empty;
                continue;
            }
            if (empty) fen += char('0' + empty);
            empty = 0;
            fen += pieceLetter(flip ? code ^ 8 : code);
        }
        if (empty) fen += char('0' + empty);
        if (row) fen += '/';
    }
    int side = flip ? 1 - board.sideToMove : board.sideToMove;
    fen += side == White ? " w " : " b ";
    int rights = board.castlingRights;
    if (flip) rights = (rights & 3) << 2 | (rights >> 2 & 3);
    std::string castling;
    if (rights & WhiteKingside) castling += 'K';
    if (rights & WhiteQueenside) castling += 'Q';
    if (rights & BlackKingside) castling += 'k';
    if (rights & BlackQueenside) castling += 'q';
    fen += castling.empty() ? "-" : castling;
    fen += ' ';
    if (board.epSquare == NoSquare) {
        fen += '-';
    } else {
        int ep = flip ? board.epSquare ^ 56 : board.epSquare;
        fen += char('a' + (ep & 7));
        fen += char('1' + (ep >> 3));
    }
    fen += " 0 1";
    return fen;
}

inline std::string flippedFen(const Board& board) { return boardFen(board, true); }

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
