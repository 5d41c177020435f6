// Rooks on files: doubled rooks, rooks behind passed pawns, and rooks on
// half-open and open files, the more so when the file leads to the king.
#include "eval/terms.h"

namespace {

constexpr int32_t DoubledRooksBonus = 20;
constexpr int32_t PassedPawnFileBonus = 25;
constexpr int32_t HalfOpenFileBonus = 8;
constexpr int32_t OpenFileBonus = 20;
constexpr int32_t KingFileBonus = 12;

// Every term is a set of files, one bit per file; each file holding a rook
// counts once.
int32_t fileTerms(const Board& board, int colour, unsigned passedFiles) {
    unsigned files = 0, doubled = 0;
    for (Bitboard rooks = board.pieceBits[makePiece(colour, Rook)]; rooks != 0;) {
        const unsigned file = 1u << fileOf(takeLowest(rooks));
        doubled |= files & file;
        files |= file;
    }
    const int enemy = 1 - colour;
    const unsigned passed = files & passedFiles;
    const unsigned open = files & ~passedFiles & ~filesOf(board.pieceBits[ownPawn(colour)]);
    const unsigned halfOpen = open & filesOf(board.pieceBits[ownPawn(enemy)]);
    // The king's own file, or the one beside it toward the a-file.
    const unsigned kingFiles = (3u << fileOf(board.pieceList[enemy][0])) >> 1;
    return DoubledRooksBonus * BitsInByte[doubled] + PassedPawnFileBonus * BitsInByte[passed] +
           HalfOpenFileBonus * BitsInByte[halfOpen] + OpenFileBonus * BitsInByte[open & ~halfOpen] +
           KingFileBonus * BitsInByte[open & kingFiles];
}

}  // namespace

void addRookFileTerms(const Board& board, const PawnInfo& pawns, EvalSums& sums) {
    const unsigned passedFiles = unsigned(pawns.passedFilesWhite | pawns.passedFilesBlack);
    for (int c = 0; c < 2; ++c)
        if (board.pieceBits[makePiece(c, Rook)] != 0) sums.base[c] += fileTerms(board, c, passedFiles);
}
