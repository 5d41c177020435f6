// Rook against bishop and rook against knight: the drawn defences with the
// minor piece beside its king, away from the strong king.
#include "endgame/frame.h"
#include "endgame/rules.h"
#include "board/square_names.h"

using namespace square_names;

namespace {

// The squares of the rule in a frame where the defending king stands in
// the triangle a1-d1-d4.
struct RookMinorSquares {
    int strongKing;
    int rook;
    int defender;
    int minor;
    bool rookToMove;
};

RookMinorSquares rookMinorSquares(const Board& board, int strong) {
    int weak = strong ^ 1;
    RookMinorSquares s{fromStrongSide(board.pieceList[strong][0], strong),
                       fromStrongSide(board.pieceList[strong][1], strong),
                       fromStrongSide(board.pieceList[weak][0], strong),
                       fromStrongSide(board.pieceList[weak][1], strong), board.sideToMove == strong};
    int* squares[4] = {&s.strongKing, &s.rook, &s.defender, &s.minor};
    if (rankOf(s.defender) >= 4)
        for (int* square : squares) *square = mirrorRanks(*square);
    if (fileOf(s.defender) >= 4)
        for (int* square : squares) *square = mirrorFiles(*square);
    if (rankOf(s.defender) > fileOf(s.defender))
        for (int* square : squares) *square = transpose(*square);
    return s;
}

bool rookOffKingLines(const RookMinorSquares& s) { return !sharesLine(s.rook, s.defender); }

}  // namespace

RecognizerResult rookAgainstBishop(const Board& board, int strong) {
    RookMinorSquares s = rookMinorSquares(board, strong);
    int kingDistance = squareDistance(s.strongKing, s.defender);
    bool guarded = isAdjacent(s.minor, s.defender);
    int w = s.defender;
    if (s.rookToMove) {
        bool holdingSquare = w == C2 || w == C3 || w == D3 || w == D4;
        return kingDistance >= 3 && guarded && holdingSquare ? RecogDraw : RecogUnknown;
    }
    if (kingDistance <= 2) return RecogUnknown;
    if (guarded && w != A1 && w != B1) return RecogDraw;
    if (!isEdge(w) && w != B2 && rookOffKingLines(s)) return RecogDraw;
    return RecogUnknown;
}

RecognizerResult rookAgainstKnight(const Board& board, int strong) {
    RookMinorSquares s = rookMinorSquares(board, strong);
    int kingDistance = squareDistance(s.strongKing, s.defender);
    bool guarded = isAdjacent(s.minor, s.defender);
    int w = s.defender;
    if (s.rookToMove) {
        bool draw = kingDistance >= 3 && !isEdge(w) && w != B2 && guarded && rookOffKingLines(s);
        return draw ? RecogDraw : RecogUnknown;
    }
    if (w != A1 && w != B1 && kingDistance >= 3 && guarded) return RecogDraw;
    if (!isEdge(w)) {
        if (w == B2) return RecogUnknown;
        return guarded && rookOffKingLines(s) ? RecogDraw : RecogUnknown;
    }
    // On the edge only d1 holds, and only with the knight safe from the king.
    bool draw = w == D1 && !isAdjacent(s.strongKing, s.minor) && guarded && rookOffKingLines(s);
    return draw ? RecogDraw : RecogUnknown;
}
