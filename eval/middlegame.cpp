// Middlegame-only terms: castling rights while queens can attack, the king's
// pawn and bishop shelter, rooks shut in by an uncastled king, the pawn
// centre and development of the minor pieces.
#include "board/geometry.h"
#include "board/square_names.h"
#include "eval/terms.h"

namespace {

constexpr int32_t CastlingRightBonus = 10;
constexpr int32_t ShelterBonus = 12;
constexpr int32_t TrappedRookPenalty = 35;
constexpr int32_t PawnCentreBonus = 15;
constexpr int32_t DevelopmentBonus = 8;

// Squares are named from White's side; Black's are their rank mirror.
using namespace square_names;

int ownSquare(int colour, int square) { return colour == White ? square : mirrorRanks(square); }

bool holds(const Board& board, int colour, int whiteSquare, int type) {
    return board.squares[ownSquare(colour, whiteSquare)] == makePiece(colour, type);
}

int32_t castlingTerms(const Board& board, int colour) {
    if (board.codeCount[makePiece(1 - colour, Queen)] == 0) return 0;
    int rights = colour == White ? board.castlingRights : board.castlingRights >> 2;
    return CastlingRightBonus * ((rights & 1) + ((rights >> 1) & 1));
}

int32_t shelterTerms(const Board& board, int colour) {
    int king = ownSquare(colour, board.pieceList[colour][0]);  // as if White
    if (rankOf(king) != 0) return 0;
    int32_t score = 0;
    if (king != D1 && king != E1) {
        const uint8_t forward[3] = {NW, N, NE};
        for (uint8_t d : forward) {
            int s = Neighbour[king][d];
            if (s == NoSquare) continue;
            if (holds(board, colour, s, Pawn) || holds(board, colour, s, Bishop)) score += ShelterBonus;
        }
    }
    // A king stepped aside without castling shuts its rook in the corner.
    if ((king == F1 || king == G1) &&
        (holds(board, colour, G1, Rook) || holds(board, colour, H1, Rook) || holds(board, colour, H2, Rook)))
        score -= TrappedRookPenalty;
    if ((king == B1 || king == C1) &&
        (holds(board, colour, B1, Rook) || holds(board, colour, A1, Rook) || holds(board, colour, A2, Rook)))
        score -= TrappedRookPenalty;
    return score;
}

int32_t centreTerms(const Board& board, int colour) {
    auto pawnOn = [&](int s) { return board.squares[s] == ownPawn(colour); };
    bool dPawn = pawnOn(D4) || pawnOn(D5);
    bool ePawn = pawnOn(E4) || pawnOn(E5);
    return dPawn && ePawn ? PawnCentreBonus : 0;
}

int32_t developmentTerms(const Board& board, int colour) {
    int32_t score = 0;
    if (!holds(board, colour, B1, Knight)) score += DevelopmentBonus;
    if (!holds(board, colour, C1, Bishop)) score += DevelopmentBonus;
    if (!holds(board, colour, F1, Bishop)) score += DevelopmentBonus;
    if (!holds(board, colour, G1, Knight)) score += DevelopmentBonus;
    return score;
}

}  // namespace

void addMiddlegameTerms(const Board& board, EvalSums& sums) {
    for (int c = 0; c < 2; ++c)
        sums.mg[c] +=
            castlingTerms(board, c) + shelterTerms(board, c) + centreTerms(board, c) + developmentTerms(board, c);
}
