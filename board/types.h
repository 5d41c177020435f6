// Encodings shared by every subsystem: squares, colours, pieces, directions,
// the Move record and the MoveList that move generation fills.
//
// A square is 0..63 with a1 = 0, h1 = 7, h8 = 63; NoSquare (65) stands for
// "none" or "off the board". A piece code is 8 * colour + type, Empty (7)
// marks an empty square and 0 is found only in the off-board slot.
#pragma once

#include <cstdint>

using Square = uint8_t;

constexpr Square NoSquare = 65;

enum Color : uint8_t { White = 0, Black = 1 };

// Piece types; a piece code is 8 * colour + type.
constexpr uint8_t King = 1;
constexpr uint8_t Queen = 2;
constexpr uint8_t Rook = 3;
constexpr uint8_t Bishop = 4;
constexpr uint8_t Knight = 5;
constexpr uint8_t Pawn = 6;
constexpr uint8_t Empty = 7;

constexpr uint8_t makePiece(int colour, int type) { return uint8_t(8 * colour + type); }
constexpr int pieceType(int code) { return code & 7; }
constexpr int pieceColour(int code) { return (code >> 3) & 1; }
constexpr int fileOf(int square) { return square & 7; }
constexpr int rankOf(int square) { return square >> 3; }
constexpr int makeSquare(int file, int rank) { return rank * 8 + file; }
// A rank counted from the colour's own side: 0 is its back rank.
constexpr int relativeRank(int colour, int square) { return colour == White ? rankOf(square) : 7 - rankOf(square); }
// The square seen from the other side of the board (a1 and a8 swap), and
// seen in a mirror standing on the d/e line (a1 and h1 swap).
constexpr int mirrorRanks(int square) { return square ^ 56; }
constexpr int mirrorFiles(int square) { return square ^ 7; }

// Direction codes: a diagonal is the sum of its two components.
constexpr uint8_t NoDirection = 0;
constexpr uint8_t N = 1;
constexpr uint8_t S = 2;
constexpr uint8_t W = 4;
constexpr uint8_t NW = 5;
constexpr uint8_t SW = 6;
constexpr uint8_t E = 8;
constexpr uint8_t NE = 9;
constexpr uint8_t SE = 10;

// Castling right bits.
constexpr uint8_t WhiteQueenside = 1;
constexpr uint8_t WhiteKingside = 2;
constexpr uint8_t BlackQueenside = 4;
constexpr uint8_t BlackKingside = 8;

// Error codes of the board and notation routines; callers only compare with 0.
constexpr uint16_t ERROR_INVALID_FEN = 301;
constexpr uint16_t ERROR_INVALID_MOVE = 302;
constexpr uint16_t ERROR_PIECE_COUNT = 303;

// One move, with the undo data makeMove stores in it and an ordering score.
struct Move {
    uint8_t pieceIndex;
    uint8_t movingPiece;
    uint8_t from;
    uint8_t to;
    uint8_t capturedIndex;
    uint8_t capturedPiece;
    uint8_t promotion;       // piece type, Empty when none
    uint8_t capturedSquare;  // differs from `to` only for en passant
    uint8_t savedCastling;
    uint8_t savedEpSquare;
    uint16_t savedHalfMoveClock;
    int32_t score;
};
static_assert(sizeof(Move) == 16, "Move is a 16-byte record");

constexpr int MaxMoves = 256;

// A count and room for more moves than any legal position has.
struct MoveList {
    uint32_t count;
    Move moves[MaxMoves];
};
