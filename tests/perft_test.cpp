// Perft against vendored reference counts: the standard test positions and
// a few en-passant positions where the capture's legality turns on a line.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "movegen/movegen.h"
#include "search/engine.h"
#include "tests/perft_reference.h"
#include "tests/support/case_name.h"
#include "tests/support/board_compare.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/move_text.h"
#include "tests/support/perft_check.h"

namespace {

// Each root move's count beside the reference, for the moves that differ.
std::string divideReport(Board& board, const PerftReference& reference) {
    // Moves are struck off here as the generator produces them, so whatever remains at the end was
    // never generated.
    std::map<std::string, uint64_t> expected;
    for (unsigned i = 0; i < reference.divideCount; ++i)
        expected[reference.divide[i].move] = reference.divide[i].leaves;
    MoveList list;
    generateMoves(board, &list, AllPieceTypes, GenAll, true);
    std::string report;
    for (uint32_t i = 0; i < list.count; ++i) {
        const std::string text = movetest::coordinateText(list.moves[i]);
        makeMove(board, list.moves[i]);
        // The root move has used up one ply. The count must be taken before the move is unmade,
        // and the board must be back at the root before the next one is played.
        const uint64_t leaves = perftBoard(board, reference.depth - 1);
        unmakeMove(board, list.moves[i]);
        auto found = expected.find(text);
        if (found == expected.end())
            report += "  " + text + ": " + std::to_string(leaves) + " (not a legal move)\n";
        else if (found->second != leaves)
            report +=
                "  " + text + ": " + std::to_string(leaves) + " instead of " + std::to_string(found->second) + "\n";
        // Erasing also exposes duplicates: a move generated twice is not found the second time and
        // is reported as not legal.
        if (found != expected.end()) expected.erase(found);
    }
    for (const auto& missing : expected) report += "  " + missing.first + ": missing\n";
    // Empty when every root move agrees, which can happen if the wrong total was at a shallower
    // depth than the one divided.
    return report;
}

class PerftReferenceTest : public ::testing::TestWithParam<PerftReference> {};

TEST_P(PerftReferenceTest, CountsMatchAtEveryDepth) {
    const PerftReference& reference = GetParam();
    Board board;
    ASSERT_EQ(movetest::loadPosition(board, reference.fen), 0);
    for (unsigned depth = 1; depth <= reference.depth; ++depth) {
        // One board serves all depths and then divideReport, so perftBoard has to hand it back
        // unchanged.
        const uint64_t leaves = perftBoard(board, depth);
        if (leaves != reference.leaves[depth - 1]) {
            ADD_FAILURE() << "depth " << depth << ": " << leaves << " instead of " << reference.leaves[depth - 1]
                          << "\nroot moves at depth " << reference.depth << ":\n"
                          << divideReport(board, reference);
            // Stops at the first wrong depth, because deeper totals contain the same error and
            // would repeat the long report.
            return;
        }
    }
}

// The colour-mirrored position has the same tree.
TEST_P(PerftReferenceTest, MirroredPositionCountsTheSame) {
    const PerftReference& reference = GetParam();
    // The side to move changes with the colours, so the same counts now test the other side's pawn
    // directions, castling and en passant.
    const std::string fen = perftcheck::mirrorFen(reference.fen);
    Board board;
    ASSERT_EQ(movetest::loadPosition(board, fen.c_str()), 0) << fen;
    // Capped to save time: position4 has 422333 leaves at depth 4 but 15833292 at depth 5.
    const unsigned depth = reference.depth > 4 ? 4 : reference.depth;
    EXPECT_EQ(perftBoard(board, depth), reference.leaves[depth - 1]) << fen;
}

// Every check at every node, to a depth that keeps the walk short.
TEST_P(PerftReferenceTest, CheckedWalkKeepsTheBoardExact) {
    const PerftReference& reference = GetParam();
    Board board;
    ASSERT_EQ(movetest::loadPosition(board, reference.fen), 0);
    // Index 2 is the depth 3 count. Kiwipete with 97862 stops at depth 3; the start position with
    // 8902 goes on to 197281 leaves at depth 4.
    const unsigned depth = reference.leaves[2] > 20000 ? 3 : 4;
    const perftcheck::CheckedPerft result = perftcheck::checkedPerft(board, depth);
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(result.leaves, reference.leaves[depth - 1]);
}

INSTANTIATE_TEST_SUITE_P(Positions, PerftReferenceTest, ::testing::ValuesIn(PerftReferences), casename::CaseName());

// Guards against a case dropping out of the table unnoticed; the number has to change whenever a
// case is added or removed.
TEST(PerftTest, AllReferenceCasesRan) { EXPECT_EQ(sizeof PerftReferences / sizeof PerftReferences[0], 11u); }

TEST(PerftTest, DepthZeroIsOneLeafAndNoMovesGiveNone) {
    const char* const positions[] = {
        "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",  // checkmated
        "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",                                 // stalemated
    };
    for (const char* fen : positions) {
        Board board;
        ASSERT_EQ(movetest::loadPosition(board, fen), 0) << fen;
        EXPECT_EQ(perftBoard(board, 0), 1u) << fen;
        // A finished game above the asked depth adds no leaf, so both positions give 0 from depth
        // 1 on.
        for (unsigned depth = 1; depth <= 3; ++depth) EXPECT_EQ(perftBoard(board, depth), 0u) << fen;
    }
}

TEST(PerftTest, PromotionsCountFourTimes) {
    Board board;
    ASSERT_EQ(movetest::loadPosition(board, "8/1P6/8/8/8/8/8/k1K5 w - - 0 1"), 0);
    // Four promotions and three king steps (b1 and b2 touch the black king).
    EXPECT_EQ(perftBoard(board, 1), 7u);
}

TEST(PerftTest, EngineCountsOnItsSearchBoardAndKeepsIt) {
    enginetest::EnginePtr engine = enginetest::makeEngine();
    ASSERT_TRUE(enginetest::setPosition(*engine, PerftReferences[1].fen));
    Board before;
    initBoard(before);
    // Copied before counting, so that the comparison below shows whether every move made on the
    // search board was fully taken back.
    copyPosition(before, engine->searchBoard);
    // Entry 1 is kiwipete, where castling, captures and en passant give the unmaking code varied
    // work; its depth 3 count is 97862.
    EXPECT_EQ(perftBoard(engine->searchBoard, 3), PerftReferences[1].leaves[2]);
    EXPECT_TRUE(samePosition(before, engine->searchBoard));
}

// Deep counts pass 2^32 (the start position at depth 8), so the count is 64-bit.
static_assert(std::is_same<decltype(perftBoard(std::declval<Board&>(), 1u)), uint64_t>::value, "64-bit count");

}  // namespace
