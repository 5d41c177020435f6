// Endgame tables: random three- and four-piece positions, where the engine's
// answer is compared with the library's own on bitboards built here; the
// root move keeping the result; the tree probes; the fifty-move count,
// castling and en passant; and the fallbacks with no tables or a wrong path.
//
// The tables are the project's shared test set beside the source tree; a
// machine without them, or a build without the library, skips these tests.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>
#include <vector>

#include "endgame/tablebase.h"
#include "movegen/movegen.h"
#include "search/search.h"
#include "tests/support/engine_fixture.h"

#ifdef TAVRIK_HAVE_FATHOM
#include <tbprobe.h>
#endif

using namespace enginetest;

namespace {

const std::string TableFolder = TAVRIK_SYZYGY_DIR;

bool folderExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Every test leaves the library without tables, since it keeps them for
// the whole process.
class Tablebases : public testing::Test {
protected:
    void SetUp() override {
        if (!tablebasesCompiled()) GTEST_SKIP() << "this build has no table support (no libfathom)";
        if (!folderExists(TableFolder)) GTEST_SKIP() << "no endgame tables at " << TableFolder;
        set = loadTablebases(TableFolder.c_str());
        ASSERT_EQ(set.largestPieces, 4u);
        ASSERT_EQ(set.tableCount, 35u);
    }
    void TearDown() override { loadTablebases(""); }

    TablebaseSet set{};
};

EnginePtr tableEngine(uint32_t depth, uint32_t pieces) {
    EnginePtr engine = makeUntimedEngine(depth);
    engine->tablebasePieces = pieces;
    return engine;
}

struct Searched {
    int score;
    Move move;
    uint64_t nodes;
    uint32_t tableHits;
};

Searched search(SearchEngine& engine) {
    MoveList list;
    generateMoves(engine.searchBoard, &list, AllPieceTypes, GenAll, true);
    int score = searchPosition(engine, &list);
    return {score, list.moves[0], engine.nodeCount, engine.tablebaseHits};
}

#ifdef TAVRIK_HAVE_FATHOM

// The library's WDL straight from the squares, fifty-move count taken as
// zero: an answer that shares nothing with the engine's own conversion.
int referenceWdl(const Board& board) {
    uint64_t colours[2] = {0, 0}, types[8] = {};
    for (int square = 0; square < 64; ++square) {
        int code = board.squares[square];
        if (code == Empty) continue;
        colours[pieceColour(code)] |= uint64_t(1) << square;
        types[pieceType(code)] |= uint64_t(1) << square;
    }
    unsigned ep = board.epSquare == NoSquare ? 0 : board.epSquare;
    unsigned result = tb_probe_wdl(colours[White], colours[Black], types[King], types[Queen], types[Rook],
                                   types[Bishop], types[Knight], types[Pawn], 0, 0, ep, board.sideToMove == White);
    EXPECT_NE(result, TB_RESULT_FAILED);
    return int(result) - TB_DRAW;
}

// The kinds a root score tells apart.
int resultClass(int wdl) { return wdl == 2 ? 1 : wdl == -2 ? -1 : 0; }
int scoreClass(int score) { return score >= TablebaseWinBound ? 1 : score <= -TablebaseWinBound ? -1 : 0; }

struct Material {
    const char* white;  // pieces besides the king, as FEN letters
    const char* black;
};

// Three- and four-piece material, with the endings the games are played
// from; each is searched with either side to move.
const Material Materials[] = {
    {"Q", ""},  {"R", ""},  {"P", ""},  {"", "P"},  {"B", ""},  {"QR", ""}, {"BN", ""},
    {"PP", ""}, {"Q", "R"}, {"R", "P"}, {"P", "R"}, {"P", "P"}, {"R", "B"}, {"N", "P"},
    {"Q", "P"}, {"B", "P"}, {"R", "N"}, {"Q", "Q"}, {"RP", ""}, {"", "NN"},
};

char pieceLetter(char letter, bool white) { return white ? letter : char(letter - 'A' + 'a'); }

std::string placementFen(const char* squares) {
    std::string fen;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            char c = squares[rank * 8 + file];
            if (c == 0) {
                ++empty;
                continue;
            }
            if (empty) fen += char('0' + empty);
            empty = 0;
            fen += c;
        }
        if (empty) fen += char('0' + empty);
        if (rank) fen += '/';
    }
    return fen;
}

// A random legal position of the material with the given side to move.
bool randomPosition(std::mt19937& random, const Material& material, bool whiteToMove, Board& board) {
    char squares[64] = {};
    std::string white = std::string("K") + material.white, black = std::string("K") + material.black;
    for (int side = 0; side < 2; ++side) {
        for (char letter : side == 0 ? white : black) {
            int square;
            do square = int(random() % 64);
            while (squares[square] != 0 || (letter == 'P' && (square < 8 || square >= 56)));
            squares[square] = pieceLetter(letter, side == 0);
        }
    }
    std::string fen = placementFen(squares) + (whiteToMove ? " w - - 0 1" : " b - - 0 1");
    PositionFault fault;
    initBoard(board);
    return readFen(board, fen.c_str(), fault) == 0 && fault == PositionSound;
}

// A pawn of the side to move beside an enemy pawn that has just stepped
// two squares, kings placed at random: en passant is possible unless a pin
// or a check forbids it.
bool randomEnPassant(std::mt19937& random, bool whiteToMove, Board& board) {
    char squares[64] = {};
    int file = int(random() % 8);
    int side = random() % 2 ? 1 : -1;
    if (file + side < 0 || file + side > 7) side = -side;
    int rank = whiteToMove ? 4 : 3;  // where the enemy pawn stands now
    int step = whiteToMove ? 1 : -1;
    squares[rank * 8 + file] = whiteToMove ? 'p' : 'P';
    squares[rank * 8 + file + side] = whiteToMove ? 'P' : 'p';
    int target = (rank + step) * 8 + file;
    for (char king : {'K', 'k'}) {
        int square;
        do square = int(random() % 64);
        while (squares[square] != 0 || square == target || square == (rank + 2 * step) * 8 + file);
        squares[square] = king;
    }
    std::string fen =
        placementFen(squares) + (whiteToMove ? " w - " : " b - ") + char('a' + file) + char('1' + rank + step) + " 0 1";
    PositionFault fault;
    initBoard(board);
    return readFen(board, fen.c_str(), fault) == 0 && fault == PositionSound && board.epSquare != NoSquare;
}

std::string fenOf(const Board& board) {
    char text[FenBufferSize];
    writeFen(board, text, sizeof text);
    return text;
}

// The probe agrees with the library, the root answer keeps the result, and
// it needed no search.
void checkAgainstTables(const Board& position) {
    Board board;
    initBoard(board);
    copyPosition(board, position);
    std::string fen = fenOf(board);
    int expected = referenceWdl(board);
    int wdl = 99;
    ASSERT_TRUE(probeWdl(board, wdl)) << fen;
    EXPECT_EQ(wdl, expected) << fen;

    MoveList list;
    generateMoves(board, &list, AllPieceTypes, GenAll, true);
    if (list.count == 0) return;  // mate and stalemate never reach the tables
    EnginePtr engine = tableEngine(MaxPly, 4);
    newGame(*engine, &board);
    Searched root = search(*engine);
    EXPECT_EQ(scoreClass(root.score), resultClass(expected)) << fen << " scored " << root.score;
    EXPECT_EQ(root.nodes, 0u) << fen;
    EXPECT_EQ(root.tableHits, 1u) << fen;
    Move move = root.move;
    makeMove(board, move);
    EXPECT_EQ(referenceWdl(board), -expected) << fen << " then " << movetest::coordinateText(move);
}

#endif

}  // namespace

#ifdef TAVRIK_HAVE_FATHOM

TEST_F(Tablebases, RandomPositionsMatchTheTablesAndKeepTheResult) {
    std::mt19937 random(20261221);
    int results[5] = {};
    for (const Material& material : Materials) {
        for (bool whiteToMove : {true, false}) {
            for (int found = 0; found < 12;) {
                Board board;
                if (!randomPosition(random, material, whiteToMove, board)) continue;
                ++found;
                ++results[referenceWdl(board) + 2];
                checkAgainstTables(board);
            }
        }
    }
    // The sample holds wins, draws and losses alike.
    EXPECT_GT(results[0], 20);
    EXPECT_GT(results[2], 20);
    EXPECT_GT(results[4], 20);
}

TEST_F(Tablebases, EnPassantPositionsMatchTheTables) {
    std::mt19937 random(7);
    int captures = 0;
    for (bool whiteToMove : {true, false}) {
        for (int found = 0; found < 40;) {
            Board board;
            if (!randomEnPassant(random, whiteToMove, board)) continue;
            ++found;
            checkAgainstTables(board);
            // Most of them have the capture among their legal moves.
            MoveList list;
            generateMoves(board, &list, AllPieceTypes, GenAll, true);
            for (uint32_t i = 0; i < list.count; ++i)
                if (list.moves[i].to == board.epSquare && pieceType(list.moves[i].movingPiece) == Pawn) ++captures;
        }
    }
    EXPECT_GT(captures, 40);
}

// The library counts in plies with the fifty-move rule: a win that takes
// longer than the moves left is scored as the draw it is.
TEST_F(Tablebases, FiftyMoveCountSpoilsALongWin) {
    struct Case {
        const char* fen;
        int score;
    };
    const Case cases[] = {
        {"8/8/8/3k4/8/8/8/KR6 w - - 0 1", TablebaseWin},    {"8/8/8/3k4/8/8/8/KR6 w - - 90 1", 0},
        {"8/8/8/3k4/8/8/8/KR6 b - - 0 1", -TablebaseWin},   {"8/8/8/3k4/8/8/8/KR6 b - - 95 1", 0},
        {"k7/8/1K6/8/8/8/8/2Q5 w - - 98 1", MateValue - 1},  // a mate in one still wins, and says so
    };
    for (const Case& c : cases) {
        EnginePtr engine = tableEngine(MaxPly, 4);
        ASSERT_TRUE(setPosition(*engine, c.fen));
        Searched root = search(*engine);
        EXPECT_EQ(root.score, c.score) << c.fen;
        EXPECT_EQ(root.nodes, 0u) << c.fen;
    }
}

// A won position at the root: the move the tables choose shortens the way
// to the next capture or pawn move, move after move, and the mate comes
// with its own score.
TEST_F(Tablebases, RootMovesMakeProgress) {
    EnginePtr engine = tableEngine(MaxPly, 4);
    ASSERT_TRUE(setPosition(*engine, "8/8/8/4k3/8/8/8/KQ6 w - - 0 1"));
    bool mated = false;
    for (int ply = 0; ply < 40 && !mated; ++ply) {
        Searched root = search(*engine);
        ASSERT_TRUE(playMove(*engine, root.move));
        MoveList replies;
        generateMoves(engine->gameBoard, &replies, AllPieceTypes, GenAll, true);
        mated = replies.count == 0 && isInCheck(engine->gameBoard);
        int expected = mated ? MateValue - 1 : ply % 2 == 0 ? TablebaseWin : -TablebaseWin;
        EXPECT_EQ(root.score, expected) << ply;
        // The line holds the move and, unless it mates, the reply.
        EXPECT_EQ(engine->pvTable[0].length, mated ? 1u : 2u) << ply;
    }
    EXPECT_TRUE(mated) << "a queen mates a lone king within 20 moves";
}

// The root answer keeps to the moves it is given ("searchmoves").
TEST_F(Tablebases, RootChoiceStaysWithinTheGivenMoves) {
    Board board;
    ASSERT_EQ(movetest::loadPosition(board, "8/8/8/4k3/8/8/2r5/KQ6 w - - 0 1"), 0);
    MoveList list;
    generateMoves(board, &list, AllPieceTypes, GenAll, true);
    MoveList others;  // every move but the capture of the rook
    others.count = 0;
    for (uint32_t i = 0; i < list.count; ++i)
        if (movetest::coordinateText(list.moves[i]) != "b1c2") others.moves[others.count++] = list.moves[i];
    uint32_t given = others.count;
    int score = 1;
    ASSERT_TRUE(chooseTablebaseMove(board, list, score));
    EXPECT_EQ(movetest::coordinateText(list.moves[0]), "b1c2");
    EXPECT_EQ(score, TablebaseWin);
    ASSERT_TRUE(chooseTablebaseMove(board, others, score));
    EXPECT_EQ(others.count, given);
    EXPECT_NE(movetest::coordinateText(others.moves[0]), "b1c2");
    EXPECT_EQ(score, TablebaseWin) << "the queen keeps the win without taking at once";
}

// In the tree: a capture into four pieces is answered by the WDL tables,
// and the answer settles the search; a probe depth beyond the search asks
// nothing, and then the search is the one without tables.
TEST_F(Tablebases, TreeProbesAfterCaptures) {
    const char* fen = "4k3/8/8/8/8/8/3r4/n2Q1K2 w - - 0 1";  // Qxd2 leaves queen against knight
    EnginePtr plain = makeUntimedEngine(5);
    ASSERT_TRUE(setPosition(*plain, fen));
    Searched without = search(*plain);
    EXPECT_EQ(without.tableHits, 0u);
    EXPECT_LT(without.score, TablebaseWinBound);

    EnginePtr probing = tableEngine(5, 4);
    ASSERT_TRUE(setPosition(*probing, fen));
    Searched with = search(*probing);
    EXPECT_GT(with.tableHits, 0u);
    EXPECT_GE(with.score, TablebaseWinBound);
    EXPECT_LT(with.score, MateBound) << "a table win is no mate score";
    EXPECT_EQ(movetest::coordinateText(with.move), "d1d2");

    EnginePtr deep = tableEngine(5, 4);
    deep->tablebaseProbeDepth = 100;
    ASSERT_TRUE(setPosition(*deep, fen));
    Searched skipped = search(*deep);
    EXPECT_EQ(skipped.tableHits, 0u);
    EXPECT_EQ(skipped.nodes, without.nodes);
    EXPECT_EQ(skipped.score, without.score);
}

// Tables have no castling: a position with castling rights is searched.
// A fifty-move count above zero leaves the WDL tables out as well.
TEST_F(Tablebases, CastlingRightsAndFiftyMoveCountAreNotProbed) {
    Board board;
    ASSERT_EQ(movetest::loadPosition(board, "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1"), 0);
    int wdl = 0;
    EXPECT_FALSE(probeWdl(board, wdl));
    EnginePtr engine = tableEngine(3, 4);
    newGame(*engine, &board);
    Searched root = search(*engine);
    EXPECT_GT(root.nodes, 0u);
    EXPECT_EQ(root.tableHits, 0u);

    ASSERT_EQ(movetest::loadPosition(board, "4k3/8/8/8/8/8/8/R3K3 w - - 3 1"), 0);
    EXPECT_FALSE(probeWdl(board, wdl));
    ASSERT_EQ(movetest::loadPosition(board, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1"), 0);
    EXPECT_TRUE(probeWdl(board, wdl));
    EXPECT_EQ(wdl, 2);
}

#endif

// Without tables, or with a path that holds none, the engine searches as if
// there were no tables at all: the same nodes, the same move.
TEST(TablebaseFallback, NoPathAndWrongPathSearchAsBefore) {
    const char* fens[] = {"8/8/8/4k3/8/8/2r5/KQ6 w - - 0 1", "4k3/8/8/8/8/8/3r4/n2Q1K2 w - - 0 1",
                          "8/8/4k3/8/4P3/4K3/8/8 b - - 0 1"};
    for (const char* fen : fens) {
        EnginePtr reference = makeUntimedEngine(5);
        ASSERT_TRUE(setPosition(*reference, fen));
        Searched expected = search(*reference);
        EXPECT_GT(expected.nodes, 0u);

        for (const char* path : {"", "/nonexistent/syzygy", "/tmp"}) {
            TablebaseSet set = loadTablebases(path);
            EXPECT_EQ(set.largestPieces, 0u) << path;
            EXPECT_EQ(set.tableCount, 0u) << path;
            Board board;
            ASSERT_EQ(movetest::loadPosition(board, fen), 0);
            int wdl = 0;
            EXPECT_FALSE(probeWdl(board, wdl)) << path;
            EnginePtr engine = tableEngine(5, set.largestPieces);
            ASSERT_TRUE(setPosition(*engine, fen));
            Searched searched = search(*engine);
            EXPECT_EQ(searched.nodes, expected.nodes) << fen << " " << path;
            EXPECT_EQ(searched.score, expected.score) << fen << " " << path;
            EXPECT_EQ(movetest::coordinateText(searched.move), movetest::coordinateText(expected.move));
            EXPECT_EQ(searched.tableHits, 0u);
        }
    }
    loadTablebases("");
}

// Loading a wrong path after a good one leaves no tables behind.
TEST_F(Tablebases, WrongPathReplacesLoadedTables) {
    Board board;
    ASSERT_EQ(movetest::loadPosition(board, "8/8/8/4k3/8/8/8/KQ6 w - - 0 1"), 0);
    int wdl = 0;
    EXPECT_TRUE(probeWdl(board, wdl));
    TablebaseSet none = loadTablebases("/nonexistent/syzygy");
    EXPECT_EQ(none.largestPieces, 0u);
    EXPECT_FALSE(probeWdl(board, wdl));
    MoveList list;
    generateMoves(board, &list, AllPieceTypes, GenAll, true);
    int score = 0;
    EXPECT_FALSE(chooseTablebaseMove(board, list, score));
}
