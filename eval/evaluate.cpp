// The static evaluation: material and its adjustments first, then (unless
// the window makes it pointless) pawn structure, pieces, files and king
// safety, blended between middlegame and endgame by non-pawn material.
#include "eval/eval.h"

#include <cstdlib>

#include "board/geometry.h"
#include "eval/terms.h"

namespace {

constexpr int32_t ImbalancePenalty = 80;
constexpr int32_t BishopPairBonus = 25;
constexpr int32_t TrappedBishopPenalty = 120;
constexpr int32_t BlockedCentrePawnPenalty = 15;
constexpr int32_t SimplificationStep = 5;

constexpr int32_t PawnEndingMargin = 800;
constexpr int32_t EndgameMargin = 400;
constexpr int32_t MiddlegameMargin = 250;
constexpr int32_t SecondLazyMargin = 200;

constexpr int32_t EndgameMaterial = 2400;  // at or below: pure endgame score
constexpr int32_t OpeningMaterial = 4000;  // at or above: pure middlegame score
static_assert(OpeningMaterial - EndgameMaterial == 1600, "the blend divides by the phase width");

struct Material {
    int32_t value[2];
    int pawns[2];
    int pieces[2];  // king included
};

int count(const Board& board, int colour, int type) { return board.codeCount[makePiece(colour, type)]; }

Material countMaterial(const Board& board) {
    Material m;
    for (int c = 0; c < 2; ++c) {
        m.value[c] = materialOf(board, c);
        m.pawns[c] = count(board, c, Pawn);
        m.pieces[c] = int(board.pieceCount[c]) - m.pawns[c];
    }
    return m;
}

int majors(const Board& board, int colour) { return count(board, colour, Rook) + 2 * count(board, colour, Queen); }
int minors(const Board& board, int colour) { return count(board, colour, Bishop) + count(board, colour, Knight); }

// What the bare material count misses: a side short of a minor or a major
// for nothing is worse off than the count says; the bishop pair is worth
// extra; a single minor piece up without pawns rarely wins, so the whole
// material count shrinks.
void addMaterialTerms(const Board& board, const Material& m, EvalSums& sums) {
    if (m.pawns[White] > 0 && m.pawns[Black] > 0) {
        const int majorsWhite = majors(board, White), majorsBlack = majors(board, Black);
        const int minorsWhite = minors(board, White), minorsBlack = minors(board, Black);
        if (majorsWhite == majorsBlack && minorsWhite != minorsBlack)
            sums.base[minorsWhite < minorsBlack ? White : Black] -= ImbalancePenalty;
        else if (minorsWhite == minorsBlack && majorsWhite != majorsBlack)
            sums.base[majorsWhite < majorsBlack ? White : Black] -= ImbalancePenalty;
    }
    for (int c = 0; c < 2; ++c)
        if (count(board, c, Bishop) >= 2) sums.base[c] += BishopPairBonus;
    if (m.pawns[White] == 0 && m.pawns[Black] == 0 && std::abs(m.value[White] - m.value[Black]) == 300) {
        sums.base[White] /= 4;
        sums.base[Black] /= 4;
    }
}

// A bishop that took the a7/h7 pawn gets shut in by b6/g6. Seldom seen, so
// the squares are read only when a bishop stands on one of the four.
void addTrappedBishops(const Board& board, EvalSums& sums) {
    constexpr Bitboard TrapSquares[2] = {squareBit(48) | squareBit(55), squareBit(8) | squareBit(15)};  // a7 h7, a2 h2
    const Bitboard whiteTrapped = board.pieceBits[makePiece(White, Bishop)] & TrapSquares[White];
    const Bitboard blackTrapped = board.pieceBits[makePiece(Black, Bishop)] & TrapSquares[Black];
    if ((whiteTrapped | blackTrapped) == 0) return;
    for (int c = 0; c < 2; ++c) {
        const Bitboard trapped = c == White ? whiteTrapped : blackTrapped;
        const int enemyPawn = makePiece(1 - c, Pawn);
        for (int file : {0, 7}) {
            int bishop = makeSquare(file, c == White ? 6 : 1);
            int pawn = makeSquare(file == 0 ? 1 : 6, c == White ? 5 : 2);
            if ((trapped & squareBit(bishop)) && board.squares[pawn] == enemyPawn) sums.base[c] -= TrappedBishopPenalty;
        }
    }
}

// A d- or e-pawn that cannot move keeps the bishop at home: White's on d2
// and e2 with the square above taken, Black's on d7 and e7 with the square
// below taken, found in one word.
void addBlockedCentrePawns(const Board& board, EvalSums& sums) {
    constexpr Bitboard WhiteHome = squareBit(11) | squareBit(12), BlackHome = squareBit(51) | squareBit(52);
    const Bitboard blocked = (board.pieceBits[makePiece(White, Pawn)] & WhiteHome & (board.occupied >> 8)) |
                             (board.pieceBits[makePiece(Black, Pawn)] & BlackHome & (board.occupied << 8));
    if (blocked == 0) return;
    sums.base[White] -= BlockedCentrePawnPenalty * int(((blocked >> 11) & 1) + ((blocked >> 12) & 1));
    sums.base[Black] -= BlockedCentrePawnPenalty * int(((blocked >> 51) & 1) + ((blocked >> 52) & 1));
}

// Trade pieces when ahead: the fewer pieces the weaker side keeps, the more
// the advantage is worth.
void addSimplification(const Material& m, EvalSums& sums) {
    if (m.value[White] > m.value[Black])
        sums.base[White] += SimplificationStep * (5 - m.pieces[Black]);
    else if (m.value[Black] > m.value[White])
        sums.base[Black] += SimplificationStep * (5 - m.pieces[White]);
}

// Kings on opposite wings: the pawn table's shelter-and-storm score.
int32_t wingStorm(const Board& board, const PawnInfo& pawns) {
    int whiteFile = fileOf(board.pieceList[White][0]);
    int blackFile = fileOf(board.pieceList[Black][0]);
    if (whiteFile <= 2 && blackFile >= 5) return pawns.stormWhiteQueenside;
    if (whiteFile >= 5 && blackFile <= 2) return pawns.stormWhiteKingside;
    return 0;
}

// Bishops of opposite colours with the rest equal draw more often.
bool oppositeBishops(const Board& board) {
    const int whiteBishop = makePiece(White, Bishop), blackBishop = makePiece(Black, Bishop);
    if (board.codeCount[whiteBishop] != 1 || board.codeCount[blackBishop] != 1) return false;
    if (board.colourCount[whiteBishop][0] == board.colourCount[blackBishop][0]) return false;
    for (int type : {Queen, Rook, Knight})
        if (count(board, White, type) != count(board, Black, type)) return false;
    return true;
}

int32_t blend(const Board& board, const EvalSums& sums, const PawnInfo& pawns, int32_t total, EvalPhase phase) {
    int32_t m = sums.base[White] - sums.base[Black];
    int32_t mg = m + sums.mg[White] - sums.mg[Black] + pawns.pawnScore;
    int32_t eg = m + sums.eg[White] - sums.eg[Black] + (5 * pawns.pawnScore) / 4;
    if (oppositeBishops(board)) eg = (eg * 5) / 8;
    if (board.sideToMove == Black) {
        mg = -mg;
        eg = -eg;
    }
    if (phase.opening) return mg;
    if (phase.endgame) return eg;
    return (eg * (OpeningMaterial - total) + mg * (total - EndgameMaterial)) / (OpeningMaterial - EndgameMaterial);
}

}  // namespace

// The term groups are small functions in several files. One flat body, not
// inlined into the search, spares a call and its register saves for each
// group at every evaluation; the search's own loops stay smaller too.
[[gnu::flatten, gnu::noinline]] int evaluate(const Board& board, PawnTable& pawnTable, int alpha, int beta) {
    const Material m = countMaterial(board);
    EvalSums sums{};
    sums.base[White] = m.value[White];
    sums.base[Black] = m.value[Black];
    addMaterialTerms(board, m, sums);
    addTrappedBishops(board, sums);

    const int32_t total = m.value[White] + m.value[Black] - 100 * (m.pawns[White] + m.pawns[Black]);
    const EvalPhase phase{total >= OpeningMaterial, total <= EndgameMaterial};
    const bool pawnEnding = m.pieces[White] == 1 && m.pieces[Black] == 1;
    const int32_t sign = board.sideToMove == White ? 1 : -1;

    // First lazy exit: material alone is far outside the window.
    const int32_t margin = pawnEnding ? PawnEndingMargin : phase.endgame ? EndgameMargin : MiddlegameMargin;
    int32_t s = sign * (sums.base[White] - sums.base[Black]);
    if (s - margin > beta || s + margin < alpha) return s;

    PawnInfo pawns;
    evaluatePawns(board, pawnTable, pawns);
    addBlockedCentrePawns(board, sums);
    addSimplification(m, sums);

    // Second lazy exit, with the pawn structure known.
    s = sign * (sums.base[White] + pawns.pawnScore - sums.base[Black]);
    if (s > beta + SecondLazyMargin || s < alpha - SecondLazyMargin) return s;

    if (!phase.endgame) sums.mg[White] = wingStorm(board, pawns);
    addPieceTerms(board, phase, sums);
    addRookFileTerms(board, pawns, sums);
    if (!phase.endgame) addMiddlegameTerms(board, sums);
    return blend(board, sums, pawns, total, phase);
}
