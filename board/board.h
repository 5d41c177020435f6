// The chess position with its incrementally kept tables and hash keys.
//
// Besides the 64 squares the Board keeps per-colour piece lists (entry 0 is
// always the king), counts per piece code, counts of each code per rank,
// file, diagonal, anti-diagonal and square colour, and two 32-bit keys: `key`
// over all pieces and `pawnKey` over pawns only. Neither key includes the side
// to move, castling or en passant; users that need those combine them.
// Every operation keeps all of it consistent; `boardIsConsistent` recomputes
// everything from `squares` to prove it in the tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "board/bitboard.h"
#include "board/geometry.h"
#include "board/hashkeys.h"
#include "board/types.h"

struct Board {
    uint8_t squares[66];  // slot 65 (NoSquare) always holds 0
    uint32_t pieceCount[2];
    uint8_t codeCount[16];
    uint8_t listIndex[64];
    uint8_t pieceList[2][16];
    uint8_t rankCount[16][8];
    uint8_t fileCount[16][8];
    uint8_t diagCount[16][16];      // by rank + file
    uint8_t antiDiagCount[16][16];  // by rank - file + 7
    uint8_t colourCount[16][2];     // 0 light, 1 dark
    uint8_t pinDirection[16];       // by piece-list index of the side to move
    uint8_t epSquare;
    uint8_t sideToMove;
    uint16_t halfMoveClock;
    uint16_t plyNumber;
    uint8_t castlingRights;
    uint32_t key;
    uint32_t pawnKey;
    Bitboard occupied;                   // derived from squares, kept in step with it
    Bitboard pieceBits[16];              // by piece code, derived the same way; Empty's row stays 0
    Bitboard colourBits[2];              // by colour, derived the same way
    std::unique_ptr<MoveList> ownMoves;  // scratch list, created on first use
};

// A FEN's full-move number is read as at most this, so that the 16-bit ply
// count has room left for a whole game record and a search on top of it and
// never wraps (which would make a late position look like an opening).
constexpr int32_t MaxFenMoveNumber = 20000;

// Static data and primitives
void initBoard(Board& board);
inline void placePiece(Board& board, int code, int square);
inline void removePiece(Board& board, int code, int square);
// Both in one for a piece moving onto an empty square.
inline void movePiece(Board& board, int code, int from, int to);
// Writes one square alone, keeping the occupancy in step, for the checks
// that edit the squares, ask for attackers and restore them; the counts and
// keys are not touched.
inline void editSquare(Board& board, int square, int code);
MoveList& ownMoveList(Board& board);  // ownMoves, created on first use

// Setup (reading FEN is notation, above move generation)
void clearBoard(Board& board);
void setStartPosition(Board& board);
uint16_t addPiece(Board& board, int code, int square);
void printBoard(const Board& board, FILE* stream);

// Making and unmaking moves
void makeMove(Board& board, Move& move);
void unmakeMove(Board& board, Move& move);

// A colour's material wherever material is summed: queen 900, rook 500,
// bishop and knight 300, pawn 100, the king nothing.
inline int32_t materialOf(const Board& board, int colour);

// Pieces of both colours, kings and pawns included.
inline uint32_t totalPieces(const Board& board) { return board.pieceCount[White] + board.pieceCount[Black]; }

// The move number a FEN or a game score shows for the position.
inline int moveNumber(const Board& board) { return board.plyNumber / 2 + 1; }

// Copies every position field except pinDirection and ownMoves.
void copyPosition(Board& destination, const Board& source);

// Consistency check: recomputes every count, list relation and both keys
// from `squares`. Returns true when all agree.
bool boardIsConsistent(const Board& board);

// The primitives every change of the position is built from; inline,
// since every make and unmake runs one to four of them.
inline void placePiece(Board& board, int code, int square) {
    const unsigned rank = unsigned(square) >> 3, file = unsigned(square) & 7;
    board.squares[square] = uint8_t(code);
    board.occupied |= squareBit(square);
    board.pieceBits[code] |= squareBit(square);
    board.colourBits[pieceColour(code)] |= squareBit(square);
    ++board.rankCount[code][rank];
    ++board.fileCount[code][file];
    ++board.diagCount[code][rank + file];
    ++board.antiDiagCount[code][rank - file + 7];
    ++board.colourCount[code][squareColour(square)];
    board.key ^= HashKeys[code][square];
    if (pieceType(code) == Pawn) board.pawnKey ^= HashKeys[code][square];
}

inline void removePiece(Board& board, int code, int square) {
    const unsigned rank = unsigned(square) >> 3, file = unsigned(square) & 7;
    board.squares[square] = Empty;
    board.occupied &= ~squareBit(square);
    board.pieceBits[code] &= ~squareBit(square);
    board.colourBits[pieceColour(code)] &= ~squareBit(square);
    --board.rankCount[code][rank];
    --board.fileCount[code][file];
    --board.diagCount[code][rank + file];
    --board.antiDiagCount[code][rank - file + 7];
    --board.colourCount[code][squareColour(square)];
    board.key ^= HashKeys[code][square];
    if (pieceType(code) == Pawn) board.pawnKey ^= HashKeys[code][square];
}

// The bitboards and keys change once instead of twice, and the counts move
// from one line to the other.
inline void movePiece(Board& board, int code, int from, int to) {
    const unsigned fromRank = unsigned(from) >> 3, fromFile = unsigned(from) & 7;
    const unsigned toRank = unsigned(to) >> 3, toFile = unsigned(to) & 7;
    const Bitboard both = squareBit(from) | squareBit(to);
    board.squares[from] = Empty;
    board.squares[to] = uint8_t(code);
    board.occupied ^= both;
    board.pieceBits[code] ^= both;
    board.colourBits[pieceColour(code)] ^= both;
    --board.rankCount[code][fromRank];
    ++board.rankCount[code][toRank];
    --board.fileCount[code][fromFile];
    ++board.fileCount[code][toFile];
    --board.diagCount[code][fromRank + fromFile];
    ++board.diagCount[code][toRank + toFile];
    --board.antiDiagCount[code][fromRank - fromFile + 7];
    ++board.antiDiagCount[code][toRank - toFile + 7];
    --board.colourCount[code][squareColour(from)];
    ++board.colourCount[code][squareColour(to)];
    const uint32_t change = HashKeys[code][from] ^ HashKeys[code][to];
    board.key ^= change;
    if (pieceType(code) == Pawn) board.pawnKey ^= change;
}

constexpr int32_t MaterialValue[8] = {0, 0, 900, 500, 300, 300, 100, 0};
static_assert(MaterialValue[Queen] == 900 && MaterialValue[Pawn] == 100 && MaterialValue[King] == 0, "material values");

// Inline: the evaluation and the futility test ask at every node.
inline int32_t materialOf(const Board& board, int colour) {
    const uint8_t* count = board.codeCount + 8 * colour;
    return MaterialValue[Queen] * count[Queen] + MaterialValue[Rook] * count[Rook] +
           MaterialValue[Bishop] * count[Bishop] + MaterialValue[Knight] * count[Knight] +
           MaterialValue[Pawn] * count[Pawn];
}

inline void editSquare(Board& board, int square, int code) {
    const Bitboard bit = squareBit(square);
    board.pieceBits[board.squares[square]] &= ~bit;
    board.pieceBits[code] |= bit;
    board.pieceBits[Empty] = 0;
    board.colourBits[White] &= ~bit;
    board.colourBits[Black] &= ~bit;
    if (code != Empty) board.colourBits[pieceColour(code)] |= bit;
    board.squares[square] = uint8_t(code);
    board.occupied = code == Empty ? board.occupied & ~bit : board.occupied | bit;
}
