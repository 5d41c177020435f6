// Looking a position up in a Polyglot book: every entry under the
// position's key names a move, which counts only when it is one of the
// legal moves the caller listed; anything else (a stale or broken entry)
// is passed over.
#include <algorithm>

#include "board/board.h"
#include "book/book.h"
#include "book/book_private.h"

namespace {

constexpr int FormatPromotion[8] = {Empty, Knight, Bishop, Rook, Queen, -1, -1, -1};

struct BookMove {
    int from;
    int to;
    int promotion;  // a piece type, Empty for none, -1 for a code no move has
};

// The format writes castling as the king taking its own rook.
int castlingTarget(const Board& board, int from, int to) {
    int mover = board.sideToMove;
    int home = mover == White ? makeSquare(4, 0) : makeSquare(4, 7);
    if (from != home || board.squares[from] != makePiece(mover, King)) return to;
    if (board.squares[to] != makePiece(mover, Rook)) return to;
    if (to == home + 3) return home + 2;
    if (to == home - 4) return home - 2;
    return to;
}

BookMove decodeMove(const Board& board, uint16_t code) {
    int to = code & 63;
    int from = (code >> 6) & 63;
    return BookMove{from, castlingTarget(board, from, to), FormatPromotion[(code >> 12) & 7]};
}

int indexOfMove(const MoveList& moves, int count, const BookMove& wanted) {
    for (int i = 0; i < count; ++i) {
        const Move& move = moves.moves[i];
        if (move.from == wanted.from && move.to == wanted.to && move.promotion == wanted.promotion) return i;
    }
    return -1;
}

}  // namespace

uint32_t polyglotWeights(const PolyglotBook& book, Board& board, const MoveList& moves, int count, uint32_t* weights) {
    for (int i = 0; i < count; ++i) weights[i] = 0;
    uint64_t key = polyglotKey(board);
    const PolyglotEntry* begin = book.entries;
    const PolyglotEntry* end = begin + book.entryCount;
    const PolyglotEntry* entry =
        std::lower_bound(begin, end, key, [](const PolyglotEntry& e, uint64_t k) { return e.key < k; });
    uint32_t total = 0;
    for (; entry != end && entry->key == key; ++entry) {
        int index = indexOfMove(moves, count, decodeMove(board, entry->move));
        if (index < 0) continue;
        weights[index] += entry->weight;
        total += entry->weight;
    }
    return total;
}
