// Building books from text: the exact bytes written, which lines count, the
// messages, the output-name rules, the record limit, and the default book
// text shipped with the engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "book/book.h"
#include "bookbuild/bookbuild.h"
#include "tests/support/book_files.h"
#include "tests/support/stdout_capture.h"

using booktest::Bytes;
using booktest::decodeBook;
using booktest::encodeBook;
using booktest::fileExists;
using booktest::readFile;
using booktest::Record;
using booktest::recordOf;
using booktest::runMakeBook;
using booktest::ScratchDir;
using booktest::writeText;

namespace {

// Writes small text sources into a scratch folder, runs the book builder on them and checks both
// what it prints and the .tbk file it leaves beside the source. Expected records come from
// recordOf, which is given the move line and the weight, and the result is read back in two ways:
// decodeBook yields the raw records, while loadBook and lookupBook go through the engine's own
// reader. Records lie in key order and not in source order, so the tests search for a record by
// both keys and its weight, which is the comparison made here.
bool sameRecord(const Record& a, const Record& b) {
    return a.bookKey == b.bookKey && a.checkKey == b.checkKey && a.weight == b.weight;
}

}  // namespace

TEST(MakeBook, OneLineGivesOneRecordInExactBytes) {
    std::unique_ptr<Book> book(new Book());
    Output output{};
    ScratchDir dir;
    std::string text = dir.file("games.txt");
    writeText(text, "1234  1.e4 c5 2.Nf3\n");
    EXPECT_EQ(runMakeBook(text),
              "# Read 1 positions from " + text + "\n# Wrote 1 positions to " + dir.file("games.tbk") + "\n");

    Record after = recordOf("1.e4 c5 2.Nf3", 1234);
    Bytes expected = {'T', 'B', 'K', 0, 0, 0, 0, 1};
    // After the eight leading bytes a record is its check key as a varint, its book key in
    // big-endian order and its weight as a varint. The only record of a book has its check key
    // written whole.
    booktest::appendVarint(expected, after.checkKey);
    booktest::appendBigEndian(expected, after.bookKey);
    expected.push_back(0xD2);  // 1234 = 0x4D2: low seven bits with the follow bit
    // The rest of the weight: 1234 >> 7 = 9, with no follow bit because this is the last byte.
    expected.push_back(0x09);
    EXPECT_EQ(readFile(dir.file("games.tbk")), expected);

    // Black is to move after 2.Nf3, so the stored key is the complement.
    Board board;
    initBoard(board);
    setStartPosition(board);
    ASSERT_EQ(playMoveLine(board, "1.e4 c5 2.Nf3"), 0);
    EXPECT_EQ(after.bookKey, ~board.key);

    StdoutCapture capture;
    EXPECT_EQ(loadBook(*book, dir.file("games.tbk").c_str(), output), 1u);
    // Both keys are needed for a lookup, and the weight comes back unchanged from its two-byte
    // form.
    EXPECT_EQ(lookupBook(*book, after.bookKey, after.checkKey), 1234u);
}

TEST(MakeBook, WeightsAndDeltasUseVarints) {
    ScratchDir dir;
    std::string text = dir.file("w.txt");
    writeText(text, "300 1.d4\n1 1.e4\n");
    runMakeBook(text);
    std::vector<Record> records;
    ASSERT_TRUE(decodeBook(readFile(dir.file("w.tbk")), records));
    ASSERT_EQ(records.size(), 2u);
    Bytes bytes = readFile(dir.file("w.tbk"));
    // The d4 record's weight 300 is the two bytes AC 02 wherever it lies.
    bool found = false;
    // 300 is 2 * 128 + 44, so the first byte is 44 with the follow bit (0xAC) and the second is 2.
    // The scan starts at 8 to pass over the leading bytes, and the bound on i + 1 keeps the second
    // read inside the file.
    for (size_t i = 8; i + 1 < bytes.size(); ++i) found |= bytes[i] == 0xAC && bytes[i + 1] == 0x02;
    EXPECT_TRUE(found);
    Record d4 = recordOf("1.d4", 300), e4 = recordOf("1.e4", 1);
    // The decoded records tie each weight to its own keys, which the byte scan above cannot do.
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&](const Record& r) { return sameRecord(r, d4); }));
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&](const Record& r) { return sameRecord(r, e4); }));
}

TEST(MakeBook, SkipsLinesWithoutAPositionAndReportsBadOnes) {
    ScratchDir dir;
    std::string text = dir.file("mixed.txt");
    writeText(text,
              "\n"                           // 1 empty
              "# a comment 5 1.e4\n"         // 2 comment
              "0 1.e4\n"                     // 3 frequency 0
              "1.e4 e5\n"                    // 4: the 1 is the frequency, ".e4 e5" the moves
              "e4\n"                         // 5 no frequency
              "  \t 7 1.d4 d5\r\n"           // 6 leading blanks, CR LF
              "10 1. e4 Qh4 2. e5\n"         // 7 illegal move
              "5 1.e4 e5 2.Nf3 Nc6 3.Bb5");  // 8 no line end
    std::string output = runMakeBook(text);
    EXPECT_EQ(output,
              "# Error parsing line 7: 10 1. e4 Qh4 2. e5\n\n"
              "# Read 3 positions from " +
                  text +
                  "\n"
                  "# Wrote 3 positions to " +
                  dir.file("mixed.tbk") + "\n");
    std::vector<Record> records;
    ASSERT_TRUE(decodeBook(readFile(dir.file("mixed.tbk")), records));
    std::vector<Record> expected = {recordOf("e4 e5", 1), recordOf("1.d4 d5", 7),
                                    recordOf("1.e4 e5 2.Nf3 Nc6 3.Bb5", 5)};
    for (const Record& want : expected)
        EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&](const Record& r) { return sameRecord(r, want); }));
}

TEST(MakeBook, RecordsAreSortedAndDuplicatesKept) {
    std::unique_ptr<Book> book(new Book());
    Output output{};
    ScratchDir dir;
    std::string text = dir.file("sorted.txt");
    writeText(text,
              "9 1.Nf3 d5 2.d4\n"
              "4 1.d4 d5 2.Nf3\n"  // the same position, reached by another order
              "8 1.e4\n3 1.d4\n6 1.c4 e5\n2 1.e4 c5\n");
    runMakeBook(text);
    std::vector<Record> records;
    ASSERT_TRUE(decodeBook(readFile(dir.file("sorted.tbk")), records));
    ASSERT_EQ(records.size(), 6u);
    // Check key first, then book key, then weight. With check keys ascending, the difference from
    // one record to the next is never negative, which suits an unsigned varint.
    EXPECT_TRUE(std::is_sorted(records.begin(), records.end(), [](const Record& a, const Record& b) {
        if (a.checkKey != b.checkKey) return a.checkKey < b.checkKey;
        if (a.bookKey != b.bookKey) return a.bookKey < b.bookKey;
        return a.weight < b.weight;
    }));
    StdoutCapture capture;
    ASSERT_EQ(loadBook(*book, dir.file("sorted.tbk").c_str(), output), 6u);
    Record transposed = recordOf("1.d4 d5 2.Nf3", 0);
    // Two records share these keys, with weights 9 and 4. The lookup gives the larger one, not
    // their sum of 13.
    EXPECT_EQ(lookupBook(*book, transposed.bookKey, transposed.checkKey), 9u);
}

// A source that yields no position (an empty or wrong file, a typo for the
// right one) writes nothing: the book it would replace stays as it was, and
// where there was none, none is made.
TEST(MakeBook, NoPositionsWriteNothingAndKeepTheOldBook) {
    const Bytes oldBook = encodeBook({recordOf("1.e4", 5)});
    struct Case {
        const char* what;
        std::string text;
    };
    // The binary case passes its length of 14 explicitly, because a string built from the bare
    // literal would end at the first zero byte and be empty.
    const Case cases[] = {
        {"empty", ""},
        {"comments and zero frequencies", "# nothing here\n0 1.e4\n\n"},
        {"binary bytes", std::string("\x00\x01\xff\x80TBK\x00\x00\x00\x00\x10\n\x00", 14)},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        std::string text = dir.file("source.txt");
        writeText(text, c.text);
        EXPECT_EQ(runMakeBook(text), "# Read 0 positions from " + text + "\n# No positions, so no book written.\n")
            << c.what;
        EXPECT_FALSE(fileExists(dir.file("source.tbk"))) << c.what;
        // The same source is built a second time, now with a book in place, so that both halves of
        // the rule are checked: no file is made and no file is changed.
        booktest::writeFile(dir.file("source.tbk"), oldBook);
        runMakeBook(text);
        EXPECT_EQ(readFile(dir.file("source.tbk")), oldBook) << c.what;
    }
}

TEST(MakeBook, ALongLineContinuesAsAFurtherLine) {
    ScratchDir dir;
    std::string text = dir.file("long.txt");
    // 600 characters: the part beyond 511 is read as line 2 (blanks only).
    std::string first = "3 1.e4" + std::string(594, ' ') + "\n";
    writeText(text, first + "7 1.e4 Qh4\n");
    std::string output = runMakeBook(text);
    EXPECT_NE(output.find("# Error parsing line 3: 7 1.e4 Qh4\n"), std::string::npos) << output;
    EXPECT_NE(output.find("# Read 1 positions"), std::string::npos) << output;
}

TEST(MakeBook, RefusesTbkInputWithoutTouchingAnything) {
    ScratchDir dir;
    for (const char* name : {"openings.TBK", "book.tbk", "x.TbK"}) {
        std::string path = dir.file(name);
        // None of these files exists, yet the message is about the format and not about opening:
        // the name alone decides, before the source is opened.
        EXPECT_EQ(runMakeBook(path), "# The input file is already in \"tbk\" format.\n") << name;
        EXPECT_FALSE(fileExists(path)) << name;
    }
}

TEST(MakeBook, ReportsUnreadableInputAndUnwritableOutput) {
    ScratchDir dir;
    std::string missing = dir.file("missing.txt");
    EXPECT_EQ(runMakeBook(missing), "# Error opening file: " + missing + "\n");
    EXPECT_FALSE(fileExists(dir.file("missing.tbk")));

    // The output name is taken by a directory.
    std::string text = dir.file("blocked.txt");
    writeText(text, "1 1.e4\n");
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("blocked.tbk")));
    // The source is read before the target is looked at, so the count of positions is printed
    // ahead of the error.
    EXPECT_EQ(runMakeBook(text), "# Read 1 positions from " + text + "\n# Error opening file for writing: " +
                                     dir.file("blocked.tbk") + " (not a regular file)\n");
}

TEST(BookOutputName, CutsAtTheLastDotOfTheFileName) {
    struct Case {
        const char* name;
        const char* output;
    };
    const Case cases[] = {
        {"games.txt", "games.tbk"},
        {"book", "book.tbk"},
        {"my.games.txt", "my.games.tbk"},
        {"games.", "games.tbk"},
        {"dir/games.txt", "dir/games.tbk"},
        // A dot in a directory name is no extension.
        {"../book", "../book.tbk"},
        {"v1.2/book", "v1.2/book.tbk"},
    };
    for (const Case& c : cases) {
        char out[64];
        ASSERT_TRUE(bookOutputName(c.name, out, sizeof out)) << c.name;
        EXPECT_STREQ(out, c.output) << c.name;
    }
    // "games.tbk" needs 10 bytes with its terminator, so a buffer of 8 must be refused, not filled
    // with a cut name.
    char tiny[8];
    EXPECT_FALSE(bookOutputName("games.txt", tiny, sizeof tiny));
}

TEST(BookOutputName, TbkNamesAreRecognisedInAnyCase) {
    EXPECT_TRUE(isTbkName("openings.TBK"));
    EXPECT_TRUE(isTbkName("a.b.tbk"));
    // A bare "tbk" has no dot and so no extension. In the last case below the dot belongs to a
    // folder, which does not count either.
    EXPECT_FALSE(isTbkName("tbk"));
    EXPECT_FALSE(isTbkName("book.tbk.txt"));
    EXPECT_FALSE(isTbkName("book.tbkx"));
    EXPECT_FALSE(isTbkName("old.tbk/book"));
}

TEST(MakeBook, WritesTheBookOfANameWithoutExtension) {
    ScratchDir dir;
    writeText(dir.file("plain"), "1 1.e4\n");
    runMakeBook(dir.file("plain"));
    EXPECT_TRUE(fileExists(dir.file("plain.tbk")));
}

// More positions than the record array holds: the first MaxBookRecords are
// kept and written, and the cut is reported.
TEST(MakeBook, StopsCollectingAtTheRecordLimit) {
    std::unique_ptr<Book> book(new Book());
    Output quiet{};
    ScratchDir dir;
    std::string text = dir.file("big.txt");
    {
        FILE* file = fopen(text.c_str(), "w");
        ASSERT_NE(file, nullptr);
        // These lines repeat one position, and since duplicates are kept each takes a record of
        // its own. They fill the array exactly, so the first line left out is number 1048577.
        for (uint32_t i = 0; i < MaxBookRecords; ++i) fputs("1 a3\n", file);
        // Two lines are over the limit, but the message expected below appears once and names only
        // the first.
        fputs("2 1.e4\n3 1.d4\n", file);
        fclose(file);
    }
    std::string output = runMakeBook(text);
    EXPECT_EQ(output,
              "# Book full: positions from line 1048577 on are left out.\n"
              "# Read 1048576 positions from " +
                  text +
                  "\n"
                  "# Wrote 1048576 positions to " +
                  dir.file("big.tbk") + "\n");
    StdoutCapture capture;
    EXPECT_EQ(loadBook(*book, dir.file("big.tbk").c_str(), quiet), MaxBookRecords);
    Record e4 = recordOf("1.e4", 2);
    // A weight of 0 means not found: the 1.e4 line came after the limit and must not be in the
    // book.
    EXPECT_EQ(lookupBook(*book, e4.bookKey, e4.checkKey), 0u);
}

// The book text shipped with the engine: every line must parse.
TEST(DefaultBook, EveryLineOfTheShippedTextParses) {
    std::unique_ptr<Book> book(new Book());
    Output quiet{};
    ScratchDir dir;
    std::string source = std::string(TAVRIK_SOURCE_DIR) + "/book/openings.txt";
    Bytes text = readFile(source);
    ASSERT_FALSE(text.empty()) << source;
    uint32_t positions = 0;
    bool lineStart = true;
    for (unsigned char c : text) {
        // A line counts as a position when its very first character is a digit from 1 to 9. An
        // indented line would be built but not counted here, so the shipped text has to start its
        // position lines at the margin for the totals to agree.
        if (lineStart && c >= '1' && c <= '9') ++positions;
        lineStart = c == '\n';
    }
    // The build runs on a copy because the book is written beside its source, and the source tree
    // should not gain a file.
    std::string copy = dir.file("openings.txt");
    booktest::writeFile(copy, text);
    std::string output = runMakeBook(copy);
    EXPECT_EQ(output.find("# Error parsing"), std::string::npos) << output.substr(0, 2000);
    // The exact total also catches a line that is dropped without an error message, which the
    // check above would miss.
    EXPECT_NE(output.find("# Read " + std::to_string(positions) + " positions"), std::string::npos) << output;

    StdoutCapture capture;
    ASSERT_EQ(loadBook(*book, dir.file("openings.tbk").c_str(), quiet), positions);
    // Common openings must be found with a weight above 0. The 0 given to recordOf plays no part,
    // since only the keys are used.
    for (const char* line : {"1.e4", "1.d4", "1.e4 c5", "1.e4 e5 2.Nf3 Nc6 3.Bb5", "1.d4 Nf6 2.c4 e6 3.Nc3 Bb4"}) {
        Record record = recordOf(line, 0);
        EXPECT_GT(lookupBook(*book, record.bookKey, record.checkKey), 0u) << line;
    }
}
