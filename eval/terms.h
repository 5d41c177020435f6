// Private to the evaluation: the per-colour sums and the term groups that
// evaluate() adds to them. Every sum is kept from its own colour's point of
// view; evaluate() subtracts Black from White at the end.
#pragma once

#include <array>
#include <cstdint>

#include "board/bitboard.h"
#include "board/board.h"
#include "eval/eval.h"

struct EvalSums {
    int32_t base[2];  // material and terms of every phase
    int32_t mg[2];    // middlegame-only terms
    int32_t eg[2];    // endgame-only terms
};

// The phase flags that switch the costlier terms on and off.
struct EvalPhase {
    bool opening;  // non-pawn material of 4000 or more
    bool endgame;  // non-pawn material of 2400 or less
};

constexpr int ownPawn(int colour) { return 8 * colour + 6; }

// Small sets as bytes: the files a set touches, one bit per file, and the
// number of bits in a byte (the build has no population-count instruction).
inline unsigned filesOf(Bitboard set) {
    set |= set >> 32;
    set |= set >> 16;
    set |= set >> 8;
    return unsigned(set & 0xFF);
}

constexpr std::array<uint8_t, 256> buildBitsInByte() {
    std::array<uint8_t, 256> t{};
    for (int b = 1; b < 256; ++b) t[b] = uint8_t(t[b >> 1] + (b & 1));
    return t;
}
inline constexpr std::array<uint8_t, 256> BitsInByte = buildBitsInByte();
static_assert(BitsInByte[0xFF] == 8 && BitsInByte[0x51] == 3, "bit counts of a byte");

// King, queen, rook, bishop and knight terms of every piece.
void addPieceTerms(const Board& board, EvalPhase phase, EvalSums& sums);
// Rooks on doubled, passed, half-open and open files.
void addRookFileTerms(const Board& board, const PawnInfo& pawns, EvalSums& sums);
// Castling rights, king shelter, centre pawns and development.
void addMiddlegameTerms(const Board& board, EvalSums& sums);
