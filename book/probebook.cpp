// Choosing a book move: every legal move is tried on the game board and the
// position it reaches looked up; the choice among the hits is random, in
// proportion to how often each position was reached.
#include <cstdlib>

#include "board/board.h"
#include "book/book.h"
#include "book/book_private.h"

namespace {

// A TBK book holds positions: each move is tried and the position it
// reaches looked up.
uint32_t weightAfter(const Book& book, Board& board, Move move) {
    makeMove(board, move);
    uint32_t bookKey = bookKeyOf(board);
    uint32_t checkKey = checkKeyOf(board);
    unmakeMove(board, move);
    return lookupBook(book, bookKey, checkKey);
}

uint32_t tbkWeights(const Book& book, Board& board, const MoveList& moves, int count, uint32_t* weights) {
    uint32_t total = 0;
    for (int i = 0; i < count; ++i) {
        weights[i] = weightAfter(book, board, moves.moves[i]);
        total += weights[i];
    }
    return total;
}

}  // namespace

int chooseWeighted(const uint32_t* weights, int count, uint32_t r) {
    uint32_t total = 0;
    for (int i = 0; i < count; ++i) total += weights[i];
    if (total == 0) return -1;
    r %= total;
    uint32_t cumulative = 0;
    for (int i = 0; i < count; ++i) {
        cumulative += weights[i];
        if (r < cumulative) return i;
    }
    return -1;  // not reached: the last cumulative weight is the total
}

void seedBookRandom(Book& book, unsigned seed) {
    BookRandom& random = book.random;
    random.data = random_data{};
    initstate_r(seed, random.state, sizeof random.state, &random.data);
    random.seeded = true;
}

// A book never loaded has never been seeded: it starts where random() does.
uint32_t bookRandom(Book& book) {
    if (!book.random.seeded) seedBookRandom(book, 1);
    int32_t draws[3];
    for (int32_t& draw : draws) random_r(&book.random.data, &draw);
    uint32_t a = static_cast<uint32_t>(draws[0]);
    uint32_t b = static_cast<uint32_t>(draws[1]);
    uint32_t c = static_cast<uint32_t>(draws[2]);
    return a ^ (b << 16) ^ (c >> 16);
}

uint32_t bookWeights(const Book& book, Board& board, const MoveList& moves, uint32_t* weights) {
    int count = moves.count < MaxMoves ? static_cast<int>(moves.count) : MaxMoves;
    if (book.polyglot.positionCount > 0) return polyglotWeights(book.polyglot, board, moves, count, weights);
    return tbkWeights(book, board, moves, count, weights);
}

int probeBook(Book& book, Board& board, MoveList& moves) {
    if (book.tbk.positionCount == 0 && book.polyglot.positionCount == 0) return -1;
    if (moveNumber(board) > LastBookMove) return -1;
    if (moves.count == 0) return -1;
    // A MoveList never holds more than MaxMoves, so one fixed array serves.
    uint32_t weights[MaxMoves];
    if (bookWeights(book, board, moves, weights) == 0) return -1;
    int count = moves.count < MaxMoves ? static_cast<int>(moves.count) : MaxMoves;
    return chooseWeighted(weights, count, bookRandom(book));
}
