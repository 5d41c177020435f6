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
// stops it, any other first piece is captured.
template <bool Quiets>
inline Move* rayMoves(const Board& board, Move* out, int side, int from, int direction, const SquareMask* mask) {
    const int piece = board.squares[from];
    const int blocker = firstOccupied(board.occupied, from, direction);
    if (Quiets) {
        // Every square short of the first piece is empty.
        const int step = DirectionOffset[direction];
        const int stop = blocker != NoSquare ? blocker : RayEnd[from][direction] + step;
        for (int t = from + step; t != stop; t += step)
            if (inMask(mask, t)) out = putMove(out, piece, from, t, Empty, Empty);
    }
    if (blocker == NoSquare) return out;
    const int code = board.squares[blocker];
    if (ContentColour[code] != side && inMask(mask, blocker)) out = putMove(out, piece, from, blocker, code, Empty);
    return out;
}

constexpr uint8_t RookDirections[4] = {N, S, W, E};
constexpr uint8_t BishopDirections[4] = {NW, SW, NE, SE};

template <bool Quiets>
inline Move* knightMoves(const Board& board, Move* out, int side, int from, const SquareMask* mask) {
    const int piece = board.squares[from];
    for (const uint8_t* t = KnightTargets[from]; *t != NoSquare; ++t) {
        const int code = board.squares[*t];
        const int colour = ContentColour[code];
        if (colour != (side ^ 1) && (!Quiets || colour != EmptyColour)) continue;
        if (inMask(mask, *t)) out = putMove(out, piece, from, *t, code, Empty);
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
    if (type == Rook || type == Queen)
        for (uint8_t d : RookDirections) out = rayMoves<Quiets>(board, out, side, from, d, mask);
    if (type == Bishop || type == Queen)
        for (uint8_t d : BishopDirections) out = rayMoves<Quiets>(board, out, side, from, d, mask);
    return out;
}

inline bool alongPin(int pin, int direction) {
    return pin == NoDirection || pin == direction || OppositeDirection[pin] == direction;
}

template <int Side>
struct PawnGeometry {
    static constexpr uint8_t Forward = Side == White ? N : S;
    static constexpr uint8_t Left = Side == White ? NW : SW;   // towards the a-file
    static constexpr uint8_t Right = Side == White ? NE : SE;  // towards the h-file
    static constexpr int StartRank = Side == White ? 1 : 6;
    static constexpr int PromotionRank = Side == White ? 7 : 0;
    static constexpr int Code = makePiece(Side, Pawn);
    static constexpr int EnemyPawn = makePiece(Side ^ 1, Pawn);
};

template <int Side>
inline Move* pawnCapture(Board& board, Move* out, int from, int direction, const SquareMask* mask) {
    using G = PawnGeometry<Side>;
    const int target = Neighbour[from][direction];
    if (target == NoSquare) return out;
    const int code = board.squares[target];
    if (ContentColour[code] == (Side ^ 1)) {
        if (!inMask(mask, target)) return out;
        if (rankOf(target) == G::PromotionRank) return putPromotions(out, G::Code, from, target, code);
        return putMove(out, G::Code, from, target, code, Empty);
    }
    if (code != Empty || target != board.epSquare) return out;
    // A set-up position may name an en-passant square with no pawn behind
    // it; capturing there would take a piece that does not exist.
    const int victim = enPassantVictimSquare(Side, target);
    if (board.squares[victim] != G::EnemyPawn) return out;
    // The capturing pawn stands on the target during the test: it may
    // itself block the line that the two vanished pawns opened.
    if (inMask(mask, target) && !attackedAfter(board, from, target, victim, board.pieceList[Side][0]))
        out = putMove(out, G::Code, from, target, Empty, Empty);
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
    if (alongPin(pin, G::Left)) out = pawnCapture<Side>(board, out, from, G::Left, mask);
    if (alongPin(pin, G::Right)) out = pawnCapture<Side>(board, out, from, G::Right, mask);
    return out;
}

}  // namespace movegen_detail
