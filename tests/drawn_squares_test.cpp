// The drawn-square tables against their reference text: every row in the
// same order, every square of every range, and nothing beyond the rows.

#include <gtest/gtest.h>

#include <bitset>
#include <cstring>
#include <string>
#include <vector>

#include "endgame/drawn_squares.h"
#include "tests/support/square_name.h"

namespace {

// The analysis the tables were taken from, one row a line: pawn square,
// pawn-side king, strong king squares that are drawn. Ranges run in
// square-number order (e3-a4 is e3, f3, g3, h3, a4).
const char* const QueenPawnText[] = {
    "a2 | b1 | g1, h1; f2, g2, h2; g3, h3; f4, g4, h4; e5, f5, g5, h5; a6, c6, d6, e6, f6, g6, h6; all of ranks 7 and "
    "8",
    "a2 | b2 | f1, g1, h1; g2, h2; f3, g3, h3; f4, g4, h4; f5, g5, h5; a6, c6, d6, e6, f6, g6, h6; all of ranks 7 and "
    "8",
    "c2 | c1 | h6; all of ranks 7 and 8",
    "c2 | d1 | f6, g6, h6; all of ranks 7 and 8",
    "c2 | d2 | f6, g6, h6; all of ranks 7 and 8",
};

// Row i here is compared with row i of the table, so the order of these rows matters as much as
// their contents. A range may run over the end of a rank: d4-b7 is squares 27 to 49, which makes
// 23 squares on four ranks.
const char* const RookPawnText[] = {
    "a2 | b2 | d1, d2, d3, c4",
    "a2 | b3 | e1-h1, d4-b7",
    "b2 | c1 | f1-h1, f2-h2, e3-a4, d4-a5, c5-a6, c6-a7, c7-a8, c8-h8",
    "b2 | a2 | e1-h1, e2-h2, e3-h3, d4-h4, b5-h8",
    "b2 | c2 | e1, e2, e3, c4-d4",
    "b2 | a3 | f2-h2, f3-h3, f4-a5, e5, g5-f6, h6-g7, a8-h8",
    "b2 | b3 | f2-h2, f3-h3, f4-e5, g5-f6, h6-g7, a8-h8",
    "b2 | c3 | e3, a5-e5, a6-d6, a7-c7, a8-c8",
    "c2 | d1 | g1-h1, g2-h2, f3-b4, e4-b5, d5-b6, d6-b7, d7-b8, d8-h8",
    "c2 | b2 | a4-b4, b5, b6, b7, b8",
    "c2 | b3 | a5-d5, a6-d6, b7-e7, b8-e8",
    "c2 | d3 | f3, b5-f5, a6-e6, a7-d7, a8-d8",
    "d2 | c1 | g1-h1, g2-a3, g3-b4, e4-b5, e5-b6, e6-b7, e7-b8, e8-h8",
    "d2 | d1 | h1, h2, h3-a4, g4-h8",
    "d2 | e1 | a1, h1-a2, h2-a3, g3-c4, f4-c5, e5-c6, e6-c7, e7-c8, e8-h8",
    "d2 | c3 | a3, a5-e5, b6-e6, c7-f7, c8-f8",
    "d2 | d3 | h2, h3, h4-g5, a6-h8",
    "d2 | e3 | g3, c5-g5, c6-f6, b7-e7, b8-e8",
    "a3 | b2 | e1-h1, e2-h2, d3-h3, d4-h4, d5-h8",
    "a3 | b3 | f1-h1, f2-h2, f3-h3, d4-h4, d5-h8",
    "a3 | b4 | g1-h1, g2-h2, g3-h3, g4-h4, d5-h8",
    "b3 | a2 | f1-h1, f2-h2, f3-h3, f4-h4, e5-h5, b6-h8",
    "b3 | b2 | g1-h1, g2-h2, g3-h3, g4-h4, f5-h5, f6-h8",
    "b3 | c2 | f1-h1, g2-h2, e3-h3, e4-b5, d5-h8",
    "b3 | a3 | g1-h1, g2-h2, g3-h3, g4-h4, g5-h5, f6-h8",
    "b3 | c3 | g1-h1, g2-h2, g3-h3, e4-h4, c5-h8",
    "b3 | a4 | h1, h2, h3, h4, h5, h6, g7-h8",
    "b3 | b4 | g1-h1, g2-h2, g3-h3, g4-h4, f5-h8",
    "b3 | c4 | h1, h2, h3, h4, e5-h5, c6-h8",
    "c3 | b2 | g1-h1, g2-h2, g3-h3, g4-a5, c5-h8",
    "c3 | c2 | h1, h2, h3, h4, g5-h8",
    "c3 | d2 | g1-h1, h2, f3-h3, f4-c5, e5-h8",
    "c3 | b3 | h1, h2, h3, h4-b5, h5-h8",
    "c3 | d3 | h1, h2, h3, f4-h4, d5-h8",
    "c3 | b4 | a6-b6, a7-h8",
    "c3 | c4 | h1, h2, h3, h4, g5-h8",
    "c3 | d4 | f5-h5, d6-h8",
    "d3 | c2 | h1, h2-a3, h3-a4, h4-b5, d5-h8",
    "d3 | d2 | h5-h8",
    "d3 | e2 | h1, h2, g3-h3, g4-d5, f5-h8",
    "d3 | c3 | a4, a5-c5, a6-h8",
    "d3 | e3 | g4-h4, e5-h8",
    "d3 | c4 | a5, a6-c6, a7-h8",
    "d3 | d4 | h5-h8",
    "d3 | e4 | g5-h5, e6-h8",
    "a4 | a3 | h1, h2, h3, h4, h5, h6, h7, h8",
    "a4 | b3 | g1-h1, g2-h2, g3-h3, g4-h4, e5-h5, e6-h8",
    "a4 | b4 | h1, h2, h3, h4, h5, d6-h8",
    "a4 | a5 | a7, a8-h8",
    "a4 | b5 | a7-h8",
    "b4 | a3 | h1, h2, h3, h4, h5, h6, g7-h8",
    "b4 | b3 | h6, g7-h8",
    "b4 | c3 | h1, h2, h3, h4, e5-h5, d6-h8",
    "b4 | a4 | g7-h7, f8-h8",
    "b4 | c4 | d6-h6, d7-h8",
    "b4 | a5 | h8",
    "b4 | c5 | e7-h7, e8-h8",
    "c4 | b3 | a6, a7-h8",
    "c4 | c3 | f7-h8",
    "c4 | d3 | f5-h5, e6-h8",
    "c4 | b4 | a6, a7, h7-h8",
    "c4 | d4 | e6-h6, e7-h8",
    "c4 | d5 | f7-h7, f8-h8",
    "d4 | c3 | a5, a6-b6, a7-h8",
    "d4 | d3 | a7, g7-h8",
    "d4 | e3 | g5-h5, f6-h8",
    "d4 | c4 | a6-b6, a7-b7, a8-h8",
    "d4 | e4 | f6-h6, f7-h8",
    "d4 | c5 | a7, a8",
    "d4 | d5 | a8-b8, f8-h8",
    "d4 | e5 | g7-h7, g8-h8",
    "a5 | b4 | e7-h8",
    "a5 | b5 | a8-h8",
    "b5 | c4 | e7-h7, e8-h8",
    "b5 | c5 | f8-h8",
};

// Taken from the array itself, so a row added to the text shows up as a count that differs from
// the table's.
constexpr int QueenTextRows = int(sizeof(QueenPawnText) / sizeof(QueenPawnText[0]));
constexpr int RookTextRows = int(sizeof(RookPawnText) / sizeof(RookPawnText[0]));

// Squares count from a1 = 0 along the ranks to h8 = 63, so e3 is 2 * 8 + 4 = 20. Text that isn't
// exactly one file letter and one rank digit gives -1, which parseRow uses to reject a row.
int squareOf(const std::string& name) {
    if (name.size() != 2 || name[0] < 'a' || name[0] > 'h' || name[1] < '1' || name[1] > '8') return -1;
    return (name[1] - '1') * 8 + (name[0] - 'a');
}

// Strips spaces and no other characters. Blank text has to be caught first, because substr throws
// when its start is npos; it comes back empty, and squareOf then turns it into -1.
std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// valid stays false until parseRow has read the whole line. After an early return the bits set so
// far remain in drawn, so valid must be checked before the row is relied on.
struct TextRow {
    int pawn = -1;
    int king = -1;
    std::bitset<64> drawn;
    bool valid = false;
};

// Parsed without any help from the tables under test.
TextRow parseRow(const std::string& line) {
    TextRow row;
    // One test covers both bars: if the first is missing, bar1 + 1 wraps round to 0 and the second
    // search fails as well.
    size_t bar1 = line.find('|'), bar2 = line.find('|', bar1 + 1);
    if (bar2 == std::string::npos) return row;
    row.pawn = squareOf(trimmed(line.substr(0, bar1)));
    row.king = squareOf(trimmed(line.substr(bar1 + 1, bar2 - bar1 - 1)));
    std::string list = line.substr(bar2 + 1);
    // Semicolons just group the squares by rank for the reader. As commas they leave a single
    // separator to split on.
    for (char& c : list)
        if (c == ';') c = ',';
    size_t start = 0;
    // With <= a list ending in a comma still yields one last, empty item, which fails as a square
    // name and so rejects the row. After a normal last item, start is size + 1 and the loop ends.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string item = trimmed(list.substr(start, end - start));
        start = end + 1;
        if (item == "all of ranks 7 and 8") {
            for (int s = 48; s < 64; ++s) row.drawn.set(s);
            continue;
        }
        // Without a dash, substr(0, npos) takes the whole item and the single square becomes a
        // range of one. With one, f3-h3 gives 21 to 23.
        size_t dash = item.find('-');
        int first = squareOf(item.substr(0, dash));
        int last = dash == std::string::npos ? first : squareOf(item.substr(dash + 1));
        // Rejects a misspelt square at either end, and a range written backwards, which would
        // otherwise add nothing and go unnoticed.
        if (first < 0 || last < first) return row;
        for (int s = first; s <= last; ++s) row.drawn.set(s);
    }
    row.valid = row.pawn >= 0 && row.king >= 0;
    return row;
}

std::string nameOf(int square) { return std::string(1, char('a' + square % 8)) + char('1' + square / 8); }

// Counts the squares through the row's ranges and not through the lookup function. Overlapping
// ranges count once because they set the same bits, and the s < 64 limit keeps set() from throwing
// on a range end beyond h8.
int squaresIn(const DrawnRow& row) {
    std::bitset<64> covered;
    for (const SquareRange& range : row.ranges)
        for (int s = range.first; s <= range.last && s < 64; ++s) covered.set(s);
    return int(covered.count());
}

using Lookup = bool (*)(int, int, int);

// Holds what differs between the two endings, so that both go through the same checks.
// expectedSquares is the sum over the rows of their drawn squares; for the queen that is 37 + 37 +
// 17 + 19 + 19 = 129.
struct Table {
    const char* name;
    const char* const* text;
    int textRows;
    const DrawnRow* rows;
    int rowCount;
    Lookup isDrawn;
    int expectedSquares;
};

void checkAgainstText(const Table& table) {
    SCOPED_TRACE(table.name);
    // Has to stop the check on a mismatch, because the loop uses the text's row numbers to index
    // table.rows.
    ASSERT_EQ(table.rowCount, table.textRows);
    int textSquares = 0, tableSquares = 0;
    for (int i = 0; i < table.textRows; ++i) {
        SCOPED_TRACE(table.text[i]);
        TextRow expected = parseRow(table.text[i]);
        ASSERT_TRUE(expected.valid);
        const DrawnRow& row = table.rows[i];
        EXPECT_EQ(row.pawn, expected.pawn) << "row " << i;
        EXPECT_EQ(row.king, expected.king) << "row " << i;
        // Asks about all 64 squares, so a square the table has too many fails just like one it
        // lacks.
        for (int s = 0; s < 64; ++s)
            EXPECT_EQ(table.isDrawn(expected.pawn, expected.king, s), expected.drawn.test(s)) << nameOf(s);
        textSquares += int(expected.drawn.count());
        tableSquares += squaresIn(row);
    }
    // The lookup has been compared square by square above; this compares the stored ranges as
    // well. The fixed total then catches a change made to text and table alike.
    EXPECT_EQ(tableSquares, textSquares);
    EXPECT_EQ(textSquares, table.expectedSquares);
}

// A placement of pawn and king that has no row has no drawn squares.
void checkNoOtherRows(const Table& table) {
    SCOPED_TRACE(table.name);
    std::vector<bool> listed(64 * 64, false);
    for (int i = 0; i < table.textRows; ++i) {
        TextRow row = parseRow(table.text[i]);
        // Pawn and king share one index, which needs both squares parsed: a2 with b1 is 8 * 64 + 1
        // = 513.
        listed[row.pawn * 64 + row.king] = true;
    }
    // Squares 8 to 55 are ranks 2 to 7, where a pawn can stand. The king runs over the whole
    // board, the pawn's own square included.
    for (int pawn = 8; pawn < 56; ++pawn)
        for (int king = 0; king < 64; ++king) {
            if (listed[pawn * 64 + king]) continue;
            for (int s = 0; s < 64; ++s)
                ASSERT_FALSE(table.isDrawn(pawn, king, s)) << nameOf(pawn) << " " << nameOf(king) << " " << nameOf(s);
        }
}

const Table QueenTable{
    "queen against pawn", QueenPawnText, QueenTextRows, QueenPawnDrawn, QueenPawnRowCount, queenPawnIsDrawn, 129};
const Table RookTable{"rook against pawn", RookPawnText,    RookTextRows, RookPawnDrawn,
                      RookPawnRowCount,    rookPawnIsDrawn, 1728};

TEST(DrawnSquares, TablesHaveTheirRowCounts) {
    // Text and table are each held to a literal number, so dropping the same row from both still
    // fails.
    EXPECT_EQ(QueenTextRows, 5);
    EXPECT_EQ(RookTextRows, 75);
    EXPECT_EQ(QueenPawnRowCount, 5);
    EXPECT_EQ(RookPawnRowCount, 75);
}

TEST(DrawnSquares, QueenTableMatchesItsText) { checkAgainstText(QueenTable); }
TEST(DrawnSquares, RookTableMatchesItsText) { checkAgainstText(RookTable); }
TEST(DrawnSquares, QueenTableHasNoOtherRows) { checkNoOtherRows(QueenTable); }
TEST(DrawnSquares, RookTableHasNoOtherRows) { checkNoOtherRows(RookTable); }

// The rows the worked endings name: the queen's king on a6..c6 or the last
// two ranks against pawn f2 and king e2 (c2, d2 mirrored); the rook's king on
// d1, d2, d3 or c4 against pawn a2 and king b2.
TEST(DrawnSquares, NamedRows) {
    // Takes both ends of f6-h6 and squares from both of the last two ranks.
    for (const char* drawn : {"h6", "g6", "f6", "a7", "h7", "a8", "h8"})
        EXPECT_TRUE(queenPawnIsDrawn(sq("c2"), sq("d2"), sq(drawn))) << drawn;
    // e6 is the square just before the drawn f6-h6, and a6 lies at the far end of the same rank.
    for (const char* open : {"e6", "a6", "e5", "d1"})
        EXPECT_FALSE(queenPawnIsDrawn(sq("c2"), sq("d2"), sq(open))) << open;
    for (const char* drawn : {"d1", "d2", "d3", "c4"})
        EXPECT_TRUE(rookPawnIsDrawn(sq("a2"), sq("b2"), sq(drawn))) << drawn;
    // Close neighbours of the four drawn squares: c1 and e1 lie on either side of d1, b4 and d4 on
    // either side of c4.
    for (const char* open : {"e1", "c1", "d4", "b4"})
        EXPECT_FALSE(rookPawnIsDrawn(sq("a2"), sq("b2"), sq(open))) << open;
}

}  // namespace
