// Ordering operations on a MoveList: the exact orders the search relies on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/movelist.h"

namespace {

// Entries are told apart by their `from` field, written as letters A, B, ...
MoveList listWithScores(const std::vector<int>& scores) {
    // Value initialisation sets count to 0, and the loop below uses count as the index of the next
    // free entry.
    MoveList list{};
    for (int score : scores) {
        Move& m = list.moves[list.count];
        // The letter records the starting index, so it still identifies an entry after reordering.
        m.from = uint8_t(list.count);
        m.to = uint8_t(list.count + 16);
        m.promotion = Empty;
        m.score = score;
        ++list.count;
    }
    return list;
}

// Entries are read in their current order: "BA" means the one that started second now stands
// first.
std::string order(const MoveList& list) {
    std::string text;
    for (uint32_t i = 0; i < list.count; ++i) text += char('A' + list.moves[i].from);
    return text;
}

// Index 1 holds the first 9, so B changes places with A; taking the later 9 would give "DBCA".
TEST(MoveList, SelectBestTakesTheFirstOfEqualHighestScores) {
    MoveList list = listWithScores({5, 9, 7, 9});
    selectBest(list, 0);
    EXPECT_EQ(order(list), "BACD");
    EXPECT_EQ(list.moves[0].score, 9);
    EXPECT_EQ(list.moves[1].score, 5);
}

TEST(MoveList, SelectBestLeavesTheListWhenNothingScoresHigher) {
    struct Case {
        std::vector<int> scores;
        // Entries before this index do not count: in the first case the 9 at index 1 beats the 7
        // but stays put.
        int index;
    };
    const Case cases[] = {
        {{5, 9, 7}, 2},     // last index
        {{9, 9, 3}, 0},     // an equal score is not higher
        {{8, 1, 2, 8}, 0},  // all later scores at most entry i
        {{4}, 0},           // one entry
    };
    for (const Case& c : cases) {
        MoveList list = listWithScores(c.scores);
        std::string before = order(list);
        selectBest(list, c.index);
        EXPECT_EQ(order(list), before) << "index " << c.index;
    }
}

// The 0 at index 2 wins and trades places with A. Read as unsigned, -1 would be the largest and
// the order "DBCA".
TEST(MoveList, SelectBestComparesSignedScores) {
    MoveList list = listWithScores({-5, -32000, 0, -1});
    selectBest(list, 0);
    EXPECT_EQ(order(list), "CBAD");
}

// For {1, 1, 2}, C trades places with A and the remaining tie stays, giving "CBA"; a stable sort
// would give "CAB".
TEST(MoveList, SortByScoreExchangesRatherThanShifts) {
    struct Case {
        std::vector<int> scores;
        const char* expected;
    };
    const Case cases[] = {
        {{1, 1, 2}, "CBA"},
        {{3, 1, 3, 2}, "ACDB"},
        {{}, ""},
        {{7, 7, 7}, "ABC"},
    };
    for (const Case& c : cases) {
        MoveList list = listWithScores(c.scores);
        sortByScore(list);
        EXPECT_EQ(order(list), c.expected);
    }
}

// D moves from index 3 to 0, while A, B and C each shift one place back and E stays.
TEST(MoveList, MoveToFrontKeepsTheOthersInOrder) {
    MoveList list = listWithScores({0, 0, 0, 0, 0});
    moveToFront(list, 3);
    EXPECT_EQ(order(list), "DABCE");
    moveToFront(list, 0);
    EXPECT_EQ(order(list), "DABCE");
    moveToFront(list, 4);
    EXPECT_EQ(order(list), "EDABC");
}

// C and A trade places, where moveToFront would give "CABD".
TEST(MoveList, SwapWithFirstExchangesOnlyTwoEntries) {
    MoveList list = listWithScores({0, 0, 0, 0});
    swapWithFirst(list, 2);
    EXPECT_EQ(order(list), "CBAD");
    swapWithFirst(list, 0);
    EXPECT_EQ(order(list), "CBAD");
}

TEST(MoveList, FindMoveMatchesFromToAndPromotionOnly) {
    MoveList list{};
    // The four entries differ only in promotion, so Bishop, the third one added, is found at index
    // 2.
    for (uint8_t promotion : {Queen, Rook, Bishop, Knight}) {
        Move& m = list.moves[list.count++];
        m = Move{};
        m.from = 52;
        m.to = 60;
        m.promotion = promotion;
        m.movingPiece = makePiece(White, Pawn);
    }
    Move wanted{};
    wanted.from = 52;
    wanted.to = 60;
    wanted.promotion = Bishop;
    wanted.movingPiece = 0;  // not compared
    wanted.score = 12345;
    EXPECT_EQ(findMove(list, wanted), 2);
    wanted.promotion = Empty;
    EXPECT_EQ(findMove(list, wanted), -1);
    wanted.promotion = Queen;
    wanted.to = 61;
    EXPECT_EQ(findMove(list, wanted), -1);
    MoveList empty{};
    EXPECT_EQ(findMove(empty, list.moves[0]), -1);
}

TEST(MoveList, FindMoveReturnsTheFirstOfDuplicates) {
    MoveList list = listWithScores({0, 0, 0});
    // With to copied as well, the two entries agree in all compared fields; listWithScores already
    // gave both an Empty promotion.
    list.moves[2].from = list.moves[1].from;
    list.moves[2].to = list.moves[1].to;
    EXPECT_EQ(findMove(list, list.moves[2]), 1);
}

}  // namespace
