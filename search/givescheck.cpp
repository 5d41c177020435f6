// Whether the move just made checks the side now to move, found from the
// moved piece and the lines through the king instead of a full attack scan.
#include "movegen/movegen.h"
#include "search/search.h"

namespace {

// Walks from the king along d to the first piece; a queen of the side that
// moved, or its bishop on a diagonal or rook on a straight line, checks.
bool lineAttack(const Board& board, int king, int d) {
    int mover = board.sideToMove ^ 1;
    bool diagonal = IsDiagonal[d] != 0;
    int slider = makePiece(mover, diagonal ? Bishop : Rook);
    if (board.codeCount[makePiece(mover, Queen)] + board.codeCount[slider] == 0) return false;
    int square = firstOccupied(board.occupied, king, d);
    if (square == NoSquare) return false;
    int piece = board.squares[square];
    return piece == makePiece(mover, Queen) || piece == slider;
}

bool discoveredCheck(const Board& board, int king, int from) {
    int d = DirectionBetween[king][from];
    return d != NoDirection && lineAttack(board, king, d);
}

bool pawnChecks(const Board& board, int king) {
    int mover = board.sideToMove ^ 1;
    int pawn = makePiece(mover, Pawn);
    // A white king is attacked by black pawns from the rank above, and vice versa.
    int left = board.sideToMove == White ? Neighbour[king][NW] : Neighbour[king][SW];
    int right = board.sideToMove == White ? Neighbour[king][NE] : Neighbour[king][SE];
    return board.squares[left] == pawn || board.squares[right] == pawn;
}

}  // namespace

bool givesCheck(SearchEngine& engine, const Move& move) {
    const Board& board = engine.searchBoard;
    int king = board.pieceList[board.sideToMove][0];
    int type = move.promotion != Empty ? move.promotion : pieceType(move.movingPiece);
    switch (type) {
    case King:
        if (fileOf(move.from) == 4 && (fileOf(move.to) == 2 || fileOf(move.to) == 6))
            return isInCheck(board);  // castling: the rook may check
        return discoveredCheck(board, king, move.from);
    case Pawn:
        if (pieceType(move.capturedPiece) == Pawn && move.capturedSquare != NoSquare &&
            rankOf(move.capturedSquare) == rankOf(move.from))
            return isInCheck(board);  // en passant uncovers two squares
        return pawnChecks(board, king) || discoveredCheck(board, king, move.from);
    case Knight:
        if (Distance[rankOf(king)][rankOf(move.to)] * Distance[fileOf(king)][fileOf(move.to)] == 2) return true;
        return discoveredCheck(board, king, move.from);
    default: {
        int d = DirectionBetween[king][move.to];
        if (d != NoDirection && lineAttack(board, king, d)) return true;
        return discoveredCheck(board, king, move.from);
    }
    }
}
