// The Polyglot .bin book loader, on any bytes as a book file, and the
// probe that matches its entries against the legal moves. A book that
// loads must hold no more entries than whole 16-byte records in its bytes,
// each the record at that place, in key order, with as many positions as
// distinct keys. Probing positions of real games (those the seed books were
// built from) must give each legal move no more than the book's entries
// under the key hold, leave the Board alone, and choose a move with weight
// exactly when there is any.
#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "notation/notation.h"
#include "book/book.h"
#include "fuzz/support.h"
#include "movegen/movegen.h"

namespace {

// Move texts of the games the seed books were built from, ply by ply.
constexpr const char* Games[] = {
    "e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7 Re1 b5 Bb3 d6 c3 O-O h3 Nb8 d4 Nbd7",
    "e4 e5 Nf3 Nc6 Bc4 Bc5 c3 Nf6 d4 exd4 cxd4 Bb4+ Bd2 Bxd2+ Nbxd2 d5 exd5 Nxd5 Qb3 Nce7 O-O O-O",
    "e4 e6 d4 d5 e5 f5 exf6 Nxf6 Nf3 c5 Bd3 Nc6 c3 Qb6 O-O Bd6 dxc5 Bxc5 b4 Bd6 Re1 Bd7 Nbd2 O-O-O",
    "e4 d5 exd5 c6 dxc6 Nf6 cxb7 Bd7 bxa8=N e5 d4 Bb4+ c3 O-O",
    "e4 f5 exf5 g6 fxg6 Nf6 gxh7 Rg8 hxg8=Q Nxg8",
    "e4 f5 exf5 g6 fxg6 Nf6 gxh7 Rg8 hxg8=R e6",
    "a4 b5 h4 b4 c4 bxc3 Ra3 e5 d4 e4 f4 exf3 Nxf3",
    "d4 d5 Nc3 Nf6 Bf4 e6 Qd2 Be7 O-O-O O-O",
};

uint64_t bigEndian(const uint8_t* bytes, int size) {
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | bytes[i];
    return value;
}

void checkEntries(const PolyglotBook& book, const uint8_t* data, size_t size) {
    fuzz::check(book.entryCount <= size / 16, "more entries were loaded than the bytes hold");
    uint32_t distinct = 0;
    for (uint32_t i = 0; i < book.entryCount; ++i) {
        const uint8_t* record = data + 16 * size_t(i);
        const PolyglotEntry& entry = book.entries[i];
        fuzz::check(entry.key == bigEndian(record, 8) && entry.move == bigEndian(record + 8, 2) &&
                        entry.weight == bigEndian(record + 10, 2),
                    "an entry differs from the record in the file");
        fuzz::check(i == 0 || book.entries[i - 1].key <= entry.key, "the entries are not in key order");
        if (i == 0 || book.entries[i - 1].key != entry.key) ++distinct;
    }
    fuzz::check(book.positionCount == distinct, "the position count is not the number of distinct keys");
}

uint64_t weightUnder(const PolyglotBook& book, uint64_t key) {
    uint64_t total = 0;
    for (uint32_t i = 0; i < book.entryCount; ++i)
        if (book.entries[i].key == key) total += book.entries[i].weight;
    return total;
}

void checkProbe(Book& book, Board& board) {
    MoveList moves;
    generateMoves(board, &moves, AllPieceTypes, GenAll, true);
    Board before;
    initBoard(before);
    copyPosition(before, board);
    uint32_t weights[MaxMoves];
    uint32_t total = bookWeights(book, board, moves, weights);
    uint64_t sum = 0;
    for (uint32_t i = 0; i < moves.count; ++i) sum += weights[i];
    // The position is written out only for a report: it costs more than
    // the probe.
    auto require = [&](bool holds, const char* what) {
        if (!holds) fuzz::fail(what, fuzz::fenOf(before));
    };
    require(sum == total, "the move weights do not add up to the total");
    require(total <= weightUnder(book.polyglot, polyglotKey(board)), "the moves weigh more than the book's entries");
    int chosen = probeBook(book, board, moves);
    require(fuzz::samePosition(before, board), "probing the book changed the Board");
    if (total == 0)
        require(chosen == -1, "a move was chosen where the book has none");
    else
        require(chosen >= 0 && uint32_t(chosen) < moves.count && weights[chosen] > 0, "no move with weight was chosen");
}

// Every position of the games, found once: replaying them for each input
// would cost more than the probes.
struct Position {
    Board board;
    uint64_t key;
};

void keep(std::vector<std::unique_ptr<Position>>& positions, const Board& board) {
    positions.emplace_back(new Position{});
    initBoard(positions.back()->board);
    copyPosition(positions.back()->board, board);
    positions.back()->key = polyglotKey(board);
}

const std::vector<std::unique_ptr<Position>>& gamePositions() {
    static std::vector<std::unique_ptr<Position>> positions;
    if (!positions.empty()) return positions;
    for (const char* game : Games) {
        Board board;
        initBoard(board);
        setStartPosition(board);
        keep(positions, board);
        std::istringstream moves(game);
        for (std::string san; moves >> san;) {
            Move move;
            if (parseMove(board, move, san.c_str()) != 0) fuzz::fail("a game move does not read", san);
            makeMove(board, move);
            keep(positions, board);
        }
    }
    return positions;
}

bool holdsKey(const PolyglotBook& book, uint64_t key) {
    const PolyglotEntry* begin = book.entries;
    const PolyglotEntry* end = begin + book.entryCount;
    return std::binary_search(begin, end, PolyglotEntry{key, 0, 0},
                              [](const PolyglotEntry& a, const PolyglotEntry& b) { return a.key < b.key; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpProcess();
    static const std::string path = fuzz::scratchFile("book.bin");
    fuzz::writeFile(path, data, size);
    std::unique_ptr<Book> book(new Book());
    Output output{};
    uint32_t count = loadBook(*book, path.c_str(), output);
    fuzz::check(count == book->polyglot.positionCount, "loadBook's result is not the position count");
    checkEntries(book->polyglot, data, size);
    // The start position is probed whatever the book holds; the others
    // only where the book has an entry for them.
    bool first = true;
    for (const std::unique_ptr<Position>& position : gamePositions()) {
        if (first || holdsKey(book->polyglot, position->key)) checkProbe(*book, position->board);
        first = false;
    }
    return 0;
}
