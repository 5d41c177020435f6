// Piece terms: square tables, closeness to the enemy king, slider mobility,
// rooks on the seventh and knight outposts.
#include <cstdlib>

#include "board/geometry.h"
#include "eval/tables.h"
#include "eval/terms.h"

namespace {

constexpr int32_t LoneKingPenalty = 150;
constexpr int32_t LoneKingCentreWeight = 5;
constexpr int32_t RookOnSeventhBonus = 25;
constexpr int32_t RookSeventhKingBonus = 25;
constexpr int32_t BishopNearKingDiagonalBonus = 12;
constexpr int32_t KnightOutpostBonus = 15;
constexpr int32_t KnightTwoWingsPenalty = 30;

struct PieceContext {
    const Board& board;
    EvalPhase phase;
    int colour;
    int enemyKing;
};

void kingTerms(const PieceContext& p, int square, EvalSums& sums) {
    int t = relativeIndex(p.colour, square);
    // A bare king must stay central to avoid being mated on the edge.
    if (p.board.pieceCount[p.colour] == 1) {
        sums.base[p.colour] += LoneKingCentreWeight * KingEndgameTable[t] - LoneKingPenalty;
        return;
    }
    sums.mg[p.colour] += KingMiddlegameTable[t];
    sums.eg[p.colour] += KingEndgameTable[t];
}

void queenTerms(const PieceContext& p, int square, EvalSums& sums) {
    sums.base[p.colour] +=
        QueenKingDistance[squareDistance(square, p.enemyKing)] + QueenSquareTable[relativeIndex(p.colour, square)];
}

void rookTerms(const PieceContext& p, int square, EvalSums& sums) {
    int c = p.colour;
    sums.base[c] += RookFileBonus[fileOf(square)];
    if (relativeRank(c, square) == 6) {
        sums.base[c] += RookOnSeventhBonus;
        // The king cut off on its back rank makes the seventh deadlier.
        if (relativeRank(1 - c, p.enemyKing) == 0) sums.base[c] += RookSeventhKingBonus;
    }
    if (!p.phase.endgame) sums.mg[c] += RookKingDistance[squareDistance(square, p.enemyKing)];
    if (!p.phase.opening) sums.eg[c] += RookMobility[sliderMobility(p.board, Rook, c, square)];
}

// A bishop on or next to a diagonal of the enemy king aims at it.
bool nearKingDiagonal(int square, int king) {
    int r = rankOf(square), f = fileOf(square), kr = rankOf(king), kf = fileOf(king);
    return std::abs((r + f) - (kr + kf)) <= 2 || std::abs((r - f) - (kr - kf)) <= 2;
}

void bishopTerms(const PieceContext& p, int square, EvalSums& sums) {
    int c = p.colour;
    sums.base[c] +=
        BishopSquareTable[relativeIndex(c, square)] + BishopMobility[sliderMobility(p.board, Bishop, c, square)];
    if (p.phase.endgame) return;
    sums.mg[c] += BishopKingDistance[squareDistance(square, p.enemyKing)];
    if (nearKingDiagonal(square, p.enemyKing)) sums.mg[c] += BishopNearKingDiagonalBonus;
}

// An outpost: no enemy pawn can ever drive the knight away. Pawns still on
// their start squares beside it could; on the fifth rank so could pawns
// already one step forward.
bool isOutpost(const PieceContext& p, int square) {
    int file = fileOf(square), rank = rankOf(square), rel = relativeRank(p.colour, square);
    if (rank == 0 || rank == 7 || file == 0 || file == 7 || rel < 3 || rel > 5) return false;
    const int enemyPawn = ownPawn(1 - p.colour);
    const Board& b = p.board;
    int startRank = p.colour == White ? 6 : 1;
    if (b.squares[makeSquare(file - 1, startRank)] == enemyPawn ||
        b.squares[makeSquare(file + 1, startRank)] == enemyPawn)
        return false;
    if (rel != 4) return true;
    int frontRank = p.colour == White ? 5 : 2;
    return b.squares[makeSquare(file - 1, frontRank)] != enemyPawn &&
           b.squares[makeSquare(file + 1, frontRank)] != enemyPawn;
}

// Pawns on both wings stretch a knight, which is slow to cross the board.
bool enemyPawnsOnBothWings(const PieceContext& p) {
    const uint8_t* files = p.board.fileCount[ownPawn(1 - p.colour)];
    return files[0] + files[1] + files[2] > 0 && files[5] + files[6] + files[7] > 0;
}

void knightTerms(const PieceContext& p, int square, EvalSums& sums) {
    int c = p.colour;
    sums.base[c] += KnightSquareTable[relativeIndex(c, square)];
    if (!p.phase.endgame) {
        sums.mg[c] += KnightKingDistance[squareDistance(square, p.enemyKing)];
        if (isOutpost(p, square)) sums.mg[c] += KnightOutpostBonus;
    }
    if (!p.phase.opening && enemyPawnsOnBothWings(p)) sums.eg[c] -= KnightTwoWingsPenalty;
}

}  // namespace

// The terms only add up, so the pieces are visited kind by kind rather than
// in list order, which skips the pawns without looking at them.
void addPieceTerms(const Board& board, EvalPhase phase, EvalSums& sums) {
    for (int c = 0; c < 2; ++c) {
        const PieceContext p{board, phase, c, board.pieceList[1 - c][0]};
        for (Bitboard b = board.pieceBits[makePiece(c, King)]; b != 0;) kingTerms(p, takeLowest(b), sums);
        for (Bitboard b = board.pieceBits[makePiece(c, Queen)]; b != 0;) queenTerms(p, takeLowest(b), sums);
        for (Bitboard b = board.pieceBits[makePiece(c, Rook)]; b != 0;) rookTerms(p, takeLowest(b), sums);
        for (Bitboard b = board.pieceBits[makePiece(c, Bishop)]; b != 0;) bishopTerms(p, takeLowest(b), sums);
        for (Bitboard b = board.pieceBits[makePiece(c, Knight)]; b != 0;) knightTerms(p, takeLowest(b), sums);
    }
}
