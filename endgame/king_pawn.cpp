// King and pawn against king: the solved ending decides, so that no drawn
// placement is scored as a pawn up and no won one given away.
#include "endgame/frame.h"
#include "endgame/king_pawn_table.h"
#include "endgame/rules.h"

namespace {

constexpr int WinBase = 500;
constexpr int WinPerRank = 5;  // a further advanced pawn is nearer its queen

}  // namespace

RecognizerResult kingPawnKing(const Board& board, int strong) {
    int strongKing = fromStrongSide(board.pieceList[strong][0], strong);
    int pawn = fromStrongSide(board.pieceList[strong][1], strong);
    int defender = fromStrongSide(board.pieceList[strong ^ 1][0], strong);
    bool strongToMove = board.sideToMove == strong;
    int pawnRank = rankOf(pawn);
    // A pawn on its first or last rank is no position of a game.
    if (pawnRank == 0 || pawnRank == 7) return RecogUnknown;
    if (!kingPawnWins(kingPawnTable(), strongToMove, strongKing, pawn, defender)) return RecogDraw;
    return strongSideWins(WinBase + WinPerRank * pawnRank, strongToMove);
}
