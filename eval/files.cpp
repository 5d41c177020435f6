// Rooks on files: doubled rooks, rooks behind passed pawns, and rooks on
// half-open and open files, the more so when the file leads to the king.
#include "eval/terms.h"

namespace {

constexpr int32_t DoubledRooksBonus = 20;
constexpr int32_t PassedPawnFileBonus = 25;
constexpr int32_t HalfOpenFileBonus = 8;
constexpr int32_t OpenFileBonus = 20;
constexpr int32_t KingFileBonus = 12;

int32_t fileTerms(const Board& board, int colour, int file, uint8_t passedFiles) {
    const int enemy = 1 - colour;
    int32_t bonus = board.fileCount[makePiece(colour, Rook)][file] >= 2 ? DoubledRooksBonus : 0;
    if (passedFiles & (1u << file)) return bonus + PassedPawnFileBonus;
    if (board.fileCount[ownPawn(colour)][file] > 0) return bonus;
    bonus += board.fileCount[ownPawn(enemy)][file] > 0 ? HalfOpenFileBonus : OpenFileBonus;
    // The king's own file, or the one beside it toward the a-file.
    int kingFile = fileOf(board.pieceList[enemy][0]);
    if (file == kingFile || file == kingFile - 1) bonus += KingFileBonus;
    return bonus;
}

}  // namespace

void addRookFileTerms(const Board& board, const PawnInfo& pawns, EvalSums& sums) {
    const uint8_t passedFiles = uint8_t(pawns.passedFilesWhite | pawns.passedFilesBlack);
    for (int c = 0; c < 2; ++c) {
        // Each file holding a rook once, found from the rooks themselves.
        unsigned files = 0;
        for (Bitboard rooks = board.pieceBits[makePiece(c, Rook)]; rooks != 0;)
            files |= 1u << fileOf(takeLowest(rooks));
        for (; files != 0; files &= files - 1) sums.base[c] += fileTerms(board, c, __builtin_ctz(files), passedFiles);
    }
}
