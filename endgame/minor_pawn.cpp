// Minor pieces with and against pawns: the bishop that does not cover its
// rook pawn's queening square, and a lone minor piece against a pawn.
#include "endgame/frame.h"
#include "endgame/rules.h"
#include "board/square_names.h"

RecognizerResult wrongBishop(const Board& board, int strong) {
    // A light bishop cannot drive the king from h8, nor a dark one from a8.
    int queening = bishopOnDark(board, strong) ? square_names::A8 : square_names::H8;
    int pawnCode = makePiece(strong, Pawn);
    if (board.fileCount[pawnCode][fileOf(queening)] != board.codeCount[pawnCode]) return RecogUnknown;
    int defender = fromStrongSide(board.pieceList[strong ^ 1][0], strong);
    return squareDistance(defender, queening) <= 1 ? RecogDraw : RecogUnknown;
}

// The piece side cannot win and the pawn side cannot lose, unless the pawn
// blocks its own king in the corner.
RecognizerResult minorAgainstPawn(const Board& board, int strong) {
    int weak = strong ^ 1;
    if (board.sideToMove == weak) return verdict(0, LowerBound);
    int strongKing = board.pieceList[strong][0];
    int defender = board.pieceList[weak][0];
    int pawn = board.pieceList[weak][1];
    if (isCorner(defender) && isAdjacent(defender, pawn) && squareDistance(strongKing, defender) == 2)
        return RecogUnknown;
    return verdict(0, UpperBound);
}
