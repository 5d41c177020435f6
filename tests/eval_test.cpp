// The static evaluation: hand-computed scores of small positions, the lazy
// exits, the phase blend, and the colour-flip symmetry over random games.
#include <gtest/gtest.h>

#include <string>

#include "eval/eval.h"
#include "search/engine.h"
#include "tests/support/colour_flip.h"
#include "tests/support/engine_fixture.h"

namespace {

constexpr int FullWindow = 32001;

struct EvalCase {
    const char* name;
    const char* fen;
    int expected;
};

class EvalTest : public ::testing::Test {
protected:
    enginetest::EnginePtr engine = enginetest::makeEngine();

    int evalOf(const char* fen, int alpha = -FullWindow, int beta = FullWindow) {
        EXPECT_TRUE(enginetest::setPosition(*engine, fen)) << fen;
        return evaluate(engine->searchBoard, engine->pawnTable, alpha, beta);
    }
};

TEST_F(EvalTest, InitialPositionIsLevelForEitherSide) {
    EXPECT_EQ(0, evalOf("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", -50, 50));
    EXPECT_EQ(0, evalOf("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", -50, 50));
}

// Worked through term by term; each comment names what decides the number.
TEST_F(EvalTest, HandComputedScores) {
    const EvalCase cases[] = {
        // 300 / 4 + simplification 20 - knight g1 6, bare king e5 5*20-150,
        // white king endgame e1 5.
        {"knight alone is divided by four", "8/8/8/4k3/8/8/8/4K1N1 w - - 0 1", 144},
        {"same, black to move", "8/8/8/4k3/8/8/8/4K1N1 b - - 0 1", -144},
        // 900 + 20, bare king e8 5*5-150, white king e1 endgame 5.
        {"bare king on the edge", "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 1050},
        // Bare king e5 5*20-150, queen distance 4 gives 6.
        {"bare king in the centre", "8/8/8/4k3/8/8/8/3QK3 w - - 0 1", 981},
        // Non-pawn material 3200: MG 391, EG 388, (779 * 800) / 1600.
        {"blend at 3200 truncates", "q1r4k/8/8/8/8/8/8/1QQ3K1 w - - 0 1", 389},
        {"blend at 3200 truncates toward zero", "q1r4k/8/8/8/8/8/8/1QQ3K1 b - - 0 1", -389},
    };
    for (const EvalCase& c : cases) EXPECT_EQ(c.expected, evalOf(c.fen)) << c.name;
}

// Castling rights feed only the middlegame sum, and only while the enemy
// has a queen to attack an uncastled king with.
TEST_F(EvalTest, CastlingRightsCountAgainstAQueen) {
    const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w ";
    const char* noBlackQueen = "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w ";
    auto withRights = [&](const char* placement, const char* rights) {
        return evalOf((std::string(placement) + rights + " - 0 1").c_str());
    };
    EXPECT_EQ(-20, withRights(start, "kq") - withRights(start, "KQkq"));
    EXPECT_EQ(-10, withRights(start, "Qkq") - withRights(start, "KQkq"));
    EXPECT_EQ(10, withRights(start, "KQq") - withRights(start, "KQkq"));
    EXPECT_EQ(0, withRights(noBlackQueen, "kq") - withRights(noBlackQueen, "KQkq"));
}

// A window far above the score stops after the material terms (steps 1-5),
// which makes them visible one at a time.
TEST_F(EvalTest, FirstLazyExitReturnsMaterialTerms) {
    const EvalCase cases[] = {
        {"white bishop a7 shut in by b6", "4k3/B7/1p6/8/8/8/8/4K3 w - - 0 1", 300 - 120 - 100},
        {"black bishop h2 shut in by g3", "4k3/8/8/8/8/6P1/7b/4K3 w - - 0 1", 100 - (300 - 120)},
        {"both white bishops trapped, pair kept", "4k3/B6B/1p4p1/8/8/8/8/4K3 w - - 0 1", 625 - 240 - 200},
        {"bishop without the b6 pawn", "4k3/B7/8/1p6/8/8/8/4K3 w - - 0 1", 300 - 100},
        {"lone knight divided by four", "8/8/8/4k3/8/8/8/4K1N1 w - - 0 1", 75},
        {"rook and bishop against rook divided", "4k2r/8/8/8/8/8/8/2B1K2R w - - 0 1", 200 - 125},
        {"bishop pair counted before the division", "4k1b1/8/8/8/8/8/8/2B1KB2 w - - 0 1", 156 - 75},
        {"rook alone is not divided", "4k3/8/8/8/8/8/8/4K2R b - - 0 1", -500},
        {"rook for knight is not divided", "4k1n1/8/8/8/8/8/8/4K2R w - - 0 1", 200},
        {"missing minor with majors equal", "r1n1k3/p7/8/8/8/8/P7/R3K3 b - - 0 1", 900 - (600 - 80)},
        {"missing major with minors equal", "4k3/p7/8/8/8/8/P7/R3K3 w - - 0 1", 600 - (100 - 80)},
        {"queen against two rooks is balanced", "r3k2r/p7/8/8/8/8/P7/3QK3 w - - 0 1", 1000 - 1100},
        {"no imbalance without pawns on both sides", "4k3/p7/8/8/8/8/8/R3K3 w - - 0 1", 400},
    };
    for (const EvalCase& c : cases) {
        EXPECT_EQ(c.expected, evalOf(c.fen, 20000, 20001)) << c.name;
        EXPECT_EQ(c.expected, evalOf(c.fen, -20001, -20000)) << c.name;
    }
}

TEST_F(EvalTest, LazyExitLeavesThePawnTableAlone) {
    const char* fen = "r3k3/pp6/8/8/8/8/PP6/R3K3 w - - 0 1";
    ASSERT_TRUE(enginetest::setPosition(*engine, fen));
    const Board& board = engine->searchBoard;
    const PawnInfo& entry = engine->pawnTable.entries[board.pawnKey % engine->pawnTable.entryCount];
    evaluate(engine->searchBoard, engine->pawnTable, 5000, 5001);
    EXPECT_EQ(0u, entry.pawnKey);
    evaluate(engine->searchBoard, engine->pawnTable, -FullWindow, FullWindow);
    EXPECT_EQ(board.pawnKey, entry.pawnKey);
}

// A window just outside the material count still sees the pawns: the second
// exit returns base plus pawn score, without the piece terms.
TEST_F(EvalTest, SecondLazyExitAddsThePawnScore) {
    // Material 0, pawns: doubled isolated c-pawns -50 against h7 -19.
    const char* fen = "r3k3/7p/8/8/8/2P5/2P5/R3K3 w - - 0 1";
    int base = 100 + 5 * (5 - 2);  // an extra pawn, and Black keeps two pieces
    EXPECT_EQ(base - 31, evalOf(fen, base + 300, base + 301));
}

// The twin with colours and ranks exchanged must score the same for its own
// side to move; every term is written for both colours alike.
TEST(EvalSymmetry, ColourFlippedTwinsScoreAlike) {
    auto engine = enginetest::makeEngine();
    auto twin = enginetest::makeEngine();
    int positions = 0;
    fliptest::forRandomPositions(40, 120, 20240601u, [&](const Board& board) {
        std::string fen = fliptest::boardFen(board), flipped = fliptest::flippedFen(board);
        ASSERT_TRUE(enginetest::setPosition(*engine, fen.c_str())) << fen;
        ASSERT_TRUE(enginetest::setPosition(*twin, flipped.c_str())) << flipped;
        ASSERT_EQ(evaluate(engine->searchBoard, engine->pawnTable, -FullWindow, FullWindow),
                  evaluate(twin->searchBoard, twin->pawnTable, -FullWindow, FullWindow))
            << fen;
        ++positions;
    });
    EXPECT_GT(positions, 3000);
}

// Away from pawn endings the side to move only changes the sign.
TEST(EvalSymmetry, SideToMoveOnlyNegates) {
    auto engine = enginetest::makeEngine();
    int positions = 0;
    fliptest::forRandomPositions(10, 100, 7u, [&](const Board& board) {
        if (board.pieceCount[White] == board.codeCount[makePiece(White, Pawn)] + 1u &&
            board.pieceCount[Black] == board.codeCount[makePiece(Black, Pawn)] + 1u)
            return;
        std::string fen = fliptest::boardFen(board);
        std::string other = fen;
        other[other.find(board.sideToMove == White ? " w " : " b ") + 1] = board.sideToMove == White ? 'b' : 'w';
        // The other side to move may leave a king in check that cannot be.
        if (!enginetest::setPosition(*engine, other.c_str())) return;
        int otherScore = evaluate(engine->searchBoard, engine->pawnTable, -FullWindow, FullWindow);
        ASSERT_TRUE(enginetest::setPosition(*engine, fen.c_str()));
        ASSERT_EQ(-otherScore, evaluate(engine->searchBoard, engine->pawnTable, -FullWindow, FullWindow)) << fen;
        ++positions;
    });
    EXPECT_GT(positions, 500);
}

TEST(SliderMobility, CountsEmptySquaresAndTheFirstEnemy) {
    Board board;
    // Rook d4: up to d7 (black pawn, counted), down to d1 (own king stops it
    // before), left to a4, right to f4 then own knight g4.
    ASSERT_EQ(0, movetest::loadPosition(board, "4k3/3p4/8/8/3R2N1/8/8/3K4 w - - 0 1"));
    EXPECT_EQ(3 + 2 + 3 + 2, sliderMobility(board, Rook, White, 27));
    // Bishop c1 in the corner region: b2 a3 on one side, d2 e3 f4 g5 h6 on the other.
    ASSERT_EQ(0, movetest::loadPosition(board, "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1"));
    EXPECT_EQ(7, sliderMobility(board, Bishop, White, 2));
    // The same bishop seen as Black's: the white king is not in its lines.
    ASSERT_EQ(0, movetest::loadPosition(board, "4k3/8/8/8/8/8/1P1P4/2b1K3 w - - 0 1"));
    EXPECT_EQ(2, sliderMobility(board, Bishop, Black, 2));
}

}  // namespace
