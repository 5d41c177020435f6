// Legality of a move that did not come from the generator (hash and killer
// moves), and the checkmate test. The geometric tests come first so that a
// stale record is refused without touching the Board.
#include "movegen/movegen_private.h"
#include "board/movelist.h"

namespace {

bool isPromotionType(int type) { return type == Queen || type == Rook || type == Bishop || type == Knight; }

bool pawnMoveFits(const Board& board, const Move& move) {
    const int side = board.sideToMove;
    const int advance = relativeRank(side, move.to) - relativeRank(side, move.from);
    const int fileStep = fileOf(move.to) - fileOf(move.from);
    if (advance < 1 || advance > 2 || fileStep < -1 || fileStep > 1) return false;
    if (fileStep == 0) {
        if (board.squares[move.to] != Empty) return false;
        if (advance == 2 && (relativeRank(side, move.from) != 1 || board.squares[(move.from + move.to) / 2] != Empty))
            return false;
    } else {
        if (advance != 1) return false;
        // An en-passant square with no enemy pawn behind it is refused, as
        // the generator refuses it.
        const bool enPassant = move.to == board.epSquare &&
                               board.squares[enPassantVictimSquare(side, move.to)] == makePiece(side ^ 1, Pawn);
        if (board.squares[move.to] == Empty && !enPassant) return false;
    }
    const bool promotes = relativeRank(side, move.to) == 7;
    return promotes ? isPromotionType(move.promotion) : move.promotion == Empty;
}

bool sliderMoveFits(const Board& board, const Move& move, int type) {
    const int direction = DirectionBetween[move.from][move.to];
    if (direction == NoDirection) return false;
    if (type == Bishop && !IsDiagonal[direction]) return false;
    if (type == Rook && IsDiagonal[direction]) return false;
    for (int t = Neighbour[move.from][direction]; t != move.to; t = Neighbour[t][direction])
        if (board.squares[t] != Empty) return false;
    return true;
}

bool knightMoveFits(const Move& move) {
    return Distance[rankOf(move.from)][rankOf(move.to)] * Distance[fileOf(move.from)][fileOf(move.to)] == 2;
}

bool castlingIsLegal(Board& board, const Move& move) {
    if (isInCheck(board)) return false;
    MoveList castling;
    castling.count = 0;
    generateCastling(board, castling);
    return findMove(castling, move) >= 0;
}

// Whether the piece on `from` is pinned against `king`: the direction from
// the king to it, or NoDirection.
int pinOf(const Board& board, int king, int from) {
    const int direction = DirectionBetween[king][from];
    if (direction == NoDirection || (squaresBetween(king, from, direction) & board.occupied) != 0) return NoDirection;
    const int behind = firstOccupied(board.occupied, from, direction);
    if (behind == NoSquare) return NoDirection;
    const int code = board.squares[behind];
    const int type = pieceType(code);
    if (pieceColour(code) == board.sideToMove) return NoDirection;
    const bool fits = type == Queen || type == (IsDiagonal[direction] ? Bishop : Rook);
    return fits ? direction : NoDirection;
}

// Whether the mover's king is safe after the move. A king step is tested
// against the occupancy without the king. Out of check, another piece can
// only uncover its king by leaving a pin line; in check, and for en
// passant, which empties two squares, the move is played and the king's
// square asked.
bool leavesKingSafe(Board& board, Move& move) {
    const int side = board.sideToMove;
    const int king = board.pieceList[side][0];
    if (pieceType(move.movingPiece) == King)
        return !attackedThrough(board, side ^ 1, move.to, board.occupied & ~squareBit(move.from));
    const bool enPassant =
        pieceType(move.movingPiece) == Pawn && board.squares[move.to] == Empty && fileOf(move.to) != fileOf(move.from);
    if (!enPassant && !squareAttacked(board, side ^ 1, king)) {
        const int pin = pinOf(board, king, move.from);
        return pin == NoDirection || DirectionBetween[king][move.to] == pin;
    }
    makeMove(board, move);
    const bool safe = !squareAttacked(board, side ^ 1, king);
    unmakeMove(board, move);
    return safe;
}

}  // namespace

bool isLegalMove(Board& board, Move& move) {
    const int side = board.sideToMove;
    if (move.from > 63 || move.to > 63 || move.from == move.to) return false;
    const int piece = board.squares[move.from];
    if (ContentColour[piece] != side || ContentColour[board.squares[move.to]] == side) return false;
    if (move.movingPiece != piece) return false;
    const int type = pieceType(piece);
    if (move.promotion != Empty && type != Pawn) return false;
    switch (type) {
    case Pawn:
        if (!pawnMoveFits(board, move)) return false;
        break;
    case Queen:
    case Rook:
    case Bishop:
        if (!sliderMoveFits(board, move, type)) return false;
        break;
    case Knight:
        if (!knightMoveFits(move)) return false;
        break;
    default:
        if (squareDistance(move.to, board.pieceList[side ^ 1][0]) <= 1) return false;
        if (squareDistance(move.from, move.to) > 1) return castlingIsLegal(board, move);
        break;
    }
    return leavesKingSafe(board, move);
}

bool isCheckmate(Board& board) {
    const int side = board.sideToMove;
    AttackerList attackers;
    if (attackersOf(board, side ^ 1, board.pieceList[side][0], &attackers) == 0) return false;
    computePins(board);
    MoveList evasions;
    generateEvasions(board, evasions, AllPieceTypes, GenAll, attackers);
    return evasions.count == 0;
}
