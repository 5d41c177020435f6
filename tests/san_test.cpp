// Writing moves in SAN, the list of legal moves to one square, and the round
// trip of every legal move of random games through writer and reader.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "notation/notation.h"
#include "movegen/movegen.h"
#include "tests/support/board_compare.h"
#include "tests/support/move_text.h"
#include "tests/support/square_name.h"

using movetest::coordinateText;
using movetest::findLegalMove;
using movetest::loadPosition;

namespace {

// Checks SAN writing, the per-square move list and the way back from text to move, always against
// real boards. The table tests load a FEN, look up a legal move by its coordinates and compare
// what writeSan or legalMovesTo makes of it. The random games pass each legal move through
// writeSan and parseMove, then hand the collected text of the game to playMoveLine on a second
// board. Writing and reading must leave the position untouched, which samePosition checks against
// a copy taken beforehand.
const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct SanCase {
    const char* fen;
    const char* move;  // coordinates
    const char* san;
};

// Each row names one legal move of its position, and the suffix is part of the expected text. In
// the "O-O#" row castling brings the rook to f1 with check along the open f-file; f7 lies on that
// file too, and Black's own rooks and pawns fill e8, g8, e7 and g7, so it is mate. In the "O-O+"
// row those pieces are absent and the king can step aside.
const SanCase SanCases[] = {
    {StartFen, "e2e4", "e4"},
    {StartFen, "g1f3", "Nf3"},
    {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", "g8f6", "Nf6"},
    // En passant is written as a capture although d6 is empty.
    {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3", "e5d6", "exd6"},
    {"8/4P3/3k4/8/8/8/8/4K3 w - - 0 1", "e7e8q", "e8=Q"},
    {"8/4P3/3k4/8/8/8/8/4K3 w - - 0 1", "e7e8n", "e8=N+"},
    {"3r3k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7d8q", "exd8=Q+"},  // the longest form
    {"4k3/8/8/8/8/8/p7/1R2K3 b - - 0 1", "a2b1r", "axb1=R+"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", "O-O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
    {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O+"},
    {"4rkr1/4p1p1/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O#"},
    {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1d2", "Kxd2"},
    {"4k3/8/8/8/8/8/4K3/R6R w - - 0 1", "a1d1", "Rad1"},
    {"4k3/8/8/8/8/8/4K3/R6R w - - 0 1", "h1d1", "Rhd1"},
    {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
    {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a5a3", "R5a3"},
    // Three knights: b1 needs both marks (one rival shares its file, one not).
    {"4k3/8/8/8/8/1N3N2/8/1N2K3 w - - 0 1", "b1d2", "Nb1d2"},
    {"4k3/8/8/8/8/1N3N2/8/1N2K3 w - - 0 1", "b3d2", "Nb3d2"},
    {"4k3/8/8/8/8/1N3N2/8/1N2K3 w - - 0 1", "f3d2", "Nfd2"},
    // A twin that cannot move legally adds no mark.
    {"4k3/8/8/8/1b6/8/3N4/4K1N1 w - - 0 1", "g1f3", "Nf3"},
    {"4k3/8/8/8/8/8/3N4/4K1N1 w - - 0 1", "g1f3", "Ngf3"},
    // A twin of the same type that cannot reach the square adds no mark either.
    {"4k3/8/8/8/8/8/8/1B2KB2 w - - 0 1", "f1c4", "Bc4"},
    {"r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 0 4", "f3f7", "Qxf7#"},
    {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "a1a8", "Ra8+"},
};

class SanTest : public ::testing::TestWithParam<SanCase> {};

TEST_P(SanTest, WritesTheMoveAndLeavesTheBoardAlone) {
    const SanCase& c = GetParam();
    Board board, before;
    ASSERT_EQ(loadPosition(board, c.fen), 0) << c.fen;
    initBoard(before);
    // The copy is taken before the move is looked up, so the final comparison covers findLegalMove
    // as well as writeSan.
    copyPosition(before, board);
    Move move;
    ASSERT_TRUE(findLegalMove(board, c.move, move)) << c.move;
    char text[SanBufferSize];
    writeSan(board, move, text, CheckAndMateSuffix);
    EXPECT_STREQ(text, c.san) << c.fen << " " << c.move;
    // The move must name the same piece list slot that the board records for its origin square.
    EXPECT_EQ(move.pieceIndex, board.listIndex[move.from]);
    EXPECT_TRUE(samePosition(before, board));
}

INSTANTIATE_TEST_SUITE_P(Cases, SanTest, ::testing::ValuesIn(SanCases));

TEST(SanSuffix, ModeChoosesWhichMarksAreWritten) {
    Board board;
    ASSERT_EQ(loadPosition(board, "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 0 4"), 0);
    Move mate;
    ASSERT_TRUE(findLegalMove(board, "f3f7", mate));
    char text[SanBufferSize];
    // One mating move serves all three modes: with CheckSuffix a mate is still written as a plain
    // check, "+", and only CheckAndMateSuffix tells the two apart.
    const struct {
        SuffixMode mode;
        const char* san;
    } modes[] = {{NoSuffix, "Qxf7"}, {CheckSuffix, "Qxf7+"}, {CheckAndMateSuffix, "Qxf7#"}};
    for (const auto& m : modes) {
        writeSan(board, mate, text, m.mode);
        EXPECT_STREQ(text, m.san) << "mode " << m.mode;
    }
}

TEST(LegalMovesTo, ListsOnlyLegalMovesOfTheType) {
    Board board;
    ASSERT_EQ(loadPosition(board, "4k3/8/8/8/1b6/8/3N4/4K1N1 w - - 0 1"), 0);
    MoveList list;
    legalMovesTo(board, &list, Knight, sq("f3"));
    ASSERT_EQ(list.count, 1u);  // the d2 knight is pinned
    EXPECT_EQ(list.moves[0].from, sq("g1"));
    EXPECT_EQ(list.moves[0].to, sq("f3"));
    EXPECT_EQ(list.moves[0].movingPiece, makePiece(White, Knight));
    EXPECT_EQ(list.moves[0].capturedPiece, Empty);
    EXPECT_EQ(list.moves[0].promotion, Empty);

    // A pinned bishop still moves along the pin line, up to the pinner.
    ASSERT_EQ(loadPosition(board, "4k3/8/8/8/1b6/8/3B4/4K3 w - - 0 1"), 0);
    // The list still holds the knight move from above, so a count of exactly one also shows that
    // each call starts the list afresh instead of appending.
    legalMovesTo(board, &list, Bishop, sq("b4"));
    ASSERT_EQ(list.count, 1u);
    EXPECT_EQ(list.moves[0].capturedPiece, makePiece(Black, Bishop));
    // e3 is one diagonal step from d2 but off the line b4-e1, so going there would expose the
    // king.
    legalMovesTo(board, &list, Bishop, sq("e3"));
    EXPECT_EQ(list.count, 0u);
}

TEST(LegalMovesTo, RecordsTheCapturedPieceAndRespectsBlockers) {
    Board board;
    ASSERT_EQ(loadPosition(board, "4k3/8/8/3r4/8/8/8/R2QK3 w - - 0 1"), 0);
    MoveList list;
    // The queen on d1 sees d5 because d2, d3 and d4 are empty.
    legalMovesTo(board, &list, Queen, sq("d5"));
    ASSERT_EQ(list.count, 1u);
    EXPECT_EQ(list.moves[0].capturedPiece, makePiece(Black, Rook));
    legalMovesTo(board, &list, Rook, sq("d1"));
    EXPECT_EQ(list.count, 0u);  // own piece on the target
    legalMovesTo(board, &list, Rook, sq("e1"));
    EXPECT_EQ(list.count, 0u);
    // From a1 the way to f1 runs through the queen on d1 and the king on e1.
    legalMovesTo(board, &list, Rook, sq("f1"));
    EXPECT_EQ(list.count, 0u);  // the path is blocked
    legalMovesTo(board, &list, Bishop, sq("d5"));
    EXPECT_EQ(list.count, 0u);  // no piece of the type
}

TEST(LegalMovesTo, OtherTypesAndTargetsGiveAnEmptyList) {
    Board board;
    ASSERT_EQ(loadPosition(board, StartFen), 0);
    MoveList list;
    // The pawn on e2 could legally go to e3, so the empty list for Pawn shows that the type itself
    // is turned away, not merely that no move exists.
    for (int type : {0, int(King), int(Pawn), int(Empty), 12}) {
        // The count starts at a wrong value so that a call which returns without touching the list
        // is caught.
        list.count = 99;
        legalMovesTo(board, &list, type, sq("e3"));
        EXPECT_EQ(list.count, 0u) << "type " << type;
    }
    // Board squares run from 0 to 63, so -1 and 64 are the nearest values outside on either side.
    for (int target : {-1, 64, int(NoSquare), 200}) {
        list.count = 99;
        legalMovesTo(board, &list, Knight, target);
        EXPECT_EQ(list.count, 0u) << "target " << target;
    }
    // With no list given the result goes to the board's own list. From the start position only the
    // g1 knight reaches f3, hence one move.
    legalMovesTo(board, nullptr, Knight, sq("f3"));
    ASSERT_TRUE(board.ownMoves);
    EXPECT_EQ(board.ownMoves->count, 1u);
}

// Plays random legal games from a few starting positions. At every position
// each legal move must survive SAN writing and reading unchanged, and the
// whole game written as a book line must replay to the same final position.
class RoundTrip : public ::testing::Test {
protected:
    // Three boards are in play: board advances by makeMove, before holds the position ahead of
    // each ply, and replay stays at the start until the finished line is played on it.
    void playRandomGame(const char* fen, std::mt19937& random, int plies) {
        Board board, before, replay;
        ASSERT_EQ(loadPosition(board, fen), 0);
        initBoard(before);
        ASSERT_EQ(loadPosition(replay, fen), 0);
        std::string line;
        for (int ply = 0; ply < plies; ++ply) {
            MoveList legal;
            generateMoves(board, &legal, AllPieceTypes, GenAll, true);
            if (legal.count == 0) break;
            copyPosition(before, board);
            for (uint32_t i = 0; i < legal.count; ++i) checkOneMove(board, before, legal.moves[i]);
            // A failed ASSERT in checkOneMove leaves only that function, so the game has to be
            // stopped here.
            if (::testing::Test::HasFailure()) return;
            Move chosen = legal.moves[random() % legal.count];
            char text[SanBufferSize];
            // The text is written before the move is made, since SAN depends on the position the
            // move is played from.
            writeSan(board, chosen, text, CheckAndMateSuffix);
            // Only White's moves get a number. From a start with Black to move, ply 0 has none,
            // ply 1 gives 1 / 2 + 1 = 1 and ply 3 gives 3 / 2 + 1 = 2, so the count still rises by
            // one.
            line += (board.sideToMove == White ? std::to_string(ply / 2 + 1) + ". " : std::string()) + text + " ";
            makeMove(board, chosen);
            ++movesChecked;
        }
        ASSERT_EQ(playMoveLine(replay, line.c_str()), 0) << line;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(replay.squares), 64),
                  std::string(reinterpret_cast<const char*>(board.squares), 64))
            << line;
        EXPECT_EQ(replay.key, board.key);
        EXPECT_EQ(replay.sideToMove, board.sideToMove);
        EXPECT_EQ(replay.castlingRights, board.castlingRights);
        EXPECT_TRUE(boardIsConsistent(replay));
    }

    void checkOneMove(Board& board, const Board& before, Move move) {
        char text[SanBufferSize];
        writeSan(board, move, text, CheckAndMateSuffix);
        ASSERT_TRUE(samePosition(before, board)) << "after writing " << text;
        Move read{};
        ASSERT_EQ(parseMove(board, read, text), 0) << text << " (" << coordinateText(move) << ")";
        EXPECT_EQ(coordinateText(read), coordinateText(move)) << text;
        EXPECT_EQ(read.movingPiece, move.movingPiece) << text;
        // The caller goes on to the next move with this same board, so a change left by parseMove
        // would spoil the checks that follow.
        ASSERT_TRUE(samePosition(before, board)) << "after reading " << text;
    }

    // Counts the moves played, one per ply over all games of the test, not the calls of
    // checkOneMove.
    int movesChecked = 0;
};

TEST_F(RoundTrip, EveryLegalMoveOfRandomGamesReadsBackAsItself) {
    const char* const starts[] = {
        StartFen,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/PPPk4/8/8/8/8/4Kppp/8 w - - 0 1",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
        "4k3/8/8/8/8/1N3N2/8/1N2K3 w - - 0 1",
    };
    // The generator is passed on by reference, so the games differ from each other, while the
    // fixed seed makes every run the same.
    std::mt19937 random(20240611);
    for (const char* fen : starts)
        for (int game = 0; game < 8; ++game) {
            playRandomGame(fen, random, 120);
            if (HasFailure()) return;
        }
    // Five starts with eight games of at most 120 plies allow 4800 moves; the bound notices games
    // that end far too early.
    EXPECT_GT(movesChecked, 1000);
}

}  // namespace
