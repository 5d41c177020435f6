// Static exchange evaluation: a table of exchanges worked by hand, and the
// same answer for every capture of a position and of its colour-flipped twin.
#include <gtest/gtest.h>

#include "search/search.h"
#include "tests/support/colour_flip.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/square_name.h"

namespace {

// Holds staticExchange to hand-worked results and to colour symmetry. The first test sets up each
// position, asks for the value of one move given by its two squares and checks that the board key
// is unchanged. The second walks random positions on two engines, one holding the colour-flipped
// position, and compares the answers for each legal capture.
struct ExchangeCase {
    const char* name;
    const char* fen;
    const char* from;
    const char* to;
    // Counted for the side making the move, so Black's knight capture on b8 shows its loss as a
    // negative number as well.
    int expected;
};

TEST(StaticExchange, WorkedExchanges) {
    // The figures fit pawn 100, knight and bishop 300, rook 500 and queen 900, with a promotion
    // adding 800. A side may stop when going on would cost it: in the queen-behind-rook case the
    // knight wins 100, and Black's rook would win 300 but lose 500, so 100 stands. Without the
    // queen Black's second rook has the last word, and the result is 100 - 300 = -200.
    const ExchangeCase cases[] = {
        {"pawn takes queen at once", "4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4", "d5", 800},
        {"rook takes a loose queen", "4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1", "d1", "d5", 900},
        {"rook takes a queen guarded by a pawn", "4k3/8/4p3/3q4/8/8/8/3RK3 w - - 0 1", "d1", "d5", 400},
        {"knight takes a pawn guarded by a pawn", "4k3/8/4p3/3p4/8/4N3/8/4K3 w - - 0 1", "e3", "d5", -200},
        {"queen takes a pawn guarded by a knight", "4k3/8/5n2/3p4/8/8/8/3QK3 w - - 0 1", "d1", "d5", -650},
        {"queen takes a pawn guarded by a bishop", "4k3/8/4b3/3p4/8/8/8/3QK3 w - - 0 1", "d1", "d5", -650},
        {"queen takes a pawn guarded by a rook", "3rk3/8/8/3p4/8/8/8/3QK3 w - - 0 1", "d1", "d5", -550},
        {"king takes whatever guards it", "3qk3/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1", "d2", 100},
        {"pawn takes a knight and promotes", "n3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7", "a8", 1100},
        {"pawn takes a rook: no promotion gain", "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7", "a8", 400},
        {"a pawn recapture on the last rank promotes", "1N2k3/2Pn4/8/8/8/8/8/4K3 b - - 0 1", "d7", "b8", -800},
        {"en passant finds an empty square", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5", "d6", 0},
        {"quiet promotion", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7", "a8", 800},
        {"both kings beside the square stay out", "8/8/8/3k4/4n3/5K2/8/4R3 w - - 0 1", "e1", "e4", 300},
        {"one king beside the square takes part", "8/8/8/3k4/4n3/7K/8/4R3 w - - 0 1", "e1", "e4", -200},
        {"queen behind a rook joins after it", "3r3k/3r4/8/3p4/5N2/8/3R4/3Q3K w - - 0 1", "f4", "d5", 100},
        {"without the queen the knight is lost", "3r3k/3r4/8/3p4/5N2/8/3R4/7K w - - 0 1", "f4", "d5", -200},
        {"bishop behind a guarding pawn joins", "7k/5b2/4p3/3n4/8/2N1N3/8/K7 w - - 0 1", "e3", "d5", 0},
        {"without it the knight wins a pawn", "7k/8/4p3/3n4/8/2N1N3/8/K7 w - - 0 1", "e3", "d5", 100},
        {"a rook behind its own pawn guards nothing", "3rk3/8/3p4/3n3R/8/8/8/4K3 w - - 0 1", "h5", "d5", 300},
        {"rook behind the moving rook is found", "3rk3/8/8/3p4/8/8/3R4/3R3K w - - 0 1", "d2", "d5", 100},
    };
    auto engine = enginetest::makeEngine();
    for (const ExchangeCase& c : cases) {
        ASSERT_TRUE(enginetest::setPosition(*engine, c.fen)) << c.name;
        // The key is noted before the call so that an exchange which alters the board without
        // restoring it is noticed.
        const uint32_t key = engine->searchBoard.key;
        EXPECT_EQ(c.expected, staticExchange(*engine, sq(c.from), sq(c.to))) << c.name;
        EXPECT_EQ(key, engine->searchBoard.key) << c.name;
    }
}

TEST(StaticExchange, ColourFlippedTwinsAgreeOnEveryCapture) {
    auto engine = enginetest::makeEngine();
    auto twin = enginetest::makeEngine();
    MoveList list;
    int captures = 0;
    fliptest::forRandomPositions(40, 120, 99u, [&](const Board& board) {
        // Both engines are set up from text, so each builds its position on its own and shares
        // nothing with the other.
        std::string fen = fliptest::boardFen(board), flipped = fliptest::flippedFen(board);
        ASSERT_TRUE(enginetest::setPosition(*engine, fen.c_str())) << fen;
        ASSERT_TRUE(enginetest::setPosition(*twin, flipped.c_str())) << flipped;
        generateMoves(engine->searchBoard, &list, AllPieceTypes, GenCaptures, true);
        for (uint32_t i = 0; i < list.count; ++i) {
            const Move& m = list.moves[i];
            // Only ranks are mirrored, files stay. The values are equal rather than negated
            // because each is counted for the side that captures.
            ASSERT_EQ(staticExchange(*engine, m.from, m.to),
                      staticExchange(*twin, mirrorRanks(m.from), mirrorRanks(m.to)))
                << fen << " " << movetest::coordinateText(m);
            ++captures;
        }
    });
    // Guards against passing with hardly anything compared, for instance if the positions offered
    // few captures.
    EXPECT_GT(captures, 3000);
}

}  // namespace
