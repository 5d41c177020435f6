// Piece terms: square tables, closeness to the enemy king, slider mobility,
// rooks on the seventh and knight outposts.
#include <array>

#include "board/bitboard.h"
#include "board/geometry.h"
#include "eval/mobility.h"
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

// Per colour and square: the enemy pawn squares from which a pawn could
// still drive a knight away, or nothing where a knight is never on an
// outpost (the edge files and ranks, and outside the owner's relative
// ranks 3 to 5). Pawns on their start squares beside the knight's file
// could; on the fifth rank so could pawns already one step forward.
using OutpostTable = std::array<std::array<Bitboard, 64>, 2>;

constexpr OutpostTable buildOutpostSpoilers() {
    OutpostTable t{};
    for (int c = 0; c < 2; ++c)
        for (int s = 0; s < 64; ++s) {
            const int file = fileOf(s), rank = rankOf(s), rel = relativeRank(c, s);
            if (rank == 0 || rank == 7 || file == 0 || file == 7 || rel < 3 || rel > 5) continue;
            const int startRank = c == White ? 6 : 1, frontRank = c == White ? 5 : 2;
            t[c][s] = squareBit(makeSquare(file - 1, startRank)) | squareBit(makeSquare(file + 1, startRank));
            if (rel == 4)
                t[c][s] |= squareBit(makeSquare(file - 1, frontRank)) | squareBit(makeSquare(file + 1, frontRank));
        }
    return t;
}

constexpr OutpostTable OutpostSpoilers = buildOutpostSpoilers();
static_assert(OutpostSpoilers[White][35] == (squareBit(50) | squareBit(52) | squareBit(42) | squareBit(44)) &&
                  OutpostSpoilers[Black][35] == (squareBit(10) | squareBit(12)) && OutpostSpoilers[White][32] == 0,
              "a knight on d5: outposts for either side; never on the a-file");

// Per enemy king square: the squares on or next to one of its diagonals,
// where a bishop aims at the king.
constexpr std::array<Bitboard, 64> buildNearKingDiagonals() {
    std::array<Bitboard, 64> t{};
    auto gap = [](int a, int b) { return a > b ? a - b : b - a; };
    for (int k = 0; k < 64; ++k)
        for (int s = 0; s < 64; ++s) {
            const int r = rankOf(s), f = fileOf(s), kr = rankOf(k), kf = fileOf(k);
            if (gap(r + f, kr + kf) <= 2 || gap(r - f, kr - kf) <= 2) t[k] |= squareBit(s);
        }
    return t;
}

constexpr std::array<Bitboard, 64> NearKingDiagonals = buildNearKingDiagonals();
static_assert((NearKingDiagonals[0] & squareBit(63)) != 0 && (NearKingDiagonals[0] & squareBit(3)) == 0 &&
                  (NearKingDiagonals[0] & squareBit(2)) != 0,
              "from a1: h8 lies on the diagonal, c1 beside it, d1 neither");

constexpr Bitboard QueensideFiles = 0x0707070707070707ull;  // a to c
constexpr Bitboard KingsideFiles = 0xE0E0E0E0E0E0E0E0ull;   // f to h

// One colour's pieces and the sums they add to, kept apart from the other
// colour's so that they stay in registers.
struct PieceContext {
    const Board& board;
    EvalPhase phase;
    int colour;
    int enemyKing;
    Bitboard occupied;
    Bitboard own;
    int32_t base = 0;
    int32_t mg = 0;
    int32_t eg = 0;
};

void kingTerms(PieceContext& p, int square) {
    int t = relativeIndex(p.colour, square);
    // A bare king must stay central to avoid being mated on the edge.
    if (p.board.pieceCount[p.colour] == 1) {
        p.base += LoneKingCentreWeight * KingEndgameTable[t] - LoneKingPenalty;
        return;
    }
    p.mg += KingMiddlegameTable[t];
    p.eg += KingEndgameTable[t];
}

void queenTerms(PieceContext& p, int square) {
    p.base +=
        QueenKingDistance[squareDistance(square, p.enemyKing)] + QueenSquareTable[relativeIndex(p.colour, square)];
}

void rookTerms(PieceContext& p, int square) {
    int c = p.colour;
    p.base += RookFileBonus[fileOf(square)];
    if (relativeRank(c, square) == 6) {
        p.base += RookOnSeventhBonus;
        // The king cut off on its back rank makes the seventh deadlier.
        if (relativeRank(1 - c, p.enemyKing) == 0) p.base += RookSeventhKingBonus;
    }
    if (!p.phase.endgame) p.mg += RookKingDistance[squareDistance(square, p.enemyKing)];
    if (!p.phase.opening)
        p.eg += RookMobility[eval_detail::rookMobility(p.occupied, p.own ^ squareBit(square), square)];
}

void bishopTerms(PieceContext& p, int square) {
    int c = p.colour;
    p.base += BishopSquareTable[relativeIndex(c, square)] +
              BishopMobility[eval_detail::bishopMobility(p.occupied, p.own ^ squareBit(square), square)];
    if (p.phase.endgame) return;
    p.mg += BishopKingDistance[squareDistance(square, p.enemyKing)];
    if (NearKingDiagonals[p.enemyKing] & squareBit(square)) p.mg += BishopNearKingDiagonalBonus;
}

// An outpost: no enemy pawn can ever drive the knight away.
bool isOutpost(const PieceContext& p, int square) {
    const Bitboard spoilers = OutpostSpoilers[p.colour][square];
    return spoilers != 0 && (spoilers & p.board.pieceBits[ownPawn(1 - p.colour)]) == 0;
}

// Pawns on both wings stretch a knight, which is slow to cross the board.
bool enemyPawnsOnBothWings(const PieceContext& p) {
    const Bitboard pawns = p.board.pieceBits[ownPawn(1 - p.colour)];
    return (pawns & QueensideFiles) != 0 && (pawns & KingsideFiles) != 0;
}

void knightTerms(PieceContext& p, int square, bool stretched) {
    int c = p.colour;
    p.base += KnightSquareTable[relativeIndex(c, square)];
    if (!p.phase.endgame) {
        p.mg += KnightKingDistance[squareDistance(square, p.enemyKing)];
        if (isOutpost(p, square)) p.mg += KnightOutpostBonus;
    }
    if (stretched) p.eg -= KnightTwoWingsPenalty;
}

void addColourTerms(const Board& board, EvalPhase phase, int c, EvalSums& sums) {
    PieceContext p{board, phase, c, board.pieceList[1 - c][0], board.occupied, eval_detail::colourBits(board, c)};
    const Bitboard* bits = board.pieceBits + 8 * c;
    kingTerms(p, board.pieceList[c][0]);
    for (Bitboard b = bits[Queen]; b != 0;) queenTerms(p, takeLowest(b));
    for (Bitboard b = bits[Rook]; b != 0;) rookTerms(p, takeLowest(b));
    for (Bitboard b = bits[Bishop]; b != 0;) bishopTerms(p, takeLowest(b));
    if (bits[Knight] != 0) {
        const bool stretched = !phase.opening && enemyPawnsOnBothWings(p);
        for (Bitboard b = bits[Knight]; b != 0;) knightTerms(p, takeLowest(b), stretched);
    }
    sums.base[c] += p.base;
    sums.mg[c] += p.mg;
    sums.eg[c] += p.eg;
}

}  // namespace

// The terms only add up, so the pieces are visited kind by kind rather than
// in list order, which skips the pawns without looking at them.
void addPieceTerms(const Board& board, EvalPhase phase, EvalSums& sums) {
    addColourTerms(board, phase, White, sums);
    addColourTerms(board, phase, Black, sums);
}
