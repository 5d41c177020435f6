// Material dispatch: the first material row that fits the position picks
// the rule. Only counts are read, so that a search node pays for a rule
// only when its material is on the board.
#include "endgame/endgame.h"

#include "endgame/frame.h"
#include "endgame/rules.h"

namespace {

int count(const Board& board, int colour, int type) { return board.codeCount[makePiece(colour, type)]; }

int minorCount(const Board& board, int colour) { return count(board, colour, Bishop) + count(board, colour, Knight); }

bool anyOf(const Board& board, int type) { return count(board, White, type) + count(board, Black, type) != 0; }

RecognizerResult recognizeThree(const Board& board) {
    if (anyOf(board, Bishop) || anyOf(board, Knight)) return RecogDraw;
    if (count(board, White, Pawn)) return kingPawnKing(board, White);
    if (count(board, Black, Pawn)) return kingPawnKing(board, Black);
    return RecogUnknown;
}

// A pawn against one piece, or a bishop and pawn against the bare king.
RecognizerResult recognizeFourWithPawn(const Board& board) {
    for (int pawnSide : {White, Black}) {
        int other = pawnSide ^ 1;
        if (!count(board, pawnSide, Pawn)) continue;
        if (count(board, other, Queen)) return queenAgainstPawn(board, other);
        if (count(board, other, Rook)) return rookAgainstPawn(board, other);
        if (minorCount(board, other)) return minorAgainstPawn(board, other);
        if (count(board, pawnSide, Bishop)) return wrongBishop(board, pawnSide);
    }
    return RecogUnknown;
}

RecognizerResult recognizeFour(const Board& board) {
    if (anyOf(board, Pawn)) return recognizeFourWithPawn(board);
    for (int side : {White, Black})
        if (count(board, side, Bishop) == 2) return twoBishops(board, side);
    for (int side : {White, Black})
        if (count(board, side, Bishop) == 1 && count(board, side, Knight) == 1) return bishopKnight(board, side);
    for (int side : {White, Black}) {
        if (!count(board, side, Rook)) continue;
        if (count(board, side ^ 1, Bishop)) return rookAgainstBishop(board, side);
        if (count(board, side ^ 1, Knight)) return rookAgainstKnight(board, side);
    }
    if (count(board, White, Knight) == 2 || count(board, Black, Knight) == 2) return minorPieceDraw(board);
    if (minorCount(board, White) == 1 && minorCount(board, Black) == 1) return minorPieceDraw(board);
    return RecogUnknown;
}

// A bishop and two or three pawns against the bare king.
RecognizerResult recognizeBishopPawns(const Board& board, int pawns) {
    for (int side : {White, Black}) {
        if (board.pieceCount[side ^ 1] != 1) continue;
        if (count(board, side, Bishop) == 1 && count(board, side, Pawn) == pawns) return wrongBishop(board, side);
    }
    return RecogUnknown;
}

}  // namespace

RecognizerResult recognize(const Board& board) {
    uint32_t pieces = totalPieces(board);
    if (pieces > MaxRecognizedPieces) return RecogUnknown;
    switch (pieces) {
    case 3: return recognizeThree(board);
    case 4: return recognizeFour(board);
    case 5: return recognizeBishopPawns(board, 2);
    case 6: return recognizeBishopPawns(board, 3);
    default: return RecogDraw;  // bare kings
    }
}
