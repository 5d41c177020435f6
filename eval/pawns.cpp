// Pawn structure: placement, doubled, isolated, backward and passed pawns,
// shelter and storm for kings on opposite wings, and in pawn endings the
// pawns the enemy king cannot catch. Outside pawn endings the result depends
// on the pawns alone and is cached in the PawnTable by pawn key; the
// verification word, built from the incremental counts, catches most key
// collisions at no hashing cost.
#include "eval/eval.h"

#include "board/bitboard.h"
#include "board/geometry.h"
#include "eval/tables.h"
#include "eval/terms.h"

namespace {

constexpr int32_t PawnSquareTable[64] = {
    0, 0, 0, 0, 0, 0, 0, 0, 4, 8, 12, 16, 16, 12, 8, 4, 4, 8, 12, 16, 16, 12, 8, 4, 3, 6, 9, 12, 12, 9, 6, 3,
    2, 4, 6, 8, 8, 6, 4, 2, 1, 2, 3,  4,  4,  3,  2, 1, 0, 0, 0,  -4, -4, 0,  0, 0, 0, 0, 0, 0,  0,  0, 0, 0,
};

// Read for the king's wing (a to c); the mirrored file gives the other wing.
constexpr int32_t PawnStormTable[64] = {
    0, 0, 0, 0, 0, 0,  0,  0,  0, 0, 0, 0, 2, 2,  2,  2,  0,  0,  0,  0, 4, 2,   2,   2,   0, 0, 0, 4, 6, 0, 0, 0,
    4, 4, 4, 4, 4, -4, -4, -4, 8, 8, 8, 0, 0, -8, -8, -8, 12, 12, 12, 0, 0, -12, -12, -12, 0, 0, 0, 0, 0, 0, 0, 0,
};

constexpr int32_t PassedPawnBonus[8] = {0, 10, 15, 25, 50, 80, 120, 0};

static_assert(PawnSquareTable[51] == -4 && PawnSquareTable[11] == 16, "d2 is cramped, d7 is close to queening");
static_assert(PawnStormTable[48] == 12 && PawnStormTable[53] == -12, "shelter pawns at home, storm pawns far");
static_assert(PassedPawnBonus[6] == 120, "a pawn on its seventh");

constexpr int32_t DoubledPenalty = 8;
constexpr int32_t IsolatedPenalty = 16;
constexpr int32_t IsolatedOpenPenalty = 8;
constexpr int32_t BackwardPenalty = 10;
constexpr int32_t BackwardOpenPenalty = 20;
constexpr int32_t UnstoppableBonus = 500;

// Per file, slot f + 1 for file f; slots 0 and 9 are empty neighbours.
struct PawnFiles {
    int count[10];
    int front[10];  // most advanced relative rank, 0 when none
    int rear[10];   // rearmost relative rank, 7 when none
};

struct ColourPawns {
    PawnFiles files;
    int32_t score;
    int32_t stormHere;    // the storm table as written: own king on the a-c wing
    int32_t stormMirror;  // files mirrored: own king on the f-h wing
    uint8_t passedFiles;
    int unstoppableRank;
};

bool isPawnEnding(const Board& board) {
    for (int c = 0; c < 2; ++c)
        if (board.pieceCount[c] - board.codeCount[ownPawn(c)] != 1) return false;
    return true;
}

uint32_t verificationWord(const Board& board) {
    const int white = ownPawn(White), black = ownPawn(Black);
    return uint32_t(board.colourCount[white][0]) << 12 | uint32_t(board.colourCount[black][1]) << 8 |
           uint32_t(board.codeCount[white]) << 4 | uint32_t(board.codeCount[black]);
}

void placePawns(const Board& board, int colour, ColourPawns& side) {
    PawnFiles& files = side.files;
    for (int slot = 0; slot < 10; ++slot) {
        files.count[slot] = 0;
        files.front[slot] = 0;
        files.rear[slot] = 7;
    }
    for (Bitboard pawns = board.pieceBits[ownPawn(colour)]; pawns != 0;) {
        int square = takeLowest(pawns);
        int t = relativeIndex(colour, square), r = relativeRank(colour, square), slot = fileOf(square) + 1;
        side.score += PawnSquareTable[t];
        side.stormHere += PawnStormTable[t];
        side.stormMirror += PawnStormTable[mirrorFiles(t)];
        ++files.count[slot];
        if (r > files.front[slot]) files.front[slot] = r;
        if (r < files.rear[slot]) files.rear[slot] = r;
    }
}

// No enemy pawn on this or an adjacent file stands ahead of rank r.
bool isPassed(const PawnFiles& enemy, int slot, int r) {
    for (int s = slot - 1; s <= slot + 1; ++s)
        if (7 - enemy.rear[s] > r) return false;
    return true;
}

int32_t passedBonus(const PawnFiles& own, int slot, int r, bool isolated) {
    int32_t b = PassedPawnBonus[r];
    if (slot == 1 || slot == 8) b = 3 * b / 4;
    if (isolated)
        b = 3 * b / 4;
    else if (own.front[slot - 1] + 1 == r || own.front[slot + 1] + 1 == r)
        b = 3 * b / 2;  // a neighbour one rank behind can defend it
    return b;
}

// In a pawn ending: can the pawn outrun the enemy king to its queening square?
bool outrunsKing(const Board& board, int colour, int file, int r) {
    int pawnDistance = 7 - r + (colour != board.sideToMove ? 1 : 0);
    int queeningSquare = makeSquare(file, colour == White ? 7 : 0);
    return pawnDistance < squareDistance(board.pieceList[1 - colour][0], queeningSquare);
}

void scoreFiles(const Board& board, int colour, const PawnFiles& enemy, bool pawnEnding, ColourPawns& side) {
    const PawnFiles& own = side.files;
    for (int slot = 1; slot <= 8; ++slot) {
        const int n = own.count[slot], r = own.front[slot];
        if (n == 0) continue;
        const bool enemyOnFile = enemy.count[slot] > 0;
        const bool isolated = own.count[slot - 1] == 0 && own.count[slot + 1] == 0;
        if (n >= 2) side.score -= DoubledPenalty * n;
        if (isolated) {
            side.score -= IsolatedPenalty * n;
            if (!enemyOnFile) side.score -= IsolatedOpenPenalty * n;
        } else if (own.rear[slot] < own.rear[slot - 1] && own.rear[slot] < own.rear[slot + 1]) {
            side.score -= enemyOnFile ? BackwardPenalty : BackwardOpenPenalty;
        }
        if (!isPassed(enemy, slot, r)) continue;
        side.score += passedBonus(own, slot, r, isolated);
        side.passedFiles = uint8_t(side.passedFiles | 1u << (slot - 1));
        if (pawnEnding && outrunsKing(board, colour, slot - 1, r)) side.unstoppableRank = r;
    }
}

void scorePawns(const Board& board, bool pawnEnding, PawnInfo& info) {
    ColourPawns side[2]{};
    for (int c = 0; c < 2; ++c) placePawns(board, c, side[c]);
    for (int c = 0; c < 2; ++c)
        if (board.codeCount[ownPawn(c)] > 0) scoreFiles(board, c, side[1 - c].files, pawnEnding, side[c]);

    int32_t pawnScore = side[White].score - side[Black].score;
    if (pawnEnding) {
        if (side[White].unstoppableRank > side[Black].unstoppableRank + 1) pawnScore += UnstoppableBonus;
        if (side[Black].unstoppableRank > side[White].unstoppableRank + 1) pawnScore -= UnstoppableBonus;
    }
    info.pawnKey = board.pawnKey;
    info.check = verificationWord(board);
    info.pawnScore = int16_t(pawnScore);
    info.stormWhiteQueenside = int16_t(side[White].stormHere - side[Black].stormMirror);
    info.stormWhiteKingside = int16_t(side[White].stormMirror - side[Black].stormHere);
    info.passedFilesWhite = side[White].passedFiles;
    info.passedFilesBlack = side[Black].passedFiles;
}

}  // namespace

void evaluatePawns(const Board& board, PawnTable& table, PawnInfo& info) {
    // Pawn endings depend on the kings as well, so they bypass the cache; so
    // does a table without entries.
    const bool pawnEnding = isPawnEnding(board);
    if (pawnEnding || table.entryCount == 0) {
        scorePawns(board, pawnEnding, info);
        return;
    }
    PawnInfo& entry = table.entries[hashSlot(table, board.pawnKey)];
    if (entry.pawnKey == board.pawnKey && entry.check == verificationWord(board)) {
        info = entry;
        return;
    }
    scorePawns(board, false, info);
    entry = info;
}
