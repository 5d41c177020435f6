// Moves of one pawn: pushes, then captures towards the a-file side first.
// A pinned pawn keeps to its pin line. En passant is the one move whose
// legality the pins cannot tell, since it empties two squares of a line.
#include "movegen/movegen_private.h"

namespace {

struct PawnGeometry {
    uint8_t forward;
    uint8_t captureDirections[2];
    uint8_t startRank;
    uint8_t promotionRank;
};

constexpr PawnGeometry PawnGeometries[2] = {
    {N, {NW, NE}, 1, 7},
    {S, {SW, SE}, 6, 0},
};

bool alongPin(int pin, int direction) { return pin == NoDirection || pin == direction || OppositeDirection[pin] == direction; }

void addPawnMove(Board& board, MoveList& list, int from, int to, int promotionRank) {
    if (rankOf(to) == promotionRank)
        addPromotions(board, list, from, to);
    else
        appendMove(list, board.squares[from], from, to, board.squares[to], Empty);
}

// Plays the capture on the squares alone and asks whether the own king is
// then attacked. The capturing pawn must stand on the target during the
// test: it may itself block the line that the two vanished pawns opened.
bool enPassantExposesKing(Board& board, int from, int target, int victim) {
    const uint8_t pawn = board.squares[from], victimCode = board.squares[victim];
    editSquare(board, from, Empty);
    editSquare(board, victim, Empty);
    editSquare(board, target, pawn);
    const bool exposed = isInCheck(board);
    editSquare(board, target, Empty);
    editSquare(board, victim, victimCode);
    editSquare(board, from, pawn);
    return exposed;
}

void generatePushes(Board& board, MoveList& list, int from, const SquareMask* mask, const PawnGeometry& g) {
    const int single = Neighbour[from][g.forward];
    if (board.squares[single] != Empty) return;
    if (inMask(mask, single)) addPawnMove(board, list, from, single, g.promotionRank);
    if (rankOf(from) != g.startRank) return;
    const int twice = Neighbour[single][g.forward];
    if (board.squares[twice] == Empty && inMask(mask, twice))
        appendMove(list, board.squares[from], from, twice, Empty, Empty);
}

void generateCapture(Board& board, MoveList& list, int from, int direction, const SquareMask* mask,
                     const PawnGeometry& g) {
    const int target = Neighbour[from][direction];
    if (target == NoSquare) return;
    const int side = board.sideToMove;
    const int code = board.squares[target];
    if (ContentColour[code] == (side ^ 1)) {
        if (inMask(mask, target)) addPawnMove(board, list, from, target, g.promotionRank);
        return;
    }
    if (code != Empty || target != board.epSquare) return;
    // A set-up position may name an en-passant square with no pawn behind
    // it; capturing there would take a piece that does not exist.
    const int victim = enPassantVictimSquare(side, target);
    if (board.squares[victim] != makePiece(side ^ 1, Pawn)) return;
    if (inMask(mask, target) && !enPassantExposesKing(board, from, target, victim))
        appendMove(list, board.squares[from], from, target, Empty, Empty);
}

}  // namespace

void generatePawnMoves(Board& board, MoveList& list, int from, int pin, const SquareMask* mask, int mode) {
    const PawnGeometry& g = PawnGeometries[board.sideToMove];
    if ((mode & GenQuiets) && alongPin(pin, g.forward)) generatePushes(board, list, from, mask, g);
    for (uint8_t direction : g.captureDirections)
        if (alongPin(pin, direction)) generateCapture(board, list, from, direction, mask, g);
}
