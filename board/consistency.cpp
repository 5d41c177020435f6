// Consistency check: every incremental table, both keys and the occupancy
// recomputed from `squares` alone, so that any bookkeeping slip in setup or
// make/unmake shows at the node where it happens.

#include <cstring>

#include "board/board.h"

namespace {

// The tables as recomputed from the squares.
struct Recount {
    uint32_t pieceCount[2];
    uint8_t codeCount[16];
    uint8_t rankCount[16][8];
    uint8_t fileCount[16][8];
    uint8_t diagCount[16][16];
    uint8_t antiDiagCount[16][16];
    uint8_t colourCount[16][2];
    uint32_t key;
    uint32_t pawnKey;
    Bitboard occupied;
    Bitboard pieceBits[16];
    Bitboard colourBits[2];
};

bool isPieceCode(int code) { return code != Empty && code >= 1 && code <= 14 && code != 8; }

bool recount(const Board& board, Recount& r) {
    std::memset(&r, 0, sizeof r);
    for (int s = 0; s < 64; ++s) {
        int code = board.squares[s];
        if (code == Empty) continue;
        if (!isPieceCode(code)) return false;
        int rank = rankOf(s), file = fileOf(s);
        r.occupied |= squareBit(s);
        r.pieceBits[code] |= squareBit(s);
        r.colourBits[pieceColour(code)] |= squareBit(s);
        ++r.pieceCount[pieceColour(code)];
        ++r.codeCount[code];
        ++r.rankCount[code][rank];
        ++r.fileCount[code][file];
        ++r.diagCount[code][rank + file];
        ++r.antiDiagCount[code][rank - file + 7];
        ++r.colourCount[code][squareColour(s)];
        r.key ^= HashKeys[code][s];
        if (pieceType(code) == Pawn) r.pawnKey ^= HashKeys[code][s];
    }
    return true;
}

// Only the twelve real codes are kept; the rows of 0, 7, 8 and 15 are unused.
bool countsAgree(const Board& board, const Recount& r) {
    for (int code = 1; code <= 14; ++code) {
        if (!isPieceCode(code)) continue;
        if (board.codeCount[code] != r.codeCount[code]) return false;
        if (std::memcmp(board.rankCount[code], r.rankCount[code], 8) != 0) return false;
        if (std::memcmp(board.fileCount[code], r.fileCount[code], 8) != 0) return false;
        if (std::memcmp(board.diagCount[code], r.diagCount[code], 15) != 0) return false;
        if (std::memcmp(board.antiDiagCount[code], r.antiDiagCount[code], 15) != 0) return false;
        if (std::memcmp(board.colourCount[code], r.colourCount[code], 2) != 0) return false;
    }
    return true;
}

bool pieceListAgrees(const Board& board, int colour) {
    uint32_t count = board.pieceCount[colour];
    if (count > 16) return false;
    for (uint32_t i = 0; i < count; ++i) {
        int s = board.pieceList[colour][i];
        if (s >= 64) return false;
        int code = board.squares[s];
        if (code == Empty || pieceColour(code) != colour || board.listIndex[s] != i) return false;
    }
    // A king, when the side has one, always heads its list.
    if (board.codeCount[makePiece(colour, King)] != 0 &&
        board.squares[board.pieceList[colour][0]] != makePiece(colour, King))
        return false;
    return true;
}

}  // namespace

bool boardIsConsistent(const Board& board) {
    if (board.squares[65] != 0) return false;
    Recount r;
    if (!recount(board, r)) return false;
    if (board.pieceCount[White] != r.pieceCount[White] || board.pieceCount[Black] != r.pieceCount[Black]) return false;
    if (!countsAgree(board, r)) return false;
    // With the counts equal, distinct list slots cover every piece exactly once.
    if (!pieceListAgrees(board, White) || !pieceListAgrees(board, Black)) return false;
    if (std::memcmp(board.pieceBits, r.pieceBits, sizeof r.pieceBits) != 0) return false;
    if (board.colourBits[White] != r.colourBits[White] || board.colourBits[Black] != r.colourBits[Black]) return false;
    return board.key == r.key && board.pawnKey == r.pawnKey && board.occupied == r.occupied;
}
