// Queen or rook against a pawn escorted by its king: drawn only from the
// king placements of the tables, where the strong king comes too late.
#include "endgame/drawn_squares.h"
#include "endgame/frame.h"
#include "endgame/rules.h"

namespace {

// Pawn, its king and the strong king, with the pawn moving down the board
// on files a to d.
struct PawnRaceSquares {
    int pawn;
    int defender;
    int strongKing;
};

PawnRaceSquares pawnRaceSquares(const Board& board, int strong) {
    int weak = strong ^ 1;
    PawnRaceSquares s{fromStrongSide(board.pieceList[weak][1], strong),
                      fromStrongSide(board.pieceList[weak][0], strong),
                      fromStrongSide(board.pieceList[strong][0], strong)};
    if (fileOf(s.pawn) >= 4) {
        s.pawn = mirrorFiles(s.pawn);
        s.defender = mirrorFiles(s.defender);
        s.strongKing = mirrorFiles(s.strongKing);
    }
    return s;
}

}  // namespace

RecognizerResult queenAgainstPawn(const Board& board, int strong) {
    PawnRaceSquares s = pawnRaceSquares(board, strong);
    bool onSeventh = rankOf(s.pawn) == 1;
    bool kingSupports = rankOf(s.defender) <= 2 && Distance[fileOf(s.defender)][fileOf(s.pawn)] <= 1;
    if (!onSeventh || !kingSupports) return RecogUnknown;
    return queenPawnIsDrawn(s.pawn, s.defender, s.strongKing) ? RecogDraw : RecogUnknown;
}

RecognizerResult rookAgainstPawn(const Board& board, int strong) {
    PawnRaceSquares s = pawnRaceSquares(board, strong);
    if (!isAdjacent(s.defender, s.pawn)) return RecogUnknown;
    return rookPawnIsDrawn(s.pawn, s.defender, s.strongKing) ? RecogDraw : RecogUnknown;
}
