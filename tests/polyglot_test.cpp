// Polyglot books: the position key against the format's published
// examples, a book written by Debian's polyglot tool read back position by
// position, and the loader's handling of broken files.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "notation/notation.h"
#include "book/book.h"
#include "movegen/movegen.h"
#include "tests/support/book_files.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/stdout_capture.h"

using booktest::Bytes;
using booktest::readFile;
using booktest::ScratchDir;
using booktest::writeFile;

namespace {

struct Entry {
    uint64_t key;
    uint16_t move;
    uint16_t weight;
};

void appendBig(Bytes& out, uint64_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

Bytes encodeEntries(const std::vector<Entry>& entries) {
    Bytes out;
    for (const Entry& entry : entries) {
        appendBig(out, entry.key, 8);
        appendBig(out, entry.move, 2);
        appendBig(out, entry.weight, 2);
        appendBig(out, 0xDEADBEEF, 4);  // learn data, never read
    }
    return out;
}

// A move in the format's encoding from coordinates such as e1h1 or a7a8q.
uint16_t moveCode(const std::string& text) {
    int from = (text[0] - 'a') + 8 * (text[1] - '1');
    int to = (text[2] - 'a') + 8 * (text[3] - '1');
    int promotion = text.size() > 4 ? int(std::string(" nbrq").find(text[4])) : 0;
    return uint16_t(to | from << 6 | promotion << 12);
}

// An independent reading of a book file: every entry decoded to the
// coordinates of the move it names, castling as the king's own two steps.
std::vector<std::pair<uint64_t, std::pair<std::string, uint16_t>>> decodeBookFile(const Bytes& bytes) {
    std::vector<std::pair<uint64_t, std::pair<std::string, uint16_t>>> out;
    for (size_t at = 0; at + 16 <= bytes.size(); at += 16) {
        uint64_t key = 0;
        for (int i = 0; i < 8; ++i) key = key << 8 | bytes[at + i];
        unsigned move = unsigned(bytes[at + 8]) << 8 | bytes[at + 9];
        unsigned weight = unsigned(bytes[at + 10]) << 8 | bytes[at + 11];
        std::string text = {char('a' + (move >> 6 & 7)), char('1' + (move >> 9 & 7)), char('a' + (move & 7)),
                            char('1' + (move >> 3 & 7))};
        if ((move >> 12) != 0) text += " nbrq"[move >> 12 & 7];
        static const std::map<std::string, std::string> Castling = {
            {"e1h1", "e1g1"}, {"e1a1", "e1c1"}, {"e8h8", "e8g8"}, {"e8a8", "e8c8"}};
        auto castling = Castling.find(text);
        if (castling != Castling.end()) text = castling->second;
        out.push_back({key, {text, uint16_t(weight)}});
    }
    return out;
}

struct LoadResult {
    uint32_t count;
    std::string output;
};

// Each test loads into a book of its own.
std::unique_ptr<Book> freshBook() { return std::unique_ptr<Book>(new Book()); }

LoadResult loadBin(Book& book, const ScratchDir& dir, const Bytes& bytes, const std::string& name = "book.bin") {
    std::string path = dir.file(name);
    writeFile(path, bytes);
    Output output{};
    StdoutCapture capture;
    uint32_t count = loadBook(book, path.c_str(), output);
    return LoadResult{count, capture.finish()};
}

MoveList legalMoves(Board& board) {
    MoveList list;
    generateMoves(board, &list, AllPieceTypes, GenAll, true);
    return list;
}

// The book's weight for each legal move, by coordinates; moves it does not
// hold are left out.
std::map<std::string, uint32_t> weightsOf(const Book& book, Board& board) {
    MoveList list = legalMoves(board);
    uint32_t weights[MaxMoves];
    bookWeights(book, board, list, weights);
    std::map<std::string, uint32_t> out;
    for (uint32_t i = 0; i < list.count; ++i)
        if (weights[i] != 0) out[movetest::coordinateText(list.moves[i])] = weights[i];
    return out;
}

uint64_t keyAfter(const char* moves) {
    Board board = movetest::startBoard();
    EXPECT_EQ(playMoveLine(board, moves), 0) << moves;
    return polyglotKey(board);
}

// The move tokens of each game of a plain PGN file (tags, move numbers and
// results around them, nothing else).
std::vector<std::vector<std::string>> gamesOf(const std::string& path) {
    Bytes bytes = readFile(path);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::vector<std::vector<std::string>> games;
    std::string line;
    bool inMoves = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '[') {
            inMoves = false;
            continue;
        }
        if (!inMoves) games.emplace_back();
        inMoves = true;
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            bool number = word.back() == '.';
            bool result = word == "1-0" || word == "0-1" || word == "1/2-1/2" || word == "*";
            if (!number && !result) games.back().push_back(word);
        }
    }
    return games;
}

}  // namespace

// The examples published with the format, the en-passant cases among them:
// after 1.e4 no black pawn can take, so the file does not count; after
// 3.e5 f5 and 3.c4 it does.
TEST(PolyglotKey, MatchesThePublishedExamples) {
    struct Case {
        const char* moves;
        uint64_t key;
    };
    const Case cases[] = {
        {"", 0x463b96181691fc9cULL},
        {"e4", 0x823c9b50fd114196ULL},
        {"e4 d5", 0x0756b94461c50fb0ULL},
        {"e4 d5 e5", 0x662fafb965db29d4ULL},
        {"e4 d5 e5 f5", 0x22a48b5a8e47ff78ULL},
        {"e4 d5 e5 f5 Ke2", 0x652a607ca3f242c1ULL},
        {"e4 d5 e5 f5 Ke2 Kf7", 0x00fdd303c946bdd9ULL},
        {"a4 b5 h4 b4 c4", 0x3c8123ea7b067637ULL},
        {"a4 b5 h4 b4 c4 bxc3 Ra3", 0x5c3f9b829b279560ULL},
    };
    for (const Case& c : cases) EXPECT_EQ(keyAfter(c.moves), c.key) << c.moves;
}

// A FEN may name an en-passant square that no pawn can use; the format
// leaves such a file out, and a pinned pawn still counts.
TEST(PolyglotKey, EnPassantCountsOnlyWithAPawnBeside) {
    struct Case {
        const char* withSquare;
        const char* without;
        bool same;
    };
    const Case cases[] = {
        {"4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1", "4k3/8/8/8/4P3/8/8/4K3 b - - 0 1", true},
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "4k3/8/8/8/3pP3/8/8/4K3 b - - 0 1", false},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", false},
        {"7k/8/8/8/1b1pP3/8/8/K7 b - e3 0 1", "7k/8/8/8/1b1pP3/8/8/K7 b - - 0 1", false},
    };
    for (const Case& c : cases) {
        Board a, b;
        ASSERT_EQ(movetest::loadPosition(a, c.withSquare), 0) << c.withSquare;
        ASSERT_EQ(movetest::loadPosition(b, c.without), 0) << c.without;
        EXPECT_EQ(polyglotKey(a) == polyglotKey(b), c.same) << c.withSquare;
    }
}

// polyglot_games.bin was written by Debian's polyglot 2.0.4 from
// polyglot_games.pgn with "polyglot make-book -pgn polyglot_games.pgn -bin
// polyglot_games.bin -min-game 1". At every position of those games the
// engine must find exactly the moves and weights the tool wrote under that
// position's key, and between them the games must reach every key the book
// holds (castling both ways, promotions, en passant included).
TEST(PolyglotBook, ReadsWhatDebiansToolWrote) {
    std::unique_ptr<Book> book = freshBook();
    Output output{};
    std::string data = std::string(TAVRIK_SOURCE_DIR) + "/tests/data/";
    Bytes bytes = readFile(data + "polyglot_games.bin");
    auto entries = decodeBookFile(bytes);
    ASSERT_FALSE(entries.empty());
    std::set<uint64_t> bookKeys;
    for (const auto& entry : entries) bookKeys.insert(entry.first);

    StdoutCapture capture;
    ASSERT_EQ(loadBook(*book, (data + "polyglot_games.bin").c_str(), output), bookKeys.size());
    EXPECT_EQ(capture.finish(), "");

    auto games = gamesOf(data + "polyglot_games.pgn");
    ASSERT_EQ(games.size(), 9u);
    std::set<uint64_t> reached;
    for (size_t game = 0; game < games.size(); ++game) {
        Board board = movetest::startBoard();
        for (const std::string& san : games[game]) {
            uint64_t key = polyglotKey(board);
            reached.insert(key);
            std::map<std::string, uint32_t> expected;
            for (const auto& entry : entries)
                if (entry.first == key) expected[entry.second.first] += entry.second.second;
            EXPECT_EQ(weightsOf(*book, board), expected) << "game " << game + 1 << " before " << san;
            Move move;
            ASSERT_EQ(parseMove(board, move, san.c_str()), 0) << san;
            makeMove(board, move);
        }
    }
    for (uint64_t key : bookKeys) EXPECT_TRUE(reached.count(key)) << std::hex << key;
}

TEST(PolyglotBook, DecodesCastlingPromotionsAndSkipsWhatIsNotLegal) {
    std::unique_ptr<Book> book = freshBook();
    Output output{};
    ScratchDir dir;
    Board board;
    ASSERT_EQ(movetest::loadPosition(board, "r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq - 0 1"), 0);
    uint64_t key = polyglotKey(board);
    std::vector<Entry> entries = {
        {key, moveCode("e1h1"), 5},
        {key, moveCode("e1a1"), 6},
        {key, moveCode("b7a8n"), 7},
        {key, moveCode("b7b8q"), 8},
        {key, moveCode("b7b8"), 100},                      // a promotion without its piece
        {key, uint16_t(moveCode("b7b8") | 5 << 12), 100},  // no such promotion code
        {key, moveCode("e2e4"), 100},                      // no piece there
        {key, moveCode("a1a8"), 2},
        {key, moveCode("a1a8"), 3},  // one move twice: the weights add
    };
    ASSERT_EQ(loadBin(*book, dir, encodeEntries(entries)).count, 1u);
    std::map<std::string, uint32_t> expected = {{"e1g1", 5}, {"e1c1", 6}, {"b7a8n", 7}, {"b7b8q", 8}, {"a1a8", 5}};
    EXPECT_EQ(weightsOf(*book, board), expected);

    // Without the right, e1h1 names no legal move.
    ASSERT_EQ(movetest::loadPosition(board, "r3k2r/1P6/8/8/8/8/8/R3K2R w Qkq - 0 1"), 0);
    ASSERT_EQ(loadBin(*book, dir, encodeEntries({{polyglotKey(board), moveCode("e1h1"), 5}})).count, 1u);
    EXPECT_TRUE(weightsOf(*book, board).empty());
}

TEST(PolyglotBook, CountsDistinctKeysAndFindsEachAmongMany) {
    std::unique_ptr<Book> book = freshBook();
    Output output{};
    ScratchDir dir;
    std::vector<Entry> entries;
    for (uint64_t key = 1; key <= 3000; ++key)
        for (int move = 0; move < int(key % 3) + 1; ++move) entries.push_back({key * 0x9E3779B97F4A7C15ULL, 0, 1});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    LoadResult result = loadBin(*book, dir, encodeEntries(entries));
    EXPECT_EQ(result.count, 3000u);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(book->polyglot.entryCount, entries.size());
}

TEST(PolyglotBook, BrokenFilesKeepTheEntriesBeforeTheFault) {
    std::unique_ptr<Book> book = freshBook();
    Output output{};
    ScratchDir dir;
    std::vector<Entry> sorted = {{10, 1, 1}, {20, 2, 1}, {20, 3, 1}, {30, 4, 1}};
    Bytes whole = encodeEntries(sorted);
    Bytes cut(whole.begin(), whole.end() - 5);
    Bytes extra = whole;
    extra.push_back(0);
    std::vector<Entry> unsorted = {{10, 1, 1}, {20, 2, 1}, {15, 3, 1}, {30, 4, 1}};
    struct Case {
        const char* what;
        Bytes bytes;
        uint32_t positions;
        uint32_t entries;
        bool corrupt;
    };
    const Case cases[] = {
        {"whole", whole, 3, 4, false},
        {"empty", {}, 0, 0, false},
        {"last entry cut", cut, 2, 3, true},
        {"a byte too many", extra, 3, 4, true},
        {"under one entry", Bytes(whole.begin(), whole.begin() + 15), 0, 0, true},
        {"out of order", encodeEntries(unsorted), 2, 2, true},
        // Key 0 with move a1a1 is a run of zero bytes, not a book entry.
        {"zero filled", Bytes(4096, 0), 0, 0, true},
    };
    for (const Case& c : cases) {
        LoadResult result = loadBin(*book, dir, c.bytes);
        EXPECT_EQ(result.count, c.positions) << c.what;
        EXPECT_EQ(book->polyglot.entryCount, c.entries) << c.what;
        EXPECT_EQ(result.output,
                  c.corrupt ? "# Opening book file (" + dir.file("book.bin") + ") has corrupt data.\n" : "")
            << c.what;
        // The bytes entry point reads the same bytes the same way.
        StdoutCapture capture;
        EXPECT_EQ(loadPolyglotBytes(*book, "mem", c.bytes.data(), c.bytes.size(), output), c.positions) << c.what;
        EXPECT_EQ(book->polyglot.entryCount, c.entries) << c.what;
        EXPECT_EQ(capture.finish(), c.corrupt ? "# Opening book file (mem) has corrupt data.\n" : "") << c.what;
    }
}

// A sparse file costs no disk and claims any size: a gigabyte of holes is
// refused at its first entry, with nothing reserved for the rest.
TEST(PolyglotBook, ASparseFileLoadsNothing) {
    std::unique_ptr<Book> book = freshBook();
    ScratchDir dir;
    std::string path = dir.file("sparse.bin");
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(ftruncate(fileno(file), off_t(1) << 30), 0);
    fclose(file);
    Output output{};
    StdoutCapture capture;
    EXPECT_EQ(loadBook(*book, path.c_str(), output), 0u);
    EXPECT_EQ(capture.finish(), "# Opening book file (" + path + ") has corrupt data.\n");
    EXPECT_EQ(book->polyglot.entryCount, 0u);
}

TEST(PolyglotBook, OnlyBinNamesAreReadAsPolyglot) {
    std::unique_ptr<Book> book = freshBook();
    Output output{};
    ScratchDir dir;
    Bytes bytes = encodeEntries({{polyglotKey(movetest::startBoard()), moveCode("e2e4"), 1}});
    EXPECT_EQ(loadBin(*book, dir, bytes, "book.BIN").count, 1u);
    EXPECT_EQ(loadBin(*book, dir, bytes, "book.bin").count, 1u);
    // Any other name is a TBK file, and these bytes are not one.
    LoadResult other = loadBin(*book, dir, bytes, "book.bin.tbk");
    EXPECT_EQ(other.count, 0u);
    EXPECT_EQ(other.output, "# Opening book file (" + dir.file("book.bin.tbk") + ") has a corrupt header.\n");
    EXPECT_EQ(book->polyglot.entryCount, 0u);
    EXPECT_FALSE(isPolyglotName("bin"));
    EXPECT_FALSE(isPolyglotName("books.bin/tavrik.tbk"));
    EXPECT_TRUE(isPolyglotName("dir.x/performance.bin"));
    EXPECT_EQ(loadBook(*book, dir.file("absent.bin").c_str(), output), 0u);
}

// The same rules as a TBK book: the first thirty moves only, a weighted
// random choice, moves the position does not allow never chosen.
TEST(PolyglotBook, ProbeChoosesByWeightInTheFirstThirtyMoves) {
    std::unique_ptr<Book> book = freshBook();
    Output output{};
    ScratchDir dir;
    enginetest::EnginePtr engine = enginetest::makeEngine();
    uint64_t start = polyglotKey(engine->gameBoard);
    ASSERT_EQ(
        loadBin(*book, dir,
                encodeEntries(
                    {{start, moveCode("d2d4"), 3}, {start, moveCode("e2e4"), 1}, {start, moveCode("e2e5"), 60000}}))
            .count,
        1u);
    MoveList list = legalMoves(engine->gameBoard);
    int counts[2] = {0, 0};
    seedBookRandom(*book, 5);
    for (int i = 0; i < 4000; ++i) {
        int chosen = probeBook(*book, engine->gameBoard, list);
        ASSERT_GE(chosen, 0);
        std::string text = movetest::coordinateText(list.moves[chosen]);
        ASSERT_TRUE(text == "d2d4" || text == "e2e4") << text;
        ++counts[text == "e2e4"];
    }
    EXPECT_NEAR(counts[0], 3000, 150);
    EXPECT_NEAR(counts[1], 1000, 150);

    const char* late[] = {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 30", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 31"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(enginetest::setPosition(*engine, late[i]));
        ASSERT_EQ(loadBin(*book, dir, encodeEntries({{polyglotKey(engine->gameBoard), moveCode("e2e4"), 1}})).count,
                  1u);
        MoveList moves = legalMoves(engine->gameBoard);
        int chosen = probeBook(*book, engine->gameBoard, moves);
        EXPECT_EQ(chosen >= 0, i == 0) << late[i];
    }
}
