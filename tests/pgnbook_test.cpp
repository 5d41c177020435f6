// Building a TBK book from PGN games: what the reader takes from real-looking
// files (tags, comments, variations, NAGs, marks, several games, any line
// ending, FEN starts), what it counts, how it reports a bad game, and the
// built book read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "notation/notation.h"
#include "book/book.h"
#include "bookbuild/bookbuild.h"
#include "bookbuild/bookrecords.h"
#include "bookbuild/pgnreader.h"
#include "movegen/movegen.h"
#include "tests/support/book_files.h"
#include "tests/support/move_text.h"
#include "tests/support/stdout_capture.h"

using booktest::decodeBook;
using booktest::readFile;
using booktest::Record;
using booktest::ScratchDir;
using booktest::writeText;

namespace {

const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Five games the reader must take (one without tags, one from a FEN, one
// ended by the next game's tags instead of a result) and, second in the
// file, one it must skip at 5.Qxh7.
const char* const Games =
    "[Event \"Club championship\"]\n"
    "[Site \"Riga \\\"Central\\\" club\"]\n"
    "[Date \"2024.03.01\"]\n"
    "[White \"Smith, J.\"]\n"
    "[Black \"Jones, K.\"]\n"
    "[Result \"1-0\"]\n"
    "\n"
    "1. e4 e5 2. Nf3 Nc6 3. Bb5 {The Ruy Lopez; Black answers (as usual)} 3... Nf6 $1\n"
    "4. O-O Nxe4 (4... Be7 5. Re1 (5. Nc3 d6 {a quiet line}) 5... d6) 5. d4 Nd6\n"
    "6. Bxc6 dxc6 7. dxe5 Nf5 8. Qxd8+ Kxd8 9. Nc3 h6!? 10. Rd1+ Ke8 ; the Berlin ending\n"
    "11. h3 Be7 1-0\n"
    "\n"
    "[Event \"Club championship\"]\n"
    "[Result \"*\"]\n"
    "\n"
    "1. d4 d5 2. c4 e6 3. Nc3 Nf6\n"
    "4. Bg5 Bb4 5. Qxh7 c5 *\n"
    "\n"
    "[Event \"Study\"]\n"
    "[SetUp \"1\"]\n"
    "[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 29\"]\n"
    "[Result \"1/2-1/2\"]\n"
    "\n"
    "29. e4 Kd7 30. e5 Ke6 31. Kf2 Kxe5 1/2-1/2\n"
    "\n"
    "[Event \"Blitz\"]\n"
    "[Result \"1/2-1/2\"]\n"
    "% a line for other programs: 1. a4\n"
    "1.Nf3 Nf6 2.g3 g6 3.Bg2 Bg7 4.0-0 0-0 5.d3 d6 ! 6.e4 ?! c5 $14 1/2-1/2\n"
    "\n"
    "1. e4 c5 2. Nf3 d6 *\n"
    "[Event \"No result\"]\n"
    "\n"
    "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6\n";

const char* const SkipMessage = "# Skipped game 2 (line 17): cannot play 5.Qxh7\n";

struct ExpectedGame {
    const char* fen;
    const char* moves;
};

const ExpectedGame GoodGames[] = {
    {StartFen, "e4 e5 Nf3 Nc6 Bb5 Nf6 O-O Nxe4 d4 Nd6 Bxc6 dxc6 dxe5 Nf5 Qxd8+ Kxd8 Nc3 h6 Rd1+ Ke8 h3 Be7"},
    {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 29", "e4 Kd7 e5 Ke6"},  // moves 31 on are past the book
    {StartFen, "Nf3 Nf6 g3 g6 Bg2 Bg7 O-O O-O d3 d6 e4 c5"},
    {StartFen, "e4 c5 Nf3 d6"},
    {StartFen, "e4 e5 Nf3 Nc6 Bb5 a6"},
};

using Counts = std::map<std::pair<uint32_t, uint32_t>, uint32_t>;

// The positions each game reaches, once per game, counted over the games.
Counts expectedCounts(const ExpectedGame* games, size_t count) {
    Counts counts;
    for (size_t g = 0; g < count; ++g) {
        Board board;
        EXPECT_EQ(movetest::loadPosition(board, games[g].fen), 0);
        std::set<std::pair<uint32_t, uint32_t>> reached;
        std::string moves = games[g].moves;
        size_t at = 0;
        while (at < moves.size()) {
            size_t end = moves.find(' ', at);
            if (end == std::string::npos) end = moves.size();
            Move move;
            EXPECT_EQ(parseMove(board, move, moves.substr(at, end - at).c_str()), 0) << moves.substr(at, end - at);
            makeMove(board, move);
            reached.insert({bookKeyOf(board), checkKeyOf(board)});
            at = end + 1;
        }
        for (const auto& keys : reached) ++counts[keys];
    }
    return counts;
}

Counts countsOf(const std::vector<Record>& records) {
    Counts counts;
    for (const Record& record : records) {
        EXPECT_EQ(counts.count({record.bookKey, record.checkKey}), 0u) << "keys written twice";
        counts[{record.bookKey, record.checkKey}] = record.weight;
    }
    return counts;
}

std::string withLineEnds(const std::string& text, const std::string& end) {
    std::string out;
    for (char c : text) out += c == '\n' ? end : std::string(1, c);
    return out;
}

struct Built {
    std::string output;
    Counts counts;
};

Built buildBook(const ScratchDir& dir, const std::string& name, const std::string& text) {
    Output output{};
    writeText(dir.file(name), text);
    StdoutCapture capture;
    makeBook(dir.file(name).c_str(), output);
    Built built{capture.finish(), {}};
    std::vector<Record> records;
    EXPECT_TRUE(decodeBook(readFile(dir.file("games.tbk")), records));
    built.counts = countsOf(records);
    return built;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

uint32_t totalOf(const Counts& counts) {
    uint32_t total = 0;
    for (const auto& entry : counts) total += entry.second;
    return total;
}

}  // namespace

TEST(PgnBook, CountsEveryGamePositionOnceWithAnyLineEnds) {
    Counts expected = expectedCounts(GoodGames, sizeof GoodGames / sizeof GoodGames[0]);
    for (const char* end : {"\n", "\r\n", "\r"}) {
        ScratchDir dir;
        Built built = buildBook(dir, "games.pgn", withLineEnds(Games, end));
        EXPECT_EQ(built.counts, expected) << "line end " << int(end[0]) << " " << int(end[1]);
        EXPECT_EQ(built.output, std::string(SkipMessage) + "# Read " + std::to_string(totalOf(expected)) +
                                    " positions from " + dir.file("games.pgn") + "\n# Wrote " +
                                    std::to_string(expected.size()) + " positions to " + dir.file("games.tbk") + "\n");
    }
}

// The position after 1.e4 is in three games, after 1.e4 e5 2.Nf3 in two.
TEST(PgnBook, TheBuiltBookLoadsAndWeighsByGames) {
    std::unique_ptr<Book> book(new Book());
    Output output{};
    ScratchDir dir;
    Built built = buildBook(dir, "games.PGN", Games);
    StdoutCapture capture;
    EXPECT_EQ(loadBook(*book, dir.file("games.tbk").c_str(), output), built.counts.size());
    EXPECT_EQ(capture.finish(), "");
    Record e4 = booktest::recordOf("1.e4", 0), nf3 = booktest::recordOf("1.e4 e5 2.Nf3", 0);
    EXPECT_EQ(lookupBook(*book, e4.bookKey, e4.checkKey), 3u);
    EXPECT_EQ(lookupBook(*book, nf3.bookKey, nf3.checkKey), 2u);
    Record d4 = booktest::recordOf("1.d4", 0);  // only in the skipped game
    EXPECT_EQ(lookupBook(*book, d4.bookKey, d4.checkKey), 0u);
}

TEST(PgnBook, RepeatedPositionsCountOncePerGameAndOnlyTheFirstThirtyMoves) {
    std::string shuffle;
    for (int move = 1; move <= 30; ++move) shuffle += std::to_string(move) + (move % 2 ? ". Nf3 Nf6 " : ". Ng1 Ng8 ");
    shuffle += "31. e4 e5 1/2-1/2\n";
    ScratchDir dir;
    Built built = buildBook(dir, "games.pgn", shuffle + "\n" + shuffle);
    // After Nf3, Nf3 Nf6, Ng1 and Ng1 Ng8 (the start again): 31.e4 is past the book.
    EXPECT_EQ(built.counts.size(), 4u);
    for (const auto& entry : built.counts) EXPECT_EQ(entry.second, 2u);
    EXPECT_TRUE(contains(built.output, "# Read 8 positions from")) << built.output;
}

TEST(PgnBook, BadGamesAreNamedAndTheRestIsKept) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const std::string good = "[Event \"g\"]\n\n1. e4 e5 *\n\n";
    const Case cases[] = {
        {"illegal move", good + "[Event \"b\"]\n\n1. e4 e5 2. Ke3 *\n",
         "# Skipped game 2 (line 7): cannot play 2.Ke3\n"},
        {"black's move", good + "1. e4 e5 2. Nf3 Nf3 *\n", "# Skipped game 2 (line 5): cannot play 2...Nf3\n"},
        {"ambiguous", good + "[FEN \"4k3/8/8/8/4N3/8/4N3/4K3 w - - 0 1\"]\n1. Ng3 *\n",
         "# Skipped game 2 (line 6): cannot play 1.Ng3\n"},
        {"null move", good + "1. e4 -- 2. d4 *\n", "# Skipped game 2 (line 5): cannot play 1...--\n"},
        {"after a byte-order mark", "\xEF\xBB\xBF" + good + "1. e4 e5 2. Ke3 *\n",
         "# Skipped game 2 (line 5): cannot play 2.Ke3\n"},
        {"bad FEN", good + "[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n\n1. e4 *\n",
         "# Skipped game 2 (line 5): the FEN tag is not a position: 8/8/8/8/8/8/8/8 w - - 0 1\n"},
        // The message names as much of it as the reader keeps.
        {"overlong move", good + "1. e4 " + std::string(200, 'e') + " *\n",
         "# Skipped game 2 (line 5): cannot play 1..." + std::string(PgnTokenSize, 'e') + "\n"},
    };
    Record e4e5 = booktest::recordOf("1.e4 e5", 0);
    for (const Case& c : cases) {
        ScratchDir dir;
        Built built = buildBook(dir, "games.pgn", c.text + "\n" + good);
        EXPECT_TRUE(contains(built.output, c.message)) << c.what << "\n" << built.output;
        EXPECT_EQ((built.counts[{e4e5.bookKey, e4e5.checkKey}]), 2u) << c.what;
    }
}

// The reader takes its input in pieces of any size: one byte at a time
// gives what the whole text at once gives.
TEST(PgnBook, ReadsTextInPiecesOfAnySize) {
    Output messages{};
    struct Collected {
        std::vector<std::pair<uint32_t, uint32_t>> games;  // number, positions
    };
    auto sink = [](void* context, const PgnGame& game) {
        static_cast<Collected*>(context)->games.push_back({game.number, game.count});
    };
    std::string text = withLineEnds(Games, "\r\n");
    Collected whole, bytewise;
    StdoutCapture capture;
    PgnReader* reader = new PgnReader;
    startPgn(*reader, sink, &whole, messages);
    feedPgn(*reader, text.data(), text.size());
    finishPgn(*reader);
    startPgn(*reader, sink, &bytewise, messages);
    for (char c : text) feedPgn(*reader, &c, 1);
    finishPgn(*reader);
    delete reader;
    std::string output = capture.finish();
    std::vector<std::pair<uint32_t, uint32_t>> expected = {{1, 22}, {3, 4}, {4, 12}, {5, 4}, {6, 6}};
    EXPECT_EQ(whole.games, expected);
    EXPECT_EQ(bytewise.games, expected);
    EXPECT_EQ(output, std::string(SkipMessage) + SkipMessage);

    StdoutCapture again;
    EXPECT_EQ(countPgnPositions(text.data(), text.size(), messages),
              expectedCounts(GoodGames, sizeof GoodGames / sizeof GoodGames[0]).size());
    EXPECT_EQ(countPgnPositions("", 0, messages), 0u);
}

TEST(PgnBook, MergingAddsWeightsOfEqualKeysUpToTheLimit) {
    BookRecord records[] = {{1, 1, 1}, {2, 1, 5}, {1, 1, 0xFFFFFFF0}, {1, 2, 3}, {1, 1, 0x20}, {2, 1, 1}};
    // The first two are taken as merged already, as after an earlier merge.
    std::sort(records, records + 2, recordBefore);
    uint32_t count = mergeRecords(records, 2, 6);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(records[0].bookKey, 1u);
    EXPECT_EQ(records[0].checkKey, 1u);
    EXPECT_EQ(records[0].weight, 0xFFFFFFFFu);
    EXPECT_EQ(records[1].bookKey, 2u);
    EXPECT_EQ(records[1].weight, 6u);
    EXPECT_EQ(records[2].checkKey, 2u);
    EXPECT_EQ(records[2].weight, 3u);
}

// Damaged text (characters that mean something to PGN dropped, doubled or
// put in at random, fed in random pieces) never crashes or hangs the
// reader, and no game hands on more positions than the book's moves allow.
TEST(PgnBook, DamagedTextIsReadSafely) {
    Output messages{};
    struct Check {
        static void game(void*, const PgnGame& game) { EXPECT_LE(game.count, 2u * 30u); }
    };
    const std::string significant = "[]{}()\";%$.!?*-/01=+#OxKQRBNe4\r\n \\";
    std::mt19937 rng(16);
    PgnReader* reader = new PgnReader;
    StdoutCapture capture;
    for (int round = 0; round < 300; ++round) {
        std::string text = Games;
        for (int change = 0; change < 1 + round % 20; ++change) {
            size_t at = rng() % text.size();
            switch (rng() % 3) {
            case 0: text.erase(at, 1); break;
            case 1: text.insert(at, 1, significant[rng() % significant.size()]); break;
            default: text[at] = char(rng());
            }
        }
        startPgn(*reader, Check::game, nullptr, messages);
        for (size_t at = 0; at < text.size();) {
            size_t piece = std::min<size_t>(1 + rng() % 50, text.size() - at);
            feedPgn(*reader, text.data() + at, piece);
            at += piece;
        }
        finishPgn(*reader);
    }
    capture.finish();
    delete reader;
}

// Random games reach more distinct positions than the record array holds:
// once merging no longer frees enough of it, the book is full, the games
// from there on are left out, and what was collected is written whole.
TEST(PgnBook, AFullBookIsReportedAndWrittenAsFarAsItGoes) {
    Output messages{};
    std::mt19937 rng(30);
    std::string text;
    constexpr int GameCount = 18000;
    for (int game = 0; game < GameCount; ++game) {
        Board board = movetest::startBoard();
        for (int ply = 0; ply < 60; ++ply) {
            MoveList list;
            generateMoves(board, &list, AllPieceTypes, GenAll, true);
            if (list.count == 0) break;
            Move move = list.moves[rng() % list.count];
            char san[SanBufferSize];
            writeSan(board, move, san, NoSuffix);
            if (ply % 2 == 0) text += std::to_string(ply / 2 + 1) + ".";
            text += san;
            text += ' ';
            makeMove(board, move);
        }
        text += "*\n";
    }
    ScratchDir dir;
    writeText(dir.file("random.pgn"), text);
    StdoutCapture capture;
    makeBook(dir.file("random.pgn").c_str(), messages);
    std::string output = capture.finish();
    EXPECT_TRUE(contains(output, "# Book full: positions from game ")) << output;
    EXPECT_FALSE(contains(output, "# Skipped")) << output.substr(0, 500);
    std::vector<Record> records;
    ASSERT_TRUE(decodeBook(readFile(dir.file("random.tbk")), records));
    EXPECT_GT(records.size(), MaxBookRecords - MaxBookRecords / 16);
    EXPECT_LE(records.size(), MaxBookRecords);
    EXPECT_TRUE(contains(output, "# Wrote " + std::to_string(records.size()) + " positions to")) << output;
    for (size_t i = 1; i < records.size(); ++i) {  // in order, every key pair once
        const Record& a = records[i - 1];
        const Record& b = records[i];
        ASSERT_TRUE(a.checkKey < b.checkKey || (a.checkKey == b.checkKey && a.bookKey < b.bookKey)) << i;
    }
}
