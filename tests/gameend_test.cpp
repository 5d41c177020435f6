// The game-end step: announcing a finished game, answering and making draw
// offers, resigning, and playing and announcing the move with its mate.

#include <gtest/gtest.h>

#include <string>

#include "driver/session.h"
#include "movegen/movegen.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/stdout_capture.h"

namespace {

// Balances seen by the side to move (White in each).
const char* const Even = "4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 1";
// The side to move is a pawn ahead here, which blocks both accepting and offering a draw at score
// 0.
const char* const PawnUp = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1";
const char* const PawnDown = "4k3/4p3/8/8/8/8/8/4K3 w - - 0 1";
const char* const BlackEven = "4k3/4p3/8/8/8/8/4P3/4K3 b - - 0 1";
// The rook guards a2 and b1 but nothing guards the rook, so the list has one move, and finishMove
// then skips the draw and resignation questions.
const char* const OnlyReply = "7k/8/8/8/8/8/1r6/K7 w - - 0 1";  // Kxb2 alone
const char* const WhiteMates = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";
const char* const BlackMates = "r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1";

// Played leaves the move on the game board; Resigned leaves the start position with an empty game
// record.
enum Outcome { Played, Resigned };

struct EndCase {
    const char* what;
    const char* fen;
    const char* move;  // coordinates, put first in the list
    // Seen by the side to move. A score below -50 accepts an offer, and so does 0 when not ahead
    // in material; below -800 it may resign. -32000 marks a search without a finished iteration
    // and triggers neither.
    int score;
    bool offered;
    // When off, offers are neither answered nor made, yet the count of drawn scores still runs on,
    // as from 3 to 4.
    bool drawSetting;
    bool resignSetting;
    // Resigning needs more than 2000 here, but a negative value passes as well, so the sign must
    // be kept.
    int32_t opponentClock;
    // Drawn scores in a row before this call. A further 0 adds one; reaching 4 with the setting on
    // and no material lead prints the offer and restarts at 0. Another score clears the count, but
    // a single reply or an unfinished search leaves it alone.
    uint32_t zeroBefore;
    // The whole text in order: an acceptance, an own offer, then either the resignation or the
    // move and any mate. Acceptance and offer print the same line, so it can appear twice.
    const char* output;
    uint32_t zeroAfter;
    Outcome outcome;
};

const EndCase EndCases[] = {
    // Answering an offer
    {"worse than -50 accepts", Even, "e1f1", -51, true, true, true, 1000, 2, "offer draw\nmove Kf1\n", 0, Played},
    {"-50 does not accept", Even, "e1f1", -50, true, true, true, 1000, 2, "move Kf1\n", 0, Played},
    {"drawn score while ahead", PawnUp, "e1f1", 0, true, true, true, 1000, 0, "move Kf1\n", 1, Played},
    {"drawn score, even material", Even, "e1f1", 0, true, true, true, 1000, 0, "offer draw\nmove Kf1\n", 1, Played},
    {"drawn score while behind", PawnDown, "e1f1", 0, true, true, true, 1000, 0, "offer draw\nmove Kf1\n", 1, Played},
    {"positive score declines", Even, "e1f1", 30, true, true, true, 1000, 3, "move Kf1\n", 0, Played},
    {"draw setting off ignores the offer", Even, "e1f1", -300, true, false, true, 1000, 0, "move Kf1\n", 0, Played},
    {"accepting can meet the own offer", Even, "e1f1", 0, true, true, true, 1000, 3,
     "offer draw\noffer draw\nmove Kf1\n", 0, Played},
    // Own offers
    {"fourth drawn score offers", Even, "e1f1", 0, false, true, true, 1000, 3, "offer draw\nmove Kf1\n", 0, Played},
    {"third drawn score waits", Even, "e1f1", 0, false, true, true, 1000, 2, "move Kf1\n", 3, Played},
    {"no offer while ahead", PawnUp, "e1f1", 0, false, true, true, 1000, 3, "move Kf1\n", 4, Played},
    {"no offer with the setting off", Even, "e1f1", 0, false, false, true, 1000, 3, "move Kf1\n", 4, Played},
    {"a non-zero score restarts the count", Even, "e1f1", -1, false, true, true, 1000, 3, "move Kf1\n", 0, Played},
    // Resignation
    {"White resigns", Even, "e1f1", -801, false, true, true, 2001, 2, "0-1 {White resigns}\n", 0, Resigned},
    {"Black resigns", BlackEven, "e8f8", -801, false, true, true, 2001, 2, "1-0 {Black resigns}\n", 0, Resigned},
    {"-800 plays on", Even, "e1f1", -800, false, true, true, 2001, 0, "move Kf1\n", 0, Played},
    {"opponent short of time", Even, "e1f1", -801, false, true, true, 2000, 0, "move Kf1\n", 0, Played},
    {"negative opponent clock counts as plenty", Even, "e1f1", -801, false, true, true, -1, 0, "0-1 {White resigns}\n",
     0, Resigned},
    {"resign setting off", Even, "e1f1", -2000, false, true, false, 5000, 0, "move Kf1\n", 0, Played},
    {"accepts, then resigns", Even, "e1f1", -900, true, true, true, 5000, 0, "offer draw\n0-1 {White resigns}\n", 0,
     Resigned},
    // A single legal move is just played
    {"single reply, lost", OnlyReply, "a1b2", -5000, true, true, true, 5000, 2, "move Kxb2\n", 2, Played},
    {"single reply, drawn", OnlyReply, "a1b2", 0, false, true, true, 5000, 3, "move Kxb2\n", 3, Played},
    // A search that completed no iteration says nothing about the position
    {"unfinished search, offer pending", Even, "e1f1", -32000, true, true, true, 5000, 2, "move Kf1\n", 2, Played},
    {"unfinished search, single reply", OnlyReply, "a1b2", -32000, true, true, true, 5000, 1, "move Kxb2\n", 1, Played},
    {"deepest real mate score still resigns", Even, "e1f1", -31998, false, true, true, 5000, 0, "0-1 {White resigns}\n",
     0, Resigned},
    // Mates delivered
    {"White mates", WhiteMates, "a1a8", 31999, false, true, true, 5000, 0, "move Ra8#\n1-0 {White mates}\n", 0, Played},
    {"Black mates", BlackMates, "a8a1", 31999, false, true, true, 5000, 0, "move Ra1#\n0-1 {Black mates}\n", 0, Played},
};

// Each test gets a fresh session. finishMove plays the first move of its list, so movesWithFirst
// picks the move by putting it there.
class FinishMove : public ::testing::Test {
protected:
    void SetUp() override {
        session = makeSession();
        ASSERT_NE(session, nullptr);
        engine = session->engine;
    }

    // The legal moves with the named one first; false when it is not legal.
    bool movesWithFirst(const char* coordinates, MoveList& list) {
        generateMoves(engine->gameBoard, &list, AllPieceTypes, GenAll, true);
        for (uint32_t i = 0; i < list.count; ++i) {
            if (movetest::coordinateText(list.moves[i]) != coordinates) continue;
            // Swapping keeps the other moves and the count, and a count of 1 is what makes a reply
            // the single one.
            std::swap(list.moves[0], list.moves[i]);
            return true;
        }
        return false;
    }

    std::string finish(MoveList& list, int score) {
        StdoutCapture capture;
        finishMove(*session, list, score);
        return capture.finish();
    }

    SessionPtr session;
    SearchEngine* engine = nullptr;
};

}  // namespace

TEST_F(FinishMove, DrawOffersResignationAndTheMove) {
    for (const EndCase& c : EndCases) {
        // Also empties the game record: the rows share one engine, and each played row expects
        // exactly one recorded move.
        ASSERT_TRUE(enginetest::setPosition(*engine, c.fen)) << c.what;
        MoveList list;
        ASSERT_TRUE(movesWithFirst(c.move, list)) << c.what;
        // All inputs are set anew for each row, since the session is shared and the call before
        // may have changed the offer flag and the count.
        session->config.draw = c.drawSetting;
        session->config.resign = c.resignSetting;
        session->timeControl.opponentClock = c.opponentClock;
        session->state.drawOffered = c.offered;
        session->state.zeroScoreCount = c.zeroBefore;
        uint16_t plyBefore = engine->gameBoard.plyNumber;

        EXPECT_EQ(finish(list, c.score), c.output) << c.what;
        EXPECT_EQ(session->state.zeroScoreCount, c.zeroAfter) << c.what;
        // An offer lasts for one move: the flag is down even when the setting ignored it or the
        // reply was the only one.
        EXPECT_FALSE(session->state.drawOffered) << c.what;
        if (c.outcome == Resigned) {
            EXPECT_EQ(engine->gameBoard.key, StartKey) << c.what;
            EXPECT_EQ(engine->gameMoveCount, 0u) << c.what;
        } else {
            EXPECT_EQ(engine->gameBoard.plyNumber, plyBefore + 1) << c.what;
            EXPECT_EQ(engine->gameMoveCount, 1u) << c.what;
        }
    }
}

// An empty list means the game is over, and the side to move is the one stalemated or mated: Black
// to move and mated prints 1-0.
TEST_F(FinishMove, NoLegalMoveAnnouncesTheResult) {
    struct Case {
        const char* fen;
        int score;
        const char* output;
    };
    const Case cases[] = {
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0, "1/2-1/2 {Stalemate}\n"},
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", -32000, "1-0 {White mates}\n"},
        {"6k1/8/8/8/8/8/5PPP/r5K1 w - - 0 1", -32000, "0-1 {Black mates}\n"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(enginetest::setPosition(*engine, c.fen)) << c.fen;
        // The flag and the count get values unlike their cleared state, so the checks below show
        // that announcing a finished game leaves both alone.
        session->state.drawOffered = true;
        session->state.zeroScoreCount = 2;
        MoveList none;
        none.count = 0;
        EXPECT_EQ(finish(none, c.score), c.output) << c.fen;
        EXPECT_EQ(engine->gameMoveCount, 0u);
        EXPECT_TRUE(session->state.drawOffered);
        EXPECT_EQ(session->state.zeroScoreCount, 2u);
    }
}

// Neither the move line nor the usual result line is printed in this mode, but the move is still
// played and recorded.
TEST_F(FinishMove, AnalysisModePlaysSilentlyAndNamesTheMate) {
    session->state.analyzeMode = true;
    struct Case {
        const char* fen;
        const char* move;
        const char* output;
    };
    const Case cases[] = {
        {Even, "e1f1", ""},
        {WhiteMates, "a1a8", "Mate by White!}\n"},
        {BlackMates, "a8a1", "Mate by Black!}\n"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(enginetest::setPosition(*engine, c.fen)) << c.fen;
        MoveList list;
        ASSERT_TRUE(movesWithFirst(c.move, list));
        EXPECT_EQ(finish(list, 100), c.output) << c.fen;
        EXPECT_EQ(engine->gameMoveCount, 1u) << c.fen;
    }
}

// A move the full game record refuses is not announced, and the game
// stays where it was.
TEST_F(FinishMove, FullGameRecordAnnouncesNothingItCannotPlay) {
    // An ordinary choice, a single reply and a position with a mate: the refusal must hold for
    // each.
    for (const char* fen : {Even, OnlyReply, WhiteMates}) {
        ASSERT_TRUE(enginetest::setPosition(*engine, fen)) << fen;
        MoveList list;
        generateMoves(engine->gameBoard, &list, AllPieceTypes, GenAll, true);
        uint32_t key = engine->gameBoard.key;
        // Fakes a full record without playing MaxGamePlies moves. The count is put back right
        // after the call, before the next setPosition, because no such moves exist.
        engine->gameMoveCount = MaxGamePlies;
        std::string output = finish(list, 100);
        engine->gameMoveCount = 0;
        EXPECT_EQ(output, "# The game record is full (20000 half-moves): nothing more can be played.\n") << fen;
        EXPECT_EQ(engine->gameBoard.key, key) << fen;
        // Both boards are compared, since a move made on only one would leave game and search out
        // of step.
        EXPECT_EQ(engine->searchBoard.key, key) << fen;
    }
}

// Four drawn searches in a row bring the engine's own offer; the count
// then starts again.
TEST_F(FinishMove, RepeatedDrawnScoresOfferADrawEveryFourthMove) {
    session->config.draw = true;
    // Equal rooks mean no side is ahead, and without castling rights the king shuffle returns to
    // the same position.
    ASSERT_TRUE(enginetest::setPosition(*engine, "4k2r/8/8/8/8/8/8/4K2R w - - 0 1"));
    std::string output;
    const char* moves[] = {"e1d1", "e8d8", "d1e1", "d8e8", "e1d1", "e8d8", "d1e1", "d8e8"};
    for (const char* move : moves) {
        // One session plays both colours, so each half-move counts: 1, 2, 3, then 4 with the
        // offer, then from 0 again.
        MoveList list;
        ASSERT_TRUE(movesWithFirst(move, list)) << move;
        output += finish(list, 0);
    }
    EXPECT_EQ(output,
              "move Kd1\nmove Kd8\nmove Ke1\noffer draw\nmove Ke8\n"
              "move Kd1\nmove Kd8\nmove Ke1\noffer draw\nmove Ke8\n");
    EXPECT_EQ(session->state.zeroScoreCount, 0u);
}
