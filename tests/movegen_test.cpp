// Move generation, attacks, pins, the legality test of a given move and the
// checkmate test, on small positions that each show one rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "movegen/movegen.h"
#include "tests/support/case_name.h"
#include "tests/support/board_compare.h"
#include "tests/support/move_text.h"
#include "tests/support/perft_check.h"
#include "tests/support/square_name.h"

namespace {

// Returns the moves as text in the order the generator produced them, which the order-sensitive
// tests below rely on. The mode chooses between all moves and captures only.
std::vector<std::string> generated(Board& board, int mode) {
    MoveList list;
    generateMoves(board, &list, AllPieceTypes, mode, true);
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < list.count; ++i) texts.push_back(movetest::coordinateText(list.moves[i]));
    return texts;
}

// Matches the whole text, so a promotion is found only with its letter: "b7a8" does not match
// "b7a8q".
bool contains(const std::vector<std::string>& moves, const std::string& move) {
    return std::find(moves.begin(), moves.end(), move) != moves.end();
}

// Every move is followed by a space, the last one included, so expected strings written out by
// hand must end in a space too. An empty list gives an empty string.
std::string joined(const std::vector<std::string>& moves) {
    std::string text;
    for (const std::string& move : moves) text += move + " ";
    return text;
}

TEST(GenerateMovesTest, StartPositionInPieceListOrder) {
    Board board;
    initBoard(board);
    setStartPosition(board);
    // Comparing one string checks content and order together. The pieces on a1, c1 and the other
    // blocked squares contribute nothing, so b1 comes first, and each pawn's single step precedes
    // its double step.
    EXPECT_EQ(joined(generated(board, GenAll)),
              "b1a3 b1c3 g1f3 g1h3 a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 ");
}

// The present and absent lists name only the moves that show the rule; the count catches any
// surplus or loss they do not mention. In PinnedKnightHasNoMoves the count of 4 is the king's d1,
// d2, f1 and f2, since its own knight occupies e2. In EnPassantPawnBlocksTheFileItOpens the 7 are
// two pawn moves and five king moves.
struct GenerationCase {
    const char* name;
    const char* fen;
    int mode;
    std::vector<std::string> present;
    std::vector<std::string> absent;
    int count;  // -1: not checked
};

// Each case is also run with the colours exchanged, so every rule is checked
// for both sides.
const GenerationCase GenerationCases[] = {
    {"PinnedKnightHasNoMoves",
     "4k3/8/8/8/4r3/8/4N3/4K3 w - - 0 1",
     GenAll,
     {"e1d1"},
     {"e2c3", "e2g3", "e2c1", "e2g1", "e2d4", "e2f4"},
     4},
    {"RookPinnedOnDiagonalHasNoMoves",
     "4k3/8/8/8/7b/8/5R2/4K3 w - - 0 1",
     GenAll,
     {"e1d1"},
     {"f2f1", "f2f3", "f2e2"},
     4},
    {"BishopPinnedOnFileHasNoMoves", "4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", GenAll, {"e1d1"}, {"e2d3", "e2f3"}, 4},
    {"PinnedPawnPushesButDoesNotCapture",
     "4k3/4r3/8/3p1p2/4P3/8/8/4K3 w - - 0 1",
     GenAll,
     {"e4e5"},
     {"e4d5", "e4f5"},
     6},
    {"DiagonallyPinnedPawnTakesItsPinner", "4k3/8/8/8/8/5b2/4P3/3K4 w - - 0 1", GenAll, {"e2f3"}, {"e2e3", "e2e4"}, -1},
    {"EnPassantOpeningTheRankIsRefused", "8/8/8/KPp4r/8/8/8/7k w - c6 0 1", GenAll, {"b5b6"}, {"b5c6"}, -1},
    {"EnPassantPawnBlocksTheFileItOpens", "3r3k/8/8/3pP3/8/8/8/3K4 w - d6 0 1", GenAll, {"e5d6", "e5e6"}, {}, 7},
    {"EnPassantPawnBlocksTheDiagonalItOpens", "1b5k/8/8/3pP3/8/8/7K/8 w - d6 0 1", GenAll, {"e5d6"}, {"e5e6"}, 6},
    {"EnPassantSquareWithoutPawnBehindIt", "4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", GenAll, {"e5e6"}, {"e5d6"}, 6},
    {"KingDoesNotStepAlongTheCheckingRank",
     "8/8/8/8/r3K3/8/8/7k w - - 0 1",
     GenAll,
     {"e4e5", "e4d5", "e4e3"},
     {"e4f4", "e4d4"},
     6},
    {"DoubleCheckLeavesOnlyKingMoves",
     "4r2k/8/8/8/8/3n4/8/R3K2B w - - 0 1",
     GenAll,
     {"e1d1", "e1f1", "e1d2"},
     {"a1a2", "h1d5", "e1e2", "e1f2"},
     3},
    {"KnightCheckIsCapturedOrEscaped",
     "7k/8/8/8/3R4/3n4/8/4K3 w - - 0 1",
     GenAll,
     {"d4d3", "e1d2"},
     {"d4d2", "d4e4", "e1f2"},
     5},
    {"CheckingDoubleStepIsTakenEnPassant", "7k/8/8/3pP3/4K3/8/8/8 w - d6 0 1", GenAll, {"e5d6", "e4d5"}, {"e5e6"}, -1},
    {"SliderCheckIsBlocked", "4r2k/8/8/8/R7/8/3B4/4K3 w - - 0 1", GenAll, {"d2e3", "a4e4"}, {"d2c3", "a4a5"}, -1},
    {"BothCastlingsQueenSideFirst", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", GenAll, {"e1c1", "e1g1"}, {}, 26},
    {"NoCastlingThroughAttackedD1", "3rk2r/8/8/8/8/8/8/R3K2R w KQk - 0 1", GenAll, {"e1g1"}, {"e1c1"}, -1},
    {"NoCastlingOntoAttackedC1", "2r1k2r/8/8/8/8/8/8/R3K2R w KQk - 0 1", GenAll, {"e1g1"}, {"e1c1"}, -1},
    {"NoCastlingThroughAttackedF1", "r3kr2/8/8/8/8/8/8/R3K2R w KQq - 0 1", GenAll, {"e1c1"}, {"e1g1"}, -1},
    {"NoCastlingOntoAttackedG1", "r3k1r1/8/8/8/8/8/8/R3K2R w KQq - 0 1", GenAll, {"e1c1"}, {"e1g1"}, -1},
    {"CastlingWhileB1IsAttacked", "1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", GenAll, {"e1c1"}, {}, -1},
    {"NoCastlingNextToTheEnemyKing", "8/8/8/8/8/8/6k1/R3K2R w KQ - 0 1", GenAll, {"e1c1"}, {"e1g1"}, -1},
    {"NoCastlingOutOfCheck", "4k3/8/8/8/8/8/4r3/R3K2R w KQ - 0 1", GenAll, {"e1e2"}, {"e1c1", "e1g1"}, -1},
    {"NoCastlingWithoutTheRook", "4k3/8/8/8/8/8/8/4K2R w KQ - 0 1", GenAll, {"e1g1"}, {"e1c1"}, -1},
    {"CapturesOnlyHasNoQuietsOrCastling",
     "r3k3/1P6/8/8/8/8/3n4/R3K2R w KQ - 0 1",
     GenCaptures,
     {"a1a8", "b7a8q", "b7a8r", "b7a8b", "b7a8n", "e1d2"},
     {"b7b8q", "e1c1", "e1f2", "h1h8"},
     6},
    {"CapturesOnlyEvasionTakesTheChecker",
     "4k3/8/8/8/8/8/4r3/R3K2R w KQ - 0 1",
     GenCaptures,
     {"e1e2"},
     {"e1d1", "a1a2"},
     1},
};

// Adds no state of its own; it only carries the case, and each of the two TEST_P bodies below runs
// once for every entry of the table.
class GenerationCaseTest : public ::testing::TestWithParam<GenerationCase> {};

// The caller passes the FEN already mirrored, while the move names are mirrored in here. The flag
// and the FEN must therefore agree, or the names would be looked up in the wrong colour's
// position.
void expectCase(const GenerationCase& c, const std::string& fen, bool mirrored) {
    Board board;
    // Returning here keeps the generator from running on a board that was not loaded.
    ASSERT_EQ(movetest::loadPosition(board, fen.c_str()), 0) << fen;
    const std::vector<std::string> moves = generated(board, c.mode);
    // Lets the table state its moves from one side only; the failure messages use the translated
    // name as well, so they fit the FEN printed next to them.
    auto name = [&](const std::string& move) { return mirrored ? perftcheck::mirrorMove(move) : move; };
    for (const std::string& move : c.present) EXPECT_TRUE(contains(moves, name(move))) << name(move) << " in " << fen;
    for (const std::string& move : c.absent) EXPECT_FALSE(contains(moves, name(move))) << name(move) << " in " << fen;
    // A negative count skips this check, leaving just the present and absent lists to decide the
    // case.
    if (c.count >= 0) {
        EXPECT_EQ(int(moves.size()), c.count) << joined(moves) << "in " << fen;
    }
}

TEST_P(GenerationCaseTest, GivesExactlyTheLegalMoves) { expectCase(GetParam(), GetParam().fen, false); }

TEST_P(GenerationCaseTest, MirroredForTheOtherColour) {
    // The count carries over unchanged, because exchanging the colours does not alter how many
    // legal moves there are.
    expectCase(GetParam(), perftcheck::mirrorFen(GetParam().fen), true);
}

// The last argument supplies the test names. GoogleTest requires them to be unique and made of
// letters, digits or underscores, so a new case needs a name of that form.
INSTANTIATE_TEST_SUITE_P(Cases, GenerationCaseTest, ::testing::ValuesIn(GenerationCases), casename::CaseName());

TEST(GenerateMovesTest, PinnedQueenSlidesTowardsThePinnerThenBack) {
    Board board;
    ASSERT_EQ(movetest::loadPosition(board, "4k3/8/8/8/7b/6Q1/8/4K3 w - - 0 1"), 0);
    const std::vector<std::string> moves = generated(board, GenAll);
    // The capture of the pinner ends the first ray; f2 lies back towards the king.
    ASSERT_GE(moves.size(), 2u);
    // The king on e1, the queen on g3 and the bishop on h4 share one diagonal, so the queen may
    // only move along it.
    EXPECT_EQ(moves[0], "g3h4");
    EXPECT_EQ(moves[1], "g3f2");
    // The queen is the only white piece on the g-file, so counting moves that start with 'g'
    // counts hers. Two means that the pair checked above is all she has.
    EXPECT_EQ(std::count_if(moves.begin(), moves.end(), [](const std::string& m) { return m[0] == 'g'; }), 2);
}

TEST(GenerateMovesTest, PromotionsComeQueenRookBishopKnight) {
    Board board;
    ASSERT_EQ(movetest::loadPosition(board, "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1"), 0);
    const std::vector<std::string> moves = generated(board, GenAll);
    // Guards the begin() + 8 below, which would run past the end of a shorter vector.
    ASSERT_GE(moves.size(), 8u);
    // Two target squares with four pieces each make eight moves. The four on the push square come
    // first, followed by the four that capture on a8.
    EXPECT_EQ(joined({moves.begin(), moves.begin() + 8}), "b7b8q b7b8r b7b8b b7b8n b7a8q b7a8r b7a8b b7a8n ");
}

TEST(GenerateMovesTest, FieldsOfAGeneratedCapture) {
    Board board;
    ASSERT_EQ(movetest::loadPosition(board, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"), 0);
    MoveList list;
    generateMoves(board, &list, AllPieceTypes, GenAll, true);
    // The push e5e6 takes index 0 and the capture index 1. Asserting the text first stops the
    // field checks from judging some other move.
    ASSERT_EQ(movetest::coordinateText(list.moves[1]), "e5d6");
    EXPECT_EQ(list.moves[1].movingPiece, makePiece(White, Pawn));
    // En passant lands on an empty square; makeMove finds the pawn itself.
    EXPECT_EQ(list.moves[1].capturedPiece, Empty);
    EXPECT_EQ(list.moves[1].promotion, Empty);
}

TEST(GenerateMovesTest, SelectorRestrictsToOnePieceType) {
    Board board;
    initBoard(board);
    setStartPosition(board);
    MoveList list;
    // Two knights with two jumps each give 4.
    generateMoves(board, &list, Knight, GenAll, true);
    EXPECT_EQ(list.count, 4u);
    // The list from the knight call is passed again, so a result of 0 also shows that generation
    // restarts the count instead of adding to it.
    generateMoves(board, &list, King, GenAll, true);
    EXPECT_EQ(list.count, 0u);
}

TEST(GenerateMovesTest, WithoutAListReusesTheBoardsOwnList) {
    Board board;
    initBoard(board);
    setStartPosition(board);
    generateMoves(board, nullptr, AllPieceTypes, GenAll, true);
    // The board keeps ownership of the list; this raw pointer is held so that its address can be
    // compared after the second call.
    const MoveList* first = board.ownMoves.get();
    // Has to stop the test on null, because the next line dereferences the pointer.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->count, 20u);
    generateMoves(board, nullptr, AllPieceTypes, GenCaptures, true);
    EXPECT_EQ(board.ownMoves.get(), first);
    // Read through the old pointer: the same list now holds no moves, since the start position has
    // no captures, and the earlier 20 are gone.
    EXPECT_EQ(first->count, 0u);
}

// The colour is that of the attacking side, which need not be the side to move.
struct AttackCase {
    const char* fen;
    int colour;
    const char* square;
    std::vector<std::string> attackers;  // in the order they are found
};

TEST(AttackersTest, FirstPieceOnEachLineKnightsAndPawns) {
    // In the fourth case e1 is found on the file, a4 and g4 on the rank, h7 on a diagonal through
    // f5 and g6, then the knight on c5 and the pawn on d5. The white king on e4 is the target
    // itself.
    const AttackCase cases[] = {
        // Kings never count, even next to the square.
        {"8/8/8/3k4/8/3K4/8/8 w - - 0 1", Black, "e4", {}},
        {"8/8/8/3k4/8/3K4/8/8 w - - 0 1", White, "e4", {}},
        // A rook behind a rook on the file counts once.
        {"7k/8/8/8/8/8/R7/R3K3 w - - 0 1", White, "a5", {"a2"}},
        // Lines in order: file, rank, the two diagonals, then knights and pawns.
        {"k7/7b/8/2np4/r3K1q1/8/8/4r3 w - - 0 1", Black, "e4", {"e1", "a4", "g4", "h7", "c5", "d5"}},
        // A pawn on the a-file attacks only the b-file.
        {"k7/8/8/8/8/8/P7/7K b - - 0 1", White, "b3", {"a2"}},
        {"k7/8/8/8/8/8/P7/7K b - - 0 1", White, "a3", {}},
        // Pawns attack forwards only.
        {"k7/1p6/8/8/8/8/8/7K w - - 0 1", Black, "c8", {}},
        {"k7/1p6/8/8/8/8/8/7K w - - 0 1", Black, "c6", {"b7"}},
        {"k7/8/8/8/8/8/1P6/7K b - - 0 1", White, "c1", {}},
        {"k7/8/8/8/8/8/1P6/7K b - - 0 1", White, "c3", {"b2"}},
    };
    for (const AttackCase& c : cases) {
        Board board;
        ASSERT_EQ(movetest::loadPosition(board, c.fen), 0) << c.fen;
        AttackerList list;
        const int count = attackersOf(board, c.colour, sq(c.square), &list);
        std::vector<std::string> found;
        for (uint32_t i = 0; i < list.count; ++i) found.push_back(movetest::squareText(list.squares[i]));
        // Comparing the joined text makes the order of discovery part of the expectation, not just
        // the set of squares.
        EXPECT_EQ(joined(found), joined(c.attackers)) << c.fen << " " << c.square;
        EXPECT_EQ(count, int(c.attackers.size()));
        // A null list asks for the number alone, which has to equal the count returned when the
        // squares are collected.
        EXPECT_EQ(attackersOf(board, c.colour, sq(c.square), nullptr), count);
    }
}

TEST(AttackersTest, CheckAndAttackedSquaresBelongToTheOpponent) {
    Board board;
    ASSERT_EQ(movetest::loadPosition(board, "4k3/8/8/8/8/8/4r3/R3K3 w - - 0 1"), 0);
    EXPECT_TRUE(isInCheck(board));
    // XOR with 1 flips between the two colours, so this asks about the opponent of the side to
    // move. The black rook on e2 reaches d2 along the rank.
    EXPECT_NE(attackersOf(board, board.sideToMove ^ 1, sq("d2"), nullptr), 0);
    // White's rook attacks a8, but White is to move.
    EXPECT_EQ(attackersOf(board, board.sideToMove ^ 1, sq("a8"), nullptr), 0);
    // The same square with the other colour: the rook on a1 sees a8 up the open file, which shows
    // that the zero above comes from the colour and not from a blocked line.
    EXPECT_NE(attackersOf(board, board.sideToMove, sq("a8"), nullptr), 0);
}

// The direction points from the king through the shielding piece to the pinner: with the king on
// e1, a bishop on d2 and a queen on c3 it is NW.
struct PinCase {
    const char* fen;
    const char* piece;
    int direction;
};

TEST(PinsTest, OnlyALoneShieldOfTheRightSliderIsPinned) {
    const PinCase cases[] = {
        {"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", "e2", N},
        {"4k3/8/8/8/8/2q5/3B4/4K3 w - - 0 1", "d2", NW},
        {"4k3/8/8/8/8/8/8/r2BK3 w - - 0 1", "d1", W},
        // Two own pieces on the line shield each other.
        {"4k3/4r3/8/8/4B3/8/4N3/4K3 w - - 0 1", "e2", NoDirection},
        // A bishop does not pin along a file, nor a rook along a diagonal.
        {"4k3/4b3/8/8/8/8/4N3/4K3 w - - 0 1", "e2", NoDirection},
        {"4k3/8/8/8/7r/8/5N2/4K3 w - - 0 1", "f2", NoDirection},
        // An enemy piece in between is no pin.
        {"4k3/4r3/8/8/8/8/4n3/4K3 w - - 0 1", "e2", NoDirection},
    };
    for (const PinCase& c : cases) {
        Board board;
        ASSERT_EQ(movetest::loadPosition(board, c.fen), 0) << c.fen;
        // Pins are computed on request and stored in the board, so this must run before
        // pinDirection is read.
        computePins(board);
        // pinDirection is indexed by piece-list slot, not by square, hence the detour through
        // listIndex.
        EXPECT_EQ(board.pinDirection[board.listIndex[sq(c.piece)]], c.direction) << c.fen;
    }
}

// movingPiece is what the move claims to move, and it may disagree with the board on purpose. The
// last field only labels a failure.
struct LegalityCase {
    const char* fen;
    const char* from;
    const char* to;
    int movingPiece;
    int promotion;
    bool legal;
    const char* why;
};

TEST(IsLegalMoveTest, JudgesMovesThatDidNotComeFromTheGenerator) {
    // N is already a direction, as PinsTest uses it, so the knight's code is called N_. All the
    // codes are white because White is to move in every case.
    const int P = makePiece(White, Pawn), N_ = makePiece(White, Knight), B = makePiece(White, Bishop);
    const int R = makePiece(White, Rook), K = makePiece(White, King);
    const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    // Several cases come in pairs that differ in one condition. The two en passant entries share
    // the target d6 and differ in the black pawn on d5; castling to g1 is refused without the
    // right and accepted with it.
    const LegalityCase cases[] = {
        {start, "e2", "e4", P, Empty, true, "double step"},
        {start, "g1", "f3", N_, Empty, true, "knight"},
        {start, "g1", "e2", N_, Empty, false, "own piece on the target"},
        {start, "e3", "e4", P, Empty, false, "nothing on the from square"},
        {start, "g1", "f3", B, Empty, false, "recorded piece differs"},
        {start, "c1", "e3", B, Empty, false, "blocked diagonal"},
        {start, "g1", "g3", N_, Empty, false, "not a knight jump"},
        {start, "g1", "f3", N_, Queen, false, "promotion of a knight"},
        {"4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", "e3", "e5", P, Empty, false, "double step off the start rank"},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e2", "d3", P, Empty, false, "diagonal onto an empty square"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5", "d6", P, Empty, true, "en passant"},
        {"4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", "e5", "d6", P, Empty, false, "en passant without a pawn"},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7", "b8", P, Empty, false, "promotion left out"},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7", "b8", P, Knight, true, "underpromotion"},
        {"4k3/8/8/8/8/8/1P6/4K3 w - - 0 1", "b2", "b3", P, Queen, false, "promotion too early"},
        {"4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", "e2", "d3", B, Empty, false, "pinned piece leaves the line"},
        {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", "e1", "g1", K, Empty, false, "castling without the right"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1", "g1", K, Empty, true, "castling"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1", "e3", K, Empty, false, "two steps up the file"},
        {"4k3/4r3/8/8/8/8/8/R3K2R w KQ - 0 1", "e1", "c1", K, Empty, false, "castling out of check"},
        {"4k3/4r3/8/8/8/8/8/R3K2R w KQ - 0 1", "e1", "e2", K, Empty, false, "step along the checking file"},
        {"8/8/8/8/8/3k4/8/4K3 w - - 0 1", "e1", "e2", K, Empty, false, "next to the enemy king"},
        {"4k3/8/8/8/8/8/4r3/R3K3 w - - 0 1", "a1", "a2", R, Empty, false, "ignores the check"},
        {"4k3/8/8/8/8/8/4r3/R3K3 w - - 0 1", "e1", "e2", K, Empty, true, "king takes the checker"},
    };
    for (const LegalityCase& c : cases) {
        Board board;
        ASSERT_EQ(movetest::loadPosition(board, c.fen), 0) << c.fen;
        Board before;
        initBoard(before);
        // The snapshot lets the end of the loop check that judging a move, legal or not, leaves
        // the position as it was.
        copyPosition(before, board);
        // capturedPiece stays zero even when the target is occupied, as when the king takes the
        // rook on e2. The expected verdicts thus rest on the squares, the claimed piece and the
        // promotion alone.
        Move move{};
        move.from = uint8_t(sq(c.from));
        move.to = uint8_t(sq(c.to));
        move.movingPiece = uint8_t(c.movingPiece);
        move.promotion = uint8_t(c.promotion);
        EXPECT_EQ(isLegalMove(board, move), c.legal) << c.why << ": " << c.from << c.to << " in " << c.fen;
        EXPECT_TRUE(samePosition(before, board)) << c.why;
    }
}

TEST(IsLegalMoveTest, RefusesSquaresOffTheBoard) {
    Board board;
    initBoard(board);
    setStartPosition(board);
    Move move{};
    // Squares run from 0 to 63, so 64 is the first value off the board. The target is valid here,
    // which leaves the from square as the one out of range.
    move.from = 64;
    move.to = 12;
    EXPECT_FALSE(isLegalMove(board, move));
    move.from = 12;
    // Now the from square is in range and the target is not, so each end is tried separately.
    move.to = NoSquare;
    EXPECT_FALSE(isLegalMove(board, move));
    // Both squares are 12 now: each is on the board, but the move goes nowhere and must be refused
    // as well.
    move.to = 12;
    EXPECT_FALSE(isLegalMove(board, move));
}

TEST(IsCheckmateTest, OnlyCheckWithoutEvasionIsMate) {
    // The second and fifth positions separate the two conditions. With the queen on f7 the black
    // king has no move but is not in check, which is stalemate; with the queen on g7, protected by
    // her king, it is in check and can neither flee nor capture.
    const struct {
        const char* fen;
        bool mate;
    } cases[] = {
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", true},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", false},   // stalemate
        {"6Qk/8/6K1/8/8/8/8/8 b - - 0 1", false},    // the king takes the checker
        {"6Qk/8/5K2/8/8/8/8/8 b - - 0 1", false},    // the king takes the checker
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", true},    // the checker is defended
        {"R6k/6pp/8/8/8/8/8/K7 b - - 0 1", true},    // back rank
        {"R5rk/6pp/8/8/8/8/8/K7 b - - 0 1", false},  // the rook takes
    };
    for (const auto& c : cases) {
        Board board;
        ASSERT_EQ(movetest::loadPosition(board, c.fen), 0) << c.fen;
        // The question is put for the side to move, so each FEN gives the move to the side whose
        // king is under test.
        EXPECT_EQ(isCheckmate(board), c.mate) << c.fen;
    }
}

}  // namespace
