// Which minor pieces can mate a bare king: two knights and a minor piece
// each cannot; two bishops and bishop with knight can, the sooner the
// nearer the kings stand.
#include "endgame/frame.h"
#include "endgame/rules.h"
#include "board/square_names.h"

namespace {

constexpr int TwoBishopsBase = 900;
constexpr int TwoBishopsCornerWeight = 25;
constexpr int BishopKnightBase = 700;
constexpr int BishopKnightCornerWeight = 25;
constexpr int KingDistanceWeight = 10;  // the strong king must help

// Rank or file distance to the nearer edge of the two.
constexpr int edgeGap(int line) { return line <= 3 ? line : 7 - line; }

constexpr int cornerDistance(int square) {
    int rankGap = edgeGap(rankOf(square)), fileGap = edgeGap(fileOf(square));
    return rankGap > fileGap ? rankGap : fileGap;
}
static_assert(cornerDistance(0) == 0 && cornerDistance(27) == 3 && cornerDistance(57) == 1, "corner distance");

// The defender to move on the edge, the strong king two squares
// away: stalemate tricks are possible.
bool edgeStalemateRisk(int defender, int strongKing, bool strongToMove) {
    return !strongToMove && isEdge(defender) && squareDistance(strongKing, defender) == 2;
}

}  // namespace

RecognizerResult minorPieceDraw(const Board& board) {
    // Only a king already in the corner can still be mated.
    int waitingKing = board.pieceList[board.sideToMove ^ 1][0];
    return isCorner(waitingKing) ? RecogUnknown : RecogDraw;
}

RecognizerResult twoBishops(const Board& board, int strong) {
    const uint8_t* bishopColours = board.colourCount[makePiece(strong, Bishop)];
    if (bishopColours[0] == 2 || bishopColours[1] == 2) return RecogDraw;
    int strongKing = fromStrongSide(board.pieceList[strong][0], strong);
    int defender = fromStrongSide(board.pieceList[strong ^ 1][0], strong);
    bool strongToMove = board.sideToMove == strong;
    if (!strongToMove) {
        // The defender may take a bishop.
        for (int i = 1; i <= 2; ++i)
            if (isAdjacent(defender, fromStrongSide(board.pieceList[strong][i], strong))) return RecogUnknown;
    }
    if (edgeStalemateRisk(defender, strongKing, strongToMove)) return RecogUnknown;
    // The nearer the defender is driven to a corner, the nearer the mate.
    int score = TwoBishopsBase - TwoBishopsCornerWeight * cornerDistance(defender) -
                KingDistanceWeight * squareDistance(strongKing, defender);
    return strongSideWins(score, strongToMove);
}

RecognizerResult bishopKnight(const Board& board, int strong) {
    int strongKing = fromStrongSide(board.pieceList[strong][0], strong);
    int defender = fromStrongSide(board.pieceList[strong ^ 1][0], strong);
    bool strongToMove = board.sideToMove == strong;
    // A minor piece next to the defender may be lost.
    for (int i = 1; i <= 2; ++i)
        if (isAdjacent(defender, fromStrongSide(board.pieceList[strong][i], strong))) return RecogUnknown;
    if (edgeStalemateRisk(defender, strongKing, strongToMove)) return RecogUnknown;
    // Mate is forced only in a corner of the bishop's colour.
    bool dark = bishopOnDark(board, strong);
    int first = dark ? square_names::A1 : square_names::H1;
    int second = dark ? square_names::H8 : square_names::A8;
    int toFirst = squareDistance(defender, first), toSecond = squareDistance(defender, second);
    int corner = toFirst < toSecond ? toFirst : toSecond;
    int score = BishopKnightBase - KingDistanceWeight * squareDistance(strongKing, defender) -
                BishopKnightCornerWeight * corner;
    return strongSideWins(score, strongToMove);
}
