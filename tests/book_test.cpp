// The opening book: keys of a position, loading TBK files (good, bad and
// random ones), the lookup, the weighted choice and probeBook's limits.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "book/book.h"
#include "movegen/movegen.h"
#include "tests/support/book_files.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/stdout_capture.h"

using booktest::Bytes;
using booktest::encodeBook;
using booktest::Record;
using booktest::recordOf;
using booktest::ScratchDir;
using booktest::writeFile;

namespace {

// Loads the bytes as a book file and returns the count and what was printed.
struct LoadResult {
    uint32_t count;
    std::string output;
};

// Each test loads into a book of its own.
std::unique_ptr<Book> freshBook() { return std::unique_ptr<Book>(new Book()); }

// Writes the bytes under one fixed name, so a later call in the same directory replaces the
// earlier file. The capture starts after the writing, so the output is what loadBook printed. The
// path must stay the one in corruptData and corruptHeader, whose messages are compared word for
// word.
LoadResult loadBytes(Book& book, const ScratchDir& dir, const Bytes& bytes) {
    std::string path = dir.file("book.tbk");
    writeFile(path, bytes);
    Output output{};
    StdoutCapture capture;
    uint32_t count = loadBook(book, path.c_str(), output);
    return LoadResult{count, capture.finish()};
}

std::string corruptData(const ScratchDir& dir) {
    return "# Opening book file (" + dir.file("book.tbk") + ") has corrupt data.\n";
}

std::string corruptHeader(const ScratchDir& dir) {
    return "# Opening book file (" + dir.file("book.tbk") + ") has a corrupt header.\n";
}

// Written as deltas, the check keys take varints of one, two and three bytes, and the weights take
// one, one and three. With the four-byte bookKey the records are 6, 7 and 10 bytes long, so the
// file has 8 + 23 = 31 bytes.
const std::vector<Record> ThreeRecords = {
    {0x11111111, 5, 7},
    {0x22222222, 300, 1},
    {0x33330001, 70000, 1000000},
};

}  // namespace

TEST(BookKeys, BlackToMoveComplementsTheKeyButNotThePawnKey) {
    Board board;
    initBoard(board);
    setStartPosition(board);
    // With White to move the book key is the board's key as it stands; after 1.e4 it is Black's
    // turn and the bits are inverted, which gives the two sides separate book keys for one board
    // key.
    EXPECT_EQ(bookKeyOf(board), board.key);
    EXPECT_EQ(checkKeyOf(board), board.pawnKey);
    ASSERT_EQ(playMoveLine(board, "1.e4"), 0);
    EXPECT_EQ(bookKeyOf(board), ~board.key);
    EXPECT_EQ(checkKeyOf(board), board.pawnKey);
}

TEST(LoadBook, MissingFileLoadsNothingAndSaysWhy) {
    std::unique_ptr<Book> book = freshBook();
    ScratchDir dir;
    Output output{};
    for (const char* name : {"absent.tbk", "absent.bin"}) {
        StdoutCapture capture;
        std::string path = dir.file(name);
        EXPECT_EQ(loadBook(*book, path.c_str(), output), 0u);
        EXPECT_EQ(capture.finish(),
                  "# Opening book file (" + path + ") cannot be opened: No such file or directory.\n");
        EXPECT_EQ(book->tbk.positionCount + book->polyglot.positionCount, 0u);
    }
    // An empty name is the setting for no book: nothing to say.
    StdoutCapture capture;
    EXPECT_EQ(loadBook(*book, "", output), 0u);
    EXPECT_EQ(capture.finish(), "");
}

// What is not a regular file would block the open (a FIFO with no writer)
// or never end (a device): refused at once, by either reader.
TEST(LoadBook, RefusesWhatIsNotARegularFile) {
    std::unique_ptr<Book> book = freshBook();
    ScratchDir dir;
    ASSERT_EQ(mkfifo(dir.file("fifo.tbk").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(dir.file("fifo.bin").c_str(), 0600), 0);
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("folder.tbk")));
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.tbk"));
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.bin"));
    for (const char* name : {"fifo.tbk", "fifo.bin", "folder.tbk", "zero.tbk", "zero.bin"}) {
        Output output{};
        StdoutCapture capture;
        std::string path = dir.file(name);
        EXPECT_EQ(loadBook(*book, path.c_str(), output), 0u) << name;
        EXPECT_EQ(capture.finish(), "# Opening book file (" + path + ") is not a regular file.\n") << name;
    }
}

// Zero bytes read as records of weight 0, which no book holds: a header
// that claims every record there is, over a run of zeros, loads nothing
// and reserves nothing for the claim; the good records before a run stay.
TEST(LoadBook, ZeroFilledRecordsAreCorruptData) {
    std::unique_ptr<Book> book = freshBook();
    ScratchDir dir;
    // Four magic bytes, then the record count with its high byte first: here 0xFFFFFFFF, the
    // greatest a header can claim, followed by a mebibyte of zeros.
    Bytes zeros = {'T', 'B', 'K', 0, 0xFF, 0xFF, 0xFF, 0xFF};
    zeros.resize(zeros.size() + (1 << 20), 0);
    LoadResult result = loadBytes(*book, dir, zeros);
    EXPECT_EQ(result.count, 0u);
    EXPECT_EQ(result.output, corruptData(dir));

    Bytes good = encodeBook(ThreeRecords, 0xFFFFFFFF);
    good.resize(good.size() + 6000, 0);
    result = loadBytes(*book, dir, good);
    EXPECT_EQ(result.count, 3u);
    EXPECT_EQ(result.output, corruptData(dir));
    EXPECT_EQ(lookupBook(*book, ThreeRecords[2].bookKey, ThreeRecords[2].checkKey), ThreeRecords[2].weight);
}

TEST(LoadBook, CompleteFileLoadsEveryRecordWithItsKeys) {
    std::unique_ptr<Book> book = freshBook();
    ScratchDir dir;
    LoadResult result = loadBytes(*book, dir, encodeBook(ThreeRecords));
    EXPECT_EQ(result.count, 3u);
    EXPECT_EQ(result.output, "");
    for (const Record& record : ThreeRecords)
        EXPECT_EQ(lookupBook(*book, record.bookKey, record.checkKey), record.weight);
    // Both keys must match: the right bookKey with another checkKey is a miss.
    EXPECT_EQ(lookupBook(*book, 0x11111111, 6), 0u);
    // This key differs from the first record's in the upper half only and comes with the same
    // check key, so equal low 16 bits must not be enough for a match.
    EXPECT_EQ(lookupBook(*book, 0x11121111, 5), 0u);
}

TEST(LoadBook, DeltaOf300IsTheTwoBytesAC02) {
    std::unique_ptr<Book> book = freshBook();
    ScratchDir dir;
    // The count is 1. A varint byte carries seven bits, lowest group first, and its top bit says
    // that another byte follows: 0xAC gives 44, 0x02 gives 2 * 128 = 256, together 300. Then come
    // the bookKey, high byte first, and the weight 1.
    Bytes bytes = {'T', 'B', 'K', 0, 0, 0, 0, 1, 0xAC, 0x02, 0xDE, 0xAD, 0xBE, 0xEF, 0x01};
    LoadResult result = loadBytes(*book, dir, bytes);
    EXPECT_EQ(result.count, 1u);
    EXPECT_EQ(lookupBook(*book, 0xDEADBEEF, 300), 1u);
}

TEST(LoadBook, FiveByteVarintsCarryFullWidthValues) {
    std::unique_ptr<Book> book = freshBook();
    ScratchDir dir;
    // Thirty-two set bits need five groups of seven, the fifth byte carrying the last four bits.
    // The loader must neither refuse that byte nor lose its bits.
    std::vector<Record> records = {{0xFFFF0000, 0xFFFFFFFF, 0xFFFFFFFF}};
    LoadResult result = loadBytes(*book, dir, encodeBook(records));
    EXPECT_EQ(result.count, 1u);
    EXPECT_EQ(lookupBook(*book, 0xFFFF0000, 0xFFFFFFFF), 0xFFFFFFFFu);
}

TEST(LoadBook, EqualKeysFindTheGreatestWeight) {
    std::unique_ptr<Book> book = freshBook();
    ScratchDir dir;
    // Both records count as loaded, though their keys are equal. The smaller weight comes first in
    // the file, so returning the first in file order would give 5 instead of 9.
    std::vector<Record> records = {{0x0000ABCD, 42, 5}, {0x0000ABCD, 42, 9}};
    ASSERT_EQ(loadBytes(*book, dir, encodeBook(records)).count, 2u);
    EXPECT_EQ(lookupBook(*book, 0x0000ABCD, 42), 9u);
}

TEST(LoadBook, KeysSharingABucketAreToldApart) {
    std::unique_ptr<Book> book = freshBook();
    ScratchDir dir;
    // The three keys share their low 16 bits, and the last two share the check key as well, so
    // those two are told apart by the upper half of bookKey alone.
    std::vector<Record> records = {{0x0001BEEF, 1, 11}, {0x0002BEEF, 2, 22}, {0x0003BEEF, 2, 33}};
    ASSERT_EQ(loadBytes(*book, dir, encodeBook(records)).count, 3u);
    EXPECT_EQ(lookupBook(*book, 0x0001BEEF, 1), 11u);
    EXPECT_EQ(lookupBook(*book, 0x0002BEEF, 2), 22u);
    EXPECT_EQ(lookupBook(*book, 0x0003BEEF, 2), 33u);
    EXPECT_EQ(lookupBook(*book, 0x0004BEEF, 2), 0u);
}

TEST(LoadBook, EmptyBookHasNoMessage) {
    std::unique_ptr<Book> book = freshBook();
    ScratchDir dir;
    LoadResult result = loadBytes(*book, dir, {'T', 'B', 'K', 0, 0, 0, 0, 0});
    EXPECT_EQ(result.count, 0u);
    EXPECT_EQ(result.output, "");
}

TEST(LoadBook, WrongMagicIsACorruptHeader) {
    std::unique_ptr<Book> book = freshBook();
    ScratchDir dir;
    // A wrong fourth byte, a wrong letter case, a file shorter than the magic and an empty file:
    // the magic fails in each, hence the message about the header and not the one about data.
    const Bytes cases[] = {
        {'T', 'B', 'K', 1, 0, 0, 0, 0},
        {'t', 'B', 'K', 0, 0, 0, 0, 0},
        {'T', 'B', 'K'},
        {},
    };
    for (const Bytes& bytes : cases) {
        LoadResult result = loadBytes(*book, dir, bytes);
        EXPECT_EQ(result.count, 0u);
        EXPECT_EQ(result.output, corruptHeader(dir)) << bytes.size() << " bytes";
    }
}

TEST(LoadBook, ShortFilesKeepTheCompleteRecords) {
    std::unique_ptr<Book> book = freshBook();
    ScratchDir dir;
    Bytes full = encodeBook(ThreeRecords);
    struct Case {
        const char* what;
        Bytes bytes;
        uint32_t kept;
    };
    Bytes declaresFour = encodeBook(ThreeRecords, 4);
    Bytes cutInThird = full;
    cutInThird.resize(full.size() - 1);
    // Six bytes hold the magic and half of the count. As the magic is right, the file is reported
    // as corrupt data, not as a corrupt header.
    Bytes countCut(full.begin(), full.begin() + 6);
    const Case cases[] = {
        {"declares 4, holds 3", declaresFour, 3},
        {"third record cut", cutInThird, 2},
        {"count cut", countCut, 0},
        {"declares huge, holds 3", encodeBook(ThreeRecords, 0xFFFFFFFF), 3},
        {"declares 1000, holds nothing", encodeBook({}, 1000), 0},
    };
    for (const Case& c : cases) {
        LoadResult result = loadBytes(*book, dir, c.bytes);
        EXPECT_EQ(result.count, c.kept) << c.what;
        EXPECT_EQ(result.output, corruptData(dir)) << c.what;
        for (uint32_t i = 0; i < c.kept; ++i)
            EXPECT_EQ(lookupBook(*book, ThreeRecords[i].bookKey, ThreeRecords[i].checkKey), ThreeRecords[i].weight)
                << c.what;
    }
}

TEST(LoadBook, AVarintLongerThanFiveBytesIsCorruptData) {
    std::unique_ptr<Book> book = freshBook();
    ScratchDir dir;
    Bytes bytes = encodeBook({ThreeRecords[0]}, 2);
    // A second record whose delta never ends within five bytes.
    Bytes endless = {0x81, 0x80, 0x80, 0x80, 0x80, 0x00, 1, 2, 3, 4, 1};
    // The sixth byte would end the number, and a whole key and weight follow it, so the length
    // limit is what makes this record bad. The first record stays loaded.
    bytes.insert(bytes.end(), endless.begin(), endless.end());
    LoadResult result = loadBytes(*book, dir, bytes);
    EXPECT_EQ(result.count, 1u);
    EXPECT_EQ(result.output, corruptData(dir));
}

TEST(LoadBook, ReloadingReplacesTheOldBook) {
    std::unique_ptr<Book> book = freshBook();
    ScratchDir dir;
    ASSERT_EQ(loadBytes(*book, dir, encodeBook(ThreeRecords)).count, 3u);
    std::vector<Record> other = {{0x12345678, 9, 4}};
    ASSERT_EQ(loadBytes(*book, dir, encodeBook(other)).count, 1u);
    EXPECT_EQ(lookupBook(*book, ThreeRecords[0].bookKey, ThreeRecords[0].checkKey), 0u);
    EXPECT_EQ(lookupBook(*book, 0x12345678, 9), 4u);
}

// Every prefix of a valid file keeps exactly the records it holds whole;
// random bytes after a valid header never crash, hang or over-count.
TEST(LoadBook, TruncatedAndRandomFilesAreSafe) {
    std::unique_ptr<Book> book = freshBook();
    ScratchDir dir;
    Bytes full = encodeBook(ThreeRecords);
    // File lengths at which one, two and three records are complete: 14, 21 and 31. A cut at 20
    // bytes thus keeps one record and a cut at 21 keeps two.
    std::vector<size_t> recordEnds;
    for (size_t i = 1; i <= ThreeRecords.size(); ++i)
        recordEnds.push_back(encodeBook({ThreeRecords.begin(), ThreeRecords.begin() + i}).size());
    for (size_t length = 8; length < full.size(); ++length) {
        Bytes cut(full.begin(), full.begin() + length);
        uint32_t whole = 0;
        while (whole < recordEnds.size() && recordEnds[whole] <= length) ++whole;
        LoadResult result = loadBytes(*book, dir, cut);
        EXPECT_EQ(result.count, whole) << "length " << length;
        EXPECT_EQ(result.output, corruptData(dir)) << "length " << length;
    }

    std::mt19937 rng(20240607);
    for (int round = 0; round < 400; ++round) {
        size_t size = rng() % 120;
        Bytes bytes(size);
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(rng());
        // Random bytes would hardly ever form the magic, so every second round gets it written in,
        // to take the loader past the header check.
        if (round % 2 == 0 && size >= 4) {
            bytes[0] = 'T', bytes[1] = 'B', bytes[2] = 'K', bytes[3] = 0;
        }
        LoadResult result = loadBytes(*book, dir, bytes);
        // The shortest record has a one-byte delta, a four-byte key and a one-byte weight. A file
        // of 119 bytes can thus hold at most (119 - 8) / 6 = 18.
        uint32_t mostPossible = size > 8 ? uint32_t((size - 8) / 6) : 0;
        EXPECT_LE(result.count, mostPossible) << "round " << round;
        EXPECT_EQ(result.count, book->tbk.positionCount);
    }
}

TEST(ChooseWeighted, RModuloTotalPicksTheSmallestCumulativeIndex) {
    const uint32_t oneThree[] = {1, 3};
    const uint32_t withZeros[] = {0, 5, 0, 2, 0};
    struct Case {
        const uint32_t* weights;
        int count;
        uint32_t r;
        int chosen;
    };
    // The weights 1 and 3 give running sums 1 and 4: r 0 picks index 0, r 1 to 3 pick index 1, and
    // r 4 wraps round to index 0. With the zeros the sums are 0, 5, 5, 7, 7, so r 4 picks index 1
    // and r 5 picks index 3, passing over the entries of weight 0.
    const Case cases[] = {
        {oneThree, 2, 0, 0},  {oneThree, 2, 1, 1},          {oneThree, 2, 2, 1},  {oneThree, 2, 3, 1},
        {oneThree, 2, 4, 0},  {oneThree, 2, 0xFFFFFFFF, 1}, {withZeros, 5, 0, 1}, {withZeros, 5, 4, 1},
        {withZeros, 5, 5, 3}, {withZeros, 5, 6, 3},         {withZeros, 5, 7, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(chooseWeighted(c.weights, c.count, c.r), c.chosen) << "r " << c.r;
}

TEST(ChooseWeighted, NoWeightMeansNoChoice) {
    const uint32_t zeros[] = {0, 0, 0};
    // A total of 0 has to be caught before the modulo, since dividing by zero is undefined; an
    // empty list gives the same answer.
    EXPECT_EQ(chooseWeighted(zeros, 3, 12345), -1);
    EXPECT_EQ(chooseWeighted(zeros, 0, 0), -1);
}

TEST(ChooseWeighted, ATotalThatWrapsStillChoosesAMove) {
    const uint32_t huge[] = {0xFFFFFFF0, 0x20};  // total wraps to 0x10
    for (uint32_t r = 0; r < 64; ++r) {
        int chosen = chooseWeighted(huge, 2, r);
        EXPECT_TRUE(chosen == 0 || chosen == 1) << r;
    }
}

// The book's own generator runs the C library's sequence, so that its
// choices stay those random() gave, and two books do not share one.
TEST(BookRandom, FoldsThreeDrawsOfTheLibrarysSequence) {
    srandom(7);
    // Declarators are evaluated from left to right, so a, b and c are the first three draws in
    // order. As random() yields 31 bits, the top bit of a is clear; the fold lays the low 16 bits
    // of b over the upper half and the upper bits of c over the lower.
    uint32_t a = uint32_t(random()), b = uint32_t(random()), c = uint32_t(random());
    std::unique_ptr<Book> book = freshBook(), other = freshBook();
    seedBookRandom(*book, 7);
    seedBookRandom(*other, 7);
    EXPECT_EQ(bookRandom(*other), a ^ (b << 16) ^ (c >> 16));
    EXPECT_EQ(bookRandom(*book), a ^ (b << 16) ^ (c >> 16));
    // The C library starts random() as if seeded with 1, so this reseeding gives the sequence that
    // a new book must match.
    srandom(1);
    a = uint32_t(random()), b = uint32_t(random()), c = uint32_t(random());
    EXPECT_EQ(bookRandom(*freshBook()), a ^ (b << 16) ^ (c >> 16)) << "an unseeded book starts as random() does";
}

// Gives each test an engine, an empty book and a scratch directory. A test loads records, lists
// the legal moves of the game board and passes both board and list to probeBook, whose answer is
// an index into that list or -1.
class ProbeBook : public ::testing::Test {
protected:
    void SetUp() override { engine = enginetest::makeEngine(); }

    // A failed ASSERT returns from this helper only; the test that called it goes on.
    void loadRecords(const std::vector<Record>& records) {
        ASSERT_EQ(loadBytes(*book, dir, encodeBook(records)).count, records.size());
    }

    MoveList legalMoves() {
        MoveList list;
        generateMoves(engine->gameBoard, &list, AllPieceTypes, GenAll, true);
        return list;
    }

    int indexOf(const MoveList& list, const std::string& coordinates) {
        for (uint32_t i = 0; i < list.count; ++i)
            if (movetest::coordinateText(list.moves[i]) == coordinates) return int(i);
        // probeBook also answers -1 when it has no move, so the text must name a move in the list
        // for a comparison to mean anything.
        return -1;
    }

    // The book record of the position after one move from the current game.
    Record after(const std::string& coordinates, uint32_t weight) {
        // The move is made on a copy, so the game stays where it is. The keys are taken after the
        // move, because a move is in the book when the position it leads to is.
        Board board;
        initBoard(board);
        copyPosition(board, engine->gameBoard);
        Move move;
        EXPECT_TRUE(movetest::findLegalMove(board, coordinates, move)) << coordinates;
        makeMove(board, move);
        return Record{bookKeyOf(board), checkKeyOf(board), weight};
    }

    ScratchDir dir;
    enginetest::EnginePtr engine;
    std::unique_ptr<Book> book = freshBook();
};

TEST_F(ProbeBook, EmptyBookGivesNoMove) {
    loadRecords({});
    MoveList list = legalMoves();
    EXPECT_EQ(probeBook(*book, engine->gameBoard, list), -1);
}

TEST_F(ProbeBook, TheOnlyBookMoveIsChosenWhateverTheRandomValues) {
    // The book holds the position after 2.Nf3 while the game stops at 1.e4 c5. No other legal move
    // has a weight here, so any random value falls on g1f3.
    loadRecords({recordOf("1.e4 c5 2.Nf3", 1234)});
    ASSERT_TRUE(enginetest::play(*engine, "e2e4"));
    ASSERT_TRUE(enginetest::play(*engine, "c7c5"));
    MoveList list = legalMoves();
    int nf3 = indexOf(list, "g1f3");
    for (unsigned seed = 1; seed <= 50; ++seed) {
        seedBookRandom(*book, seed);
        EXPECT_EQ(probeBook(*book, engine->gameBoard, list), nf3) << "seed " << seed;
    }
    // The position is not in the book for the other side's move order.
    ASSERT_TRUE(enginetest::play(*engine, "b1c3"));
    MoveList replies = legalMoves();
    EXPECT_EQ(probeBook(*book, engine->gameBoard, replies), -1);
}

TEST_F(ProbeBook, LeavesTheBoardAsItWas) {
    loadRecords({recordOf("1.e4", 3), recordOf("1.d4", 2)});
    Board before;
    initBoard(before);
    copyPosition(before, engine->gameBoard);
    MoveList list = legalMoves();
    int chosen = probeBook(*book, engine->gameBoard, list);
    EXPECT_TRUE(chosen == indexOf(list, "e2e4") || chosen == indexOf(list, "d2d4"));
    EXPECT_EQ(engine->gameBoard.key, before.key);
    EXPECT_EQ(engine->gameBoard.pawnKey, before.pawnKey);
    EXPECT_EQ(engine->gameBoard.sideToMove, before.sideToMove);
    EXPECT_EQ(engine->gameBoard.plyNumber, before.plyNumber);
    EXPECT_TRUE(boardIsConsistent(engine->gameBoard));
}

TEST_F(ProbeBook, ChoosesInProportionToTheWeights) {
    loadRecords({recordOf("1.e4", 1), recordOf("1.d4", 3)});
    MoveList list = legalMoves();
    int e4 = indexOf(list, "e2e4"), d4 = indexOf(list, "d2d4");
    seedBookRandom(*book, 99);
    int e4Count = 0, d4Count = 0;
    for (int i = 0; i < 4000; ++i) {
        int chosen = probeBook(*book, engine->gameBoard, list);
        ASSERT_TRUE(chosen == e4 || chosen == d4) << chosen;
        (chosen == e4 ? e4Count : d4Count)++;
    }
    // Weights 1 and 3 split 4000 draws into about 1000 and 3000. The standard deviation is about
    // 27, so a margin of 150 is wide, and the fixed seed makes the counts repeat.
    EXPECT_NEAR(e4Count, 1000, 150);
    EXPECT_NEAR(d4Count, 3000, 150);
}

// The book serves moves 1 to 30: Black's 30th move (ply 59) still, White's
// 31st (ply 60) no more.
TEST_F(ProbeBook, ServesTheFirstThirtyMovesOnly) {
    struct Case {
        const char* fen;
        const char* move;
        bool served;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/4P3/4K3 b - - 0 30", "e8d7", true},   {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 31", "e2e4", false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 30", "e2e4", true},   {"4k3/8/8/8/8/8/4P3/4K3 b - - 0 31", "e8d7", false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 200", "e2e4", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(enginetest::setPosition(*engine, c.fen)) << c.fen;
        // The record is made after the position is set, as after() starts from the game board. The
        // book thus knows the move in the refused cases too, and the ply alone decides: move 30
        // gives ply 58 for White and 59 for Black, move 31 gives 60 and 61.
        loadRecords({after(c.move, 10)});
        MoveList list = legalMoves();
        EXPECT_EQ(probeBook(*book, engine->gameBoard, list), c.served ? indexOf(list, c.move) : -1) << c.fen;
    }
}

TEST_F(ProbeBook, EmptyMoveListGivesNoMove) {
    // The book is not empty, so the -1 comes from the move list.
    loadRecords({{1, 2, 3}});
    MoveList none;
    none.count = 0;
    EXPECT_EQ(probeBook(*book, engine->gameBoard, none), -1);
}
