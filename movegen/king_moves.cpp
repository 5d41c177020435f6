// King steps and castling. Kings are never counted as attackers, so every
// test here also keeps the two kings apart by distance.
#include "movegen/movegen_private.h"

namespace {

bool besideEnemyKing(const Board& board, int square) {
    return squareDistance(square, board.pieceList[board.sideToMove ^ 1][0]) <= 1;
}

struct CastlingGeometry {
    uint8_t kingHome;
    uint8_t queensideRight;
    uint8_t kingsideRight;
};

constexpr CastlingGeometry CastlingGeometries[2] = {
    {4, WhiteQueenside, WhiteKingside},
    {60, BlackQueenside, BlackKingside},
};

}  // namespace

// Targets come lowest square first, the order of KingTargets.
void generateKingMoves(Board& board, MoveList& list, int mode) {
    const int side = board.sideToMove, enemy = side ^ 1;
    const int from = board.pieceList[side][0];
    const int king = board.squares[from];
    const int enemyKing = board.pieceList[enemy][0];
    const Bitboard open = (mode & GenQuiets) != 0 ? ~board.colourBits[side] : board.colourBits[enemy];
    Bitboard targets = KingMask[from] & open & ~(KingMask[enemyKing] | squareBit(enemyKing));
    const Bitboard withoutKing = board.occupied & ~squareBit(from);
    while (targets != 0) {
        const int t = takeLowest(targets);
        if (!attackedThrough(board, enemy, t, withoutKing)) appendMove(list, king, from, t, board.squares[t], Empty);
    }
}

// The king's own square is not tested: a king in check gets evasions only,
// and the legality test of a given move asks about check first.
void generateCastling(Board& board, MoveList& list) {
    const int side = board.sideToMove;
    const CastlingGeometry& g = CastlingGeometries[side];
    const int home = g.kingHome;
    const int king = makePiece(side, King), rook = makePiece(side, Rook);
    if (board.squares[home] != king) return;
    const uint8_t* squares = board.squares;
    if ((board.castlingRights & g.queensideRight) && squares[home - 1] == Empty && squares[home - 2] == Empty &&
        squares[home - 4] == rook && squares[home - 3] == Empty && !squareAttacked(board, side ^ 1, home - 2) &&
        !squareAttacked(board, side ^ 1, home - 1) && !besideEnemyKing(board, home - 2))
        appendMove(list, king, home, home - 2, Empty, Empty);
    if ((board.castlingRights & g.kingsideRight) && squares[home + 1] == Empty && squares[home + 2] == Empty &&
        squares[home + 3] == rook && !squareAttacked(board, side ^ 1, home + 2) &&
        !squareAttacked(board, side ^ 1, home + 1) && !besideEnemyKing(board, home + 2))
        appendMove(list, king, home, home + 2, Empty, Empty);
}
