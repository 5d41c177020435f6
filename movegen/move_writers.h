// The per-piece generators as inline templates, shared by the movegen files
// only. The main loop of generation instantiates them for the side to move
// and for the mode, so the pawn geometry and the captures-only test are
// constants there, and a move goes out through a cursor that is counted
// once at the end instead of through the list's count at every move.
//
// They write only the fields generation owns (moving piece, squares,
// captured piece, promotion); targets come in the same order as the
// square-by-square description: rays from the nearest square outwards,
// knight targets ascending, pawn pushes before captures.
#pragma once

#include "movegen/movegen_private.h"

namespace movegen_detail {

inline Move* putMove(Move* out, int piece, int from, int to, int captured, int promotion) {
    out->movingPiece = uint8_t(piece);
    out->from = uint8_t(from);
    out->to = uint8_t(to);
    out->capturedPiece = uint8_t(captured);
    out->promotion = uint8_t(promotion);
    return out + 1;
}

inline Move* putPromotions(Move* out, int pawn, int from, int to, int captured) {
    out = putMove(out, pawn, from, to, captured, Queen);
    out = putMove(out, pawn, from, to, captured, Rook);
    out = putMove(out, pawn, from, to, captured, Bishop);
    return putMove(out, pawn, from, to, captured, Knight);
}

// The piece on `from` sliding in one direction; a piece of colour `side`
// stops it, any other first piece is captured. The direction is a constant
// of each copy, so the ray's step and the end its first piece is found at
// are folded in.
template <bool Quiets, int Direction>
inline Move* rayMovesTowards(const Board& board, Move* out, int side, int from, const SquareMask* mask) {
    constexpr int step = DirectionOffset[Direction];
    const int piece = board.squares[from];
    const Bitboard hits = RayMask[from][Direction] & board.occupied;
    const int blocker = hits == 0 ? NoSquare : step > 0 ? lowestSquare(hits) : highestSquare(hits);
    if (Quiets) {
        // Every square short of the first piece is empty.
        const int stop = hits != 0 ? blocker : RayEnd[from][Direction] + step;
        for (int t = from + step; t != stop; t += step)
            if (inMask(mask, t)) out = putMove(out, piece, from, t, Empty, Empty);
    }
    if (hits == 0) return out;
    const int code = board.squares[blocker];
    if (ContentColour[code] != side && inMask(mask, blocker)) out = putMove(out, piece, from, blocker, code, Empty);
    return out;
}

// The same for a direction known only at run time (a pin line).
template <bool Quiets>
inline Move* rayMoves(const Board& board, Move* out, int side, int from, int direction, const SquareMask* mask) {
    switch (direction) {
    case N: return rayMovesTowards<Quiets, N>(board, out, side, from, mask);
    case S: return rayMovesTowards<Quiets, S>(board, out, side, from, mask);
    case W: return rayMovesTowards<Quiets, W>(board, out, side, from, mask);
    case E: return rayMovesTowards<Quiets, E>(board, out, side, from, mask);
    case NW: return rayMovesTowards<Quiets, NW>(board, out, side, from, mask);
    case SW: return rayMovesTowards<Quiets, SW>(board, out, side, from, mask);
    case NE: return rayMovesTowards<Quiets, NE>(board, out, side, from, mask);
    case SE: return rayMovesTowards<Quiets, SE>(board, out, side, from, mask);
    default: return out;
    }
}

// Knight targets come lowest square first, the order of KnightTargets.
template <bool Quiets>
inline Move* knightMoves(const Board& board, Move* out, int side, int from, const SquareMask* mask) {
    const int piece = board.squares[from];
    Bitboard targets = KnightMask[from] & (Quiets ? ~board.colourBits[side] : board.colourBits[side ^ 1]);
    while (targets != 0) {
        const int t = takeLowest(targets);
        if (inMask(mask, t)) out = putMove(out, piece, from, t, board.squares[t], Empty);
    }
    return out;
}

// A knight, bishop, rook or queen of the side to move: a rook's rays N, S,
// W, E, a bishop's NW, SW, NE, SE, a queen's all eight in that order.
template <bool Quiets>
inline Move* pieceMoves(const Board& board, Move* out, int from, const SquareMask* mask) {
    const int side = board.sideToMove;
    const int type = pieceType(board.squares[from]);
    if (type == Knight) return knightMoves<Quiets>(board, out, side, from, mask);
    // A slider walled in by its own pieces on every line has no move. Asked
    // only when quiet moves are wanted: for captures alone it seldom pays.
    if (Quiets) {
        const Bitboard lines = (type != Bishop ? StraightLines[from] : 0) | (type != Rook ? DiagonalLines[from] : 0);
        if ((KingMask[from] & lines & ~board.colourBits[side]) == 0) return out;
    }
    if (type == Rook || type == Queen) {
        out = rayMovesTowards<Quiets, N>(board, out, side, from, mask);
        out = rayMovesTowards<Quiets, S>(board, out, side, from, mask);
        out = rayMovesTowards<Quiets, W>(board, out, side, from, mask);
        out = rayMovesTowards<Quiets, E>(board, out, side, from, mask);
    }
    if (type == Bishop || type == Queen) {
        out = rayMovesTowards<Quiets, NW>(board, out, side, from, mask);
        out = rayMovesTowards<Quiets, SW>(board, out, side, from, mask);
        out = rayMovesTowards<Quiets, NE>(board, out, side, from, mask);
        out = rayMovesTowards<Quiets, SE>(board, out, side, from, mask);
    }
    return out;
}

inline bool alongPin(int pin, int direction) {
    return pin == NoDirection || pin == direction || OppositeDirection[pin] == direction;
}

template <int Side>
struct PawnGeometry {
    static constexpr uint8_t Forward = Side == White ? N : S;
    static constexpr int StartRank = Side == White ? 1 : 6;
    static constexpr int PromotionRank = Side == White ? 7 : 0;
    static constexpr int Code = makePiece(Side, Pawn);
    static constexpr int EnemyPawn = makePiece(Side ^ 1, Pawn);
};

// Both captures of one pawn, towards the a-file first (the lower square for
// either colour); `targets` holds the squares its pin line allows.
template <int Side>
inline Move* pawnCaptures(Board& board, Move* out, int from, Bitboard targets, const SquareMask* mask) {
    using G = PawnGeometry<Side>;
    Bitboard hits = targets & board.colourBits[Side ^ 1];
    const int ep = board.epSquare;
    if (ep != NoSquare) hits |= targets & squareBit(ep) & ~board.occupied;
    while (hits != 0) {
        const int target = takeLowest(hits);
        const int code = board.squares[target];
        if (code != Empty) {
            if (!inMask(mask, target)) continue;
            if (rankOf(target) == G::PromotionRank)
                out = putPromotions(out, G::Code, from, target, code);
            else
                out = putMove(out, G::Code, from, target, code, Empty);
            continue;
        }
        // A set-up position may name an en-passant square with no pawn behind
        // it; capturing there would take a piece that does not exist.
        const int victim = enPassantVictimSquare(Side, target);
        if (board.squares[victim] != G::EnemyPawn) continue;
        // The capturing pawn stands on the target during the test: it may
        // itself block the line that the two vanished pawns opened.
        if (inMask(mask, target) && !attackedAfter(board, from, target, victim, board.pieceList[Side][0]))
            out = putMove(out, G::Code, from, target, Empty, Empty);
    }
    return out;
}

// One pawn of colour Side (the side to move): pushes, then captures
// towards the a-file first. A pinned pawn keeps to its pin line.
template <int Side, bool Quiets>
inline Move* pawnMoves(Board& board, Move* out, int from, int pin, const SquareMask* mask) {
    using G = PawnGeometry<Side>;
    if (Quiets && alongPin(pin, G::Forward)) {
        const int single = Neighbour[from][G::Forward];
        if (board.squares[single] == Empty) {
            if (inMask(mask, single)) {
                if (rankOf(single) == G::PromotionRank)
                    out = putPromotions(out, G::Code, from, single, Empty);
                else
                    out = putMove(out, G::Code, from, single, Empty, Empty);
            }
            if (rankOf(from) == G::StartRank) {
                const int twice = Neighbour[single][G::Forward];
                if (board.squares[twice] == Empty && inMask(mask, twice))
                    out = putMove(out, G::Code, from, twice, Empty, Empty);
            }
        }
    }
    Bitboard targets = PawnAttacks[Side][from];
    if (pin != NoDirection) targets &= RayMask[from][pin] | RayMask[from][OppositeDirection[pin]];
    return pawnCaptures<Side>(board, out, from, targets, mask);
}

}  // namespace movegen_detail
