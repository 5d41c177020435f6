// Moves of one knight, bishop, rook or queen. Rays are walked from the
// nearest square outwards; the order of directions and targets is part of
// the generated move order.
#include "movegen/movegen_private.h"

namespace {

constexpr uint8_t RookDirections[4] = {N, S, W, E};
constexpr uint8_t BishopDirections[4] = {NW, SW, NE, SE};
constexpr uint8_t QueenDirections[8] = {N, S, W, E, NW, SW, NE, SE};

void generateKnightMoves(Board& board, MoveList& list, int from, const SquareMask* mask, bool capturesOnly) {
    const int piece = board.squares[from];
    const int enemy = board.sideToMove ^ 1;
    for (const uint8_t* t = KnightTargets[from]; *t != NoSquare; ++t) {
        const int code = board.squares[*t];
        const int colour = ContentColour[code];
        if (colour != enemy && (capturesOnly || colour != EmptyColour)) continue;
        if (inMask(mask, *t)) appendMove(list, piece, from, *t, code, Empty);
    }
}

void generateSliderMoves(Board& board, MoveList& list, int from, const uint8_t* directions, int count,
                         const SquareMask* mask, bool capturesOnly) {
    for (int i = 0; i < count; ++i)
        generateRayMoves(board, list, board.sideToMove, from, directions[i], mask, capturesOnly);
}

}  // namespace

void generateRayMoves(Board& board, MoveList& list, int side, int from, int direction, const SquareMask* mask,
                      bool capturesOnly) {
    const int piece = board.squares[from];
    const int step = DirectionOffset[direction];
    const int blocker = firstOccupied(board.occupied, from, direction);
    if (!capturesOnly) {
        // Every square short of the first piece is empty.
        const int stop = blocker != NoSquare ? blocker : RayEnd[from][direction] + step;
        for (int t = from + step; t != stop; t += step)
            if (inMask(mask, t)) appendMove(list, piece, from, t, Empty, Empty);
    }
    if (blocker == NoSquare) return;
    const int code = board.squares[blocker];
    if (ContentColour[code] != side && inMask(mask, blocker)) appendMove(list, piece, from, blocker, code, Empty);
}

void generatePieceMoves(Board& board, MoveList& list, int from, const SquareMask* mask, bool capturesOnly) {
    switch (pieceType(board.squares[from])) {
    case Knight:
        generateKnightMoves(board, list, from, mask, capturesOnly);
        break;
    case Bishop:
        generateSliderMoves(board, list, from, BishopDirections, 4, mask, capturesOnly);
        break;
    case Rook:
        generateSliderMoves(board, list, from, RookDirections, 4, mask, capturesOnly);
        break;
    case Queen:
        generateSliderMoves(board, list, from, QueenDirections, 8, mask, capturesOnly);
        break;
    default:
        break;
    }
}

void addPromotions(Board& board, MoveList& list, int from, int to) {
    const int pawn = board.squares[from];
    const int captured = board.squares[to];
    for (int promotion : {Queen, Rook, Bishop, Knight}) appendMove(list, pawn, from, to, captured, promotion);
}
