// King and pawn against king.
#include "endgame/frame.h"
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
    int pawnRank = rankOf(pawn), pawnFile = fileOf(pawn);
    int defenderRank = rankOf(defender);
    RecognizerResult win = strongSideWins(WinBase + WinPerRank * pawnRank, strongToMove);

    // 1. A king level with or behind the pawn can never catch it; level
    // with it, it may still take it when it is its move.
    if (defenderRank <= pawnRank) {
        int margin = strongToMove ? 0 : 1;
        return defenderRank + margin < pawnRank ? win : RecogUnknown;
    }
    // 2. The defender takes the pawn before its king can come to its help.
    int tempo = strongToMove ? 1 : 0;
    if (squareDistance(defender, pawn) + 2 + tempo < squareDistance(strongKing, pawn)) return RecogDraw;
    bool defenderOnFile = fileOf(defender) == pawnFile;
    bool rookPawn = pawnFile == 0 || pawnFile == 7;
    // 3. A rook pawn with the defender in front of it never queens.
    if (rookPawn && defenderOnFile) return RecogDraw;
    // 4. The defender blocks close in front: the opposition holds.
    int lead = defenderRank - pawnRank;
    if (defenderOnFile && pawnRank == 5 && lead == 1) return RecogDraw;
    if (defenderOnFile && pawnRank <= 4 && (lead == 1 || lead == 2)) return RecogDraw;
    // 5. The strong king two ranks ahead of its pawn escorts it home; not a
    // rook pawn's, whose queening corner the defender may still reach.
    int kingFileGap = Distance[fileOf(strongKing)][pawnFile];
    if (!rookPawn && rankOf(strongKing) == pawnRank + 2 && kingFileGap <= 1) return win;
    // 6. King in front of the pawn, defender three ranks ahead: whoever
    // must move loses the opposition, except that far up the board the
    // pawn wins anyway.
    if (strongKing == pawn + 8 && defenderOnFile && lead == 3) {
        if (pawnRank >= 4 || !strongToMove) return win;
        return RecogDraw;
    }
    return RecogUnknown;
}
