// The command tables in process, each test on a fresh session: what each
// command changes, and which commands are held back while a search or a
// ponder search runs. Lines are handed in as the held line, which the
// interpreter takes before it would read its input.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "notation/notation.h"
#include "driver/session.h"
#include "tests/support/temp_dir.h"

namespace {

class Commands : public testing::Test {
protected:
    // A fresh session for every test, as the program makes one for its run.
    void SetUp() override {
        session = makeSession();
        ASSERT_NE(session, nullptr);
        engine = session->engine;
        engine->xboardMode = true;  // no prompt between the commands
        engine->maxDepth = 86;
    }

    bool run(const char* line) {
        deferLine(session->deferred, line);
        return handleCommand(*session);
    }

    std::string runQuietly(const char* line, bool* result = nullptr) {
        testing::internal::CaptureStdout();
        bool returned = run(line);
        if (result != nullptr) *result = returned;
        return testing::internal::GetCapturedStdout();
    }

    void play(const char* text) {
        Move move;
        ASSERT_EQ(parseMove(engine->gameBoard, move, text), 0) << text;
        ASSERT_TRUE(playMove(*engine, move));
    }

    // The line stops the search and is kept whole, the game untouched.
    void expectDeferred(SearchState state, const char* line, uint32_t gameMoves) {
        session->state.searchState = state;
        EXPECT_TRUE(run(line)) << line;
        EXPECT_STREQ(session->deferred.text, line);
        EXPECT_EQ(engine->gameMoveCount, gameMoves) << line;
        session->deferred.length = 0;
    }

    SessionPtr session;
    SearchEngine* engine = nullptr;
};

struct ClockCase {
    const char* lines[2];
    int32_t movesPerSession;
    int32_t clock;
    int32_t incrementMs;
    bool fixedTime;
    int32_t opponentClock;
};

// Start values: 0 moves, 4000 on both clocks, no increment, not fixed.
constexpr ClockCase ClockCases[] = {
    {{"level 40 5 0", ""}, 40, 30000, 0, false, 4000},
    {{"level 0 2 12", ""}, 0, 12000, 12000, false, 4000},
    {{"level 40 5", ""}, 0, 4000, 0, false, 4000},
    // The forms interfaces send besides: a base of minutes:seconds and an
    // increment with a fraction of a second.
    {{"level 40 0:30 0", ""}, 40, 3000, 0, false, 4000},
    {{"level 40 1:30 0", ""}, 40, 9000, 0, false, 4000},
    {{"level 0 0:10 0.1", ""}, 0, 1000, 100, false, 4000},
    {{"level 0 1 0.5", ""}, 0, 6000, 500, false, 4000},
    {{"level 0 2:05 1.25", ""}, 0, 12500, 1250, false, 4000},
    {{"level 0 1 .5", ""}, 0, 6000, 500, false, 4000},
    {{"level 0 1 0.0125", ""}, 0, 6000, 12, false, 4000},  // below a millisecond is dropped
    {{"level 0 0:08 2.", ""}, 0, 800, 2000, false, 4000},
    {{"st 1", "level 40 0:08 0"}, 40, 800, 0, false, 4000},
    // What does not read as three numbers leaves the clocks alone.
    {{"level 0 0: 1", ""}, 0, 4000, 0, false, 4000},
    {{"level 0 1:x 1", ""}, 0, 4000, 0, false, 4000},
    {{"level 0 1 .", ""}, 0, 4000, 0, false, 4000},
    {{"level 0 1 x", ""}, 0, 4000, 0, false, 4000},
    {{"level 0 1:-30 0", ""}, 0, 4000, 0, false, 4000},
    {{"level 0.5 1 0", ""}, 0, 4000, 0, false, 4000},
    {{"st 5", ""}, 0, 500, 0, true, 4000},
    {{"st 5", "time 1234"}, 0, 1234, 0, true, 4000},
    {{"st 5", "level 40 5 0"}, 40, 30000, 0, false, 4000},
    {{"st x", ""}, 0, 4000, 0, false, 4000},
    {{"time -50", ""}, 0, -50, 0, false, 4000},
    {{"time", "time abc"}, 0, 4000, 0, false, 4000},
    {{"otim 77", "otim"}, 0, 4000, 0, false, 77},
    {{"otim -3", ""}, 0, 4000, 0, false, -3},
    // Absurd clocks wrap in 32 bits instead of overflowing.
    {{"level 40 1000000 0", ""}, 40, 1705032704, 0, false, 4000},
    {{"st 99999999", ""}, 0, 1410065308, 0, true, 4000},
};

TEST_F(Commands, ClockSettings) {
    for (const ClockCase& c : ClockCases) {
        resetTimeControl(session->timeControl);
        for (const char* line : c.lines) {
            if (*line == 0) continue;
            EXPECT_FALSE(run(line)) << line;
        }
        EXPECT_EQ(session->timeControl.movesPerSession, c.movesPerSession) << c.lines[0];
        EXPECT_EQ(session->timeControl.clock, c.clock) << c.lines[0];
        EXPECT_EQ(session->timeControl.incrementMs, c.incrementMs) << c.lines[0];
        EXPECT_EQ(session->timeControl.fixedTime, c.fixedTime) << c.lines[0];
        EXPECT_EQ(session->timeControl.opponentClock, c.opponentClock) << c.lines[0];
    }
}

TEST_F(Commands, DepthLimit) {
    const struct {
        const char* line;
        uint32_t depth;
    } cases[] = {{"sd 0", 1},    {"sd 1", 1}, {"sd 86", 86}, {"sd 87", 86},
                 {"sd 500", 86}, {"sd 7", 7}, {"sd x", 7},   {"sd", 7}};
    for (const auto& c : cases) {
        EXPECT_FALSE(run(c.line));
        EXPECT_EQ(engine->maxDepth, c.depth) << c.line;
    }
}

TEST_F(Commands, SwitchesAndResults) {
    EXPECT_FALSE(run("?"));
    EXPECT_TRUE(run("go"));
    EXPECT_FALSE(run("force"));
    EXPECT_TRUE(session->state.forceMode);
    EXPECT_FALSE(run("playother"));
    EXPECT_FALSE(session->state.forceMode);
    EXPECT_FALSE(run("draw"));
    EXPECT_TRUE(session->state.drawOffered);
    EXPECT_FALSE(run("post"));
    EXPECT_TRUE(engine->postThinking);
    EXPECT_FALSE(run("nopost"));
    EXPECT_FALSE(engine->postThinking);

    EXPECT_FALSE(run("hard"));
    EXPECT_TRUE(run("analyze"));
    EXPECT_TRUE(session->state.analyzeMode);
    EXPECT_FALSE(session->state.ponderEnabled);
    EXPECT_EQ(engine->pollCallback, pollInput);  // an analysis reads input like any search
    EXPECT_FALSE(run("exit"));
    EXPECT_FALSE(session->state.analyzeMode);
    EXPECT_TRUE(session->state.forceMode);
}

TEST_F(Commands, NewClearsTheDrawState) {
    play("e4");
    session->state.drawOffered = true;
    session->state.zeroScoreCount = 3;
    EXPECT_FALSE(run("new"));
    EXPECT_EQ(engine->gameMoveCount, 0u);
    EXPECT_EQ(engine->gameBoard.key, StartKey);
    EXPECT_FALSE(session->state.drawOffered);
    EXPECT_EQ(session->state.zeroScoreCount, 0u);
}

TEST_F(Commands, TakeBacks) {
    EXPECT_FALSE(run("undo"));  // empty record: nothing happens
    EXPECT_FALSE(run("remove"));
    EXPECT_EQ(engine->gameMoveCount, 0u);
    play("e4");
    EXPECT_FALSE(run("remove"));
    EXPECT_EQ(engine->gameMoveCount, 0u);
    EXPECT_EQ(engine->gameBoard.key, StartKey);
    play("d4");
    play("d5");
    EXPECT_FALSE(run("undo"));
    EXPECT_EQ(engine->gameMoveCount, 1u);
}

TEST_F(Commands, SetboardAlwaysStartsOver) {
    play("e4");
    bool result = false;
    EXPECT_EQ(runQuietly("setboard 8/8/8/8/8/8/8/8 w - - 0 1", &result), "tellusererror Illegal FEN position.\n");
    EXPECT_TRUE(result);
    EXPECT_EQ(engine->gameMoveCount, 0u);
    EXPECT_EQ(engine->gameBoard.key, StartKey);
    EXPECT_TRUE(isInitialPosition(engine->gameBoard));

    EXPECT_TRUE(run("setboard 4k3/8/8/8/8/8/4P3/4K3 b - - 0 1"));
    EXPECT_EQ(engine->gameBoard.sideToMove, Black);
    EXPECT_EQ(engine->gameBoard.pieceCount[White], 2u);
    EXPECT_FALSE(isInitialPosition(engine->gameBoard));
}

TEST_F(Commands, MoveInput) {
    bool result = false;
    EXPECT_EQ(runQuietly("e5", &result), "Error (unknown command): e5\n");
    EXPECT_FALSE(result);
    EXPECT_TRUE(run("e2e4"));
    EXPECT_TRUE(run("e5"));
    EXPECT_EQ(engine->gameMoveCount, 2u);
    EXPECT_EQ(engine->searchBoard.key, engine->gameBoard.key);
}

// A full game record refuses the move; it is reported as what it is, not
// as a command we do not know, nor lost silently.
TEST_F(Commands, MoveRefusedByAFullRecord) {
    engine->gameMoveCount = MaxGamePlies;
    bool result = true;
    EXPECT_EQ(runQuietly("e4", &result), "Error (game record full): e4\n");
    engine->gameMoveCount = 0;
    EXPECT_FALSE(result);
    EXPECT_EQ(engine->gameBoard.key, StartKey);
}

// While the engine thinks, everything that would change the position it
// searches waits; the line comes back whole in the next call.
TEST_F(Commands, GameCommandsWaitForTheSearch) {
    const char* deferred[] = {
        "new", "perft 3", "remove", "undo", "setboard 4k3/8/8/8/8/8/4P3/4K3 b - - 0 1", "test positions.txt"};
    play("e4");
    for (const char* line : deferred) expectDeferred(Thinking, line, 1);
    session->state.searchState = Thinking;
    EXPECT_TRUE(run("?"));
    bool result = true;
    EXPECT_EQ(runQuietly("e5", &result), "Error (move input while thinking): e5\n");
    EXPECT_FALSE(result);
    EXPECT_EQ(engine->gameMoveCount, 1u);
    EXPECT_FALSE(run("force"));  // switches act at once and the search goes on
    EXPECT_TRUE(session->state.forceMode);
    EXPECT_EQ(runQuietly("ping 4"), "pong 4\n");

    session->state.searchState = Thinking;
    EXPECT_TRUE(run("undo"));
    session->state.searchState = Idle;
    EXPECT_FALSE(handleCommand(*session));  // runs the kept line
    EXPECT_EQ(engine->gameMoveCount, 0u);
    EXPECT_FALSE(lineDeferred(session->deferred));
}

// An analysis follows the interface: a change of position stops it so that
// the main loop analyses the new one, "exit" ends it, and the rest leaves it
// running. Our own search meanwhile finishes its move before analysis begins.
TEST_F(Commands, WhileAnalysing) {
    play("e4");
    session->state.analyzeMode = true;
    const char* deferred[] = {"e5", "undo", "remove", "new", "setboard 4k3/8/8/8/8/8/4P3/4K3 b - - 0 1", "perft 2"};
    for (const char* line : deferred) expectDeferred(Analysing, line, 1);
    session->state.searchState = Analysing;
    for (const char* line : {".", "analyze", "go", "?", "hint", "xyz", "e4"}) {
        bool result = true;
        runQuietly(line, &result);
        EXPECT_FALSE(result) << line;
        EXPECT_FALSE(lineDeferred(session->deferred)) << line;
    }
    EXPECT_EQ(runQuietly("ping 5"), "pong 5\n");
    EXPECT_TRUE(session->state.analyzeMode);
    EXPECT_TRUE(run("exit"));
    EXPECT_FALSE(session->state.analyzeMode);
    EXPECT_TRUE(session->state.forceMode);

    // Outside a search, a take-back or a new game in analysis mode starts
    // the analysis of the position it leaves.
    session->state.searchState = Idle;
    session->state.analyzeMode = true;
    for (const char* line : {"undo", "new", "remove"}) EXPECT_TRUE(run(line)) << line;
    session->state.analyzeMode = false;
    EXPECT_FALSE(run("new"));

    session->state.searchState = Thinking;
    EXPECT_TRUE(run("analyze"));
    EXPECT_STREQ(session->deferred.text, "analyze");
    EXPECT_FALSE(session->state.analyzeMode);
}

class WhilePondering : public Commands {
protected:
    // The opponent is predicted to answer 1.e4 with c5.
    void SetUp() override {
        Commands::SetUp();
        play("e4");
        beforePrediction = engine->gameBoard.key;
        play("c5");
        session->state.ponderMove = engine->gameMoves[engine->gameMoveCount - 1];
        session->state.searchState = Pondering;
        afterPrediction = engine->gameBoard.key;
    }

    uint32_t beforePrediction = 0;
    uint32_t afterPrediction = 0;
};

TEST_F(WhilePondering, PredictedMoveTurnsIntoTheRealSearch) {
    for (const char* line : {"c5", "c7c5"}) {
        session->state.searchState = Pondering;
        session->state.ponderHit = false;
        session->timeControl.clock = 30000;
        engine->normalLimitMs = 1 << 30;
        EXPECT_FALSE(run(line)) << line;
        EXPECT_TRUE(session->state.ponderHit) << line;
        EXPECT_EQ(session->state.searchState, Thinking);
        EXPECT_EQ(engine->normalLimitMs, 10000);  // 300 s / 30
        EXPECT_EQ(engine->gameBoard.key, afterPrediction);
        EXPECT_FALSE(lineDeferred(session->deferred));
    }
}

TEST_F(WhilePondering, AnythingElseStopsIt) {
    for (const char* line : {"e5", "Nf6", "xyz", "new", "printboard", "sd 3", "?", "test positions.txt"}) {
        session->state.searchState = Pondering;
        EXPECT_TRUE(run(line)) << line;
        EXPECT_STREQ(session->deferred.text, line);
        EXPECT_FALSE(session->state.ponderHit);
        EXPECT_EQ(engine->gameBoard.key, afterPrediction) << line;
        EXPECT_EQ(engine->gameMoveCount, 2u);
        session->deferred.length = 0;
    }
    EXPECT_EQ(engine->maxDepth, 86u);
}

TEST_F(WhilePondering, ClocksAndOffersActAtOnce) {
    EXPECT_FALSE(run("time 1500"));
    EXPECT_FALSE(run("otim 900"));
    EXPECT_FALSE(run("draw"));
    EXPECT_FALSE(run("."));
    EXPECT_FALSE(run("hint"));
    EXPECT_EQ(runQuietly("ping 12"), "pong 12\n");
    EXPECT_EQ(session->timeControl.clock, 1500);
    EXPECT_EQ(session->timeControl.opponentClock, 900);
    EXPECT_TRUE(session->state.drawOffered);
    EXPECT_FALSE(lineDeferred(session->deferred));
    EXPECT_EQ(session->state.searchState, Pondering);
}

TEST(InitialPosition, NeedsKeysPiecesCastlingAndWhiteToMove) {
    auto board = std::make_unique<Board>();
    initBoard(*board);
    setStartPosition(*board);
    EXPECT_TRUE(isInitialPosition(*board));
    const char* others[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN1 w Qkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1",
    };
    for (const char* fen : others) {
        auto other = std::make_unique<Board>();
        initBoard(*other);
        ASSERT_EQ(readFen(*other, fen), 0) << fen;
        EXPECT_FALSE(isInitialPosition(*other)) << fen;
    }
}

}  // namespace

namespace {

// A source of the harness kind: two lines, the second one not yet there
// when first asked.
struct ScriptedInput {
    static const char* lines[2];
    static int next;
    static bool secondArrived;
    static bool waiting(void*) { return next == 0 || secondArrived; }
    static bool readLine(void*, char* line, int size) {
        if (next == 2) return false;
        snprintf(line, size_t(size), "%s", lines[next++]);
        return true;
    }
};
const char* ScriptedInput::lines[2] = {"ping 1\n", "ping 2\n"};
int ScriptedInput::next = 0;
bool ScriptedInput::secondArrived = false;

class InputSourceTest : public Commands {};

TEST_F(InputSourceTest, FeedsTheInterpreterAndThePoll) {
    constexpr InputSource scripted{ScriptedInput::waiting, ScriptedInput::readLine, nullptr};
    setInputSource(*session, &scripted);
    EXPECT_TRUE(inputPending(*session));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(pollInput(*engine, engine->pollData));
    EXPECT_FALSE(inputPending(*session));
    EXPECT_FALSE(pollInput(*engine, engine->pollData));  // nothing waiting: nothing read
    ScriptedInput::secondArrived = true;
    EXPECT_FALSE(pollInput(*engine, engine->pollData));
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output, "pong 1\npong 2\n");
    EXPECT_EQ(ScriptedInput::next, 2);
}

}  // namespace

namespace {

// Lines that are all there at once, then the end of input.
struct LineList {
    const char* const* lines;
    int count;
    int next;
};

bool listWaiting(void* context) {
    return static_cast<LineList*>(context)->next < static_cast<LineList*>(context)->count;
}

bool listRead(void* context, char* line, int size) {
    LineList& list = *static_cast<LineList*>(context);
    if (list.next == list.count) return false;
    snprintf(line, size_t(size), "%s\n", list.lines[list.next++]);
    return true;
}

// "quit" and the end of input end the session, not the process: the command
// says stop, so that a running search returns at once, and every loop sees
// the mark. A ponder search holds "quit" back like any other line, and our
// own search outlives the end of input to announce its move.
TEST(SessionEnd, QuitAndTheEndOfInput) {
    struct Case {
        const char* name;
        SearchState state;
        const char* line;  // null: the input has ended
        bool stops;
        bool quits;
    };
    const Case cases[] = {
        {"quit when idle", Idle, "quit", true, true},
        {"quit while thinking", Thinking, "quit", true, true},
        {"quit while analysing", Analysing, "quit", true, true},
        {"quit while pondering", Pondering, "quit", true, false},
        {"end of input when idle", Idle, nullptr, true, true},
        {"end of input while pondering", Pondering, nullptr, true, true},
        {"end of input while analysing", Analysing, nullptr, true, true},
        {"end of input while thinking", Thinking, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SessionPtr session = makeSession();
        const char* lines[] = {c.line};
        LineList list{lines, c.line != nullptr ? 1 : 0, 0};
        InputSource source{listWaiting, listRead, &list};
        setInputSource(*session, &source);
        // A ponder search always has its predicted move played.
        SearchEngine& engine = *session->engine;
        Move predicted;
        ASSERT_EQ(parseMove(engine.gameBoard, predicted, "e4"), 0);
        ASSERT_TRUE(playMove(engine, predicted));
        session->state.ponderMove = engine.gameMoves[0];
        session->state.searchState = c.state;
        engine.xboardMode = true;
        EXPECT_EQ(handleCommand(*session), c.stops) << c.name;
        EXPECT_EQ(session->quitting, c.quits) << c.name;
    }
}

// A search that "quit" stops plays and announces nothing, and the main loop
// runs no further command after it.
TEST(SessionEnd, QuitDuringOurSearchAnnouncesNoMove) {
    SessionPtr session = makeSession();
    const char* lines[] = {"post", "sd 40", "go", "quit", "ping 1"};
    LineList list{lines, 5, 0};
    InputSource source{listWaiting, listRead, &list};
    setInputSource(*session, &source);
    session->engine->xboardMode = true;
    session->timeControl.clock = 1 << 24;  // only the input may end the search
    testing::internal::CaptureStdout();
    while (!session->quitting) runOnePass(*session);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.find("move"), std::string::npos) << output;
    EXPECT_EQ(session->engine->gameMoveCount, 0u);
    EXPECT_GT(session->engine->nodeCount, 0u);
    EXPECT_EQ(list.next, 4);
}

// The same inside a batch of test positions: the line of the position
// whose analysis quit stopped is the last thing printed.
TEST(SessionEnd, QuitDuringATestBatchEndsIt) {
    tempdir::TempDir dir;
    const std::string positions = dir.file("positions.fen");
    FILE* file = fopen(positions.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3\n", file);
    fputs("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n", file);
    fclose(file);
    SessionPtr session = makeSession();
    const std::string test = "test " + positions;
    const char* lines[] = {test.c_str(), "quit", "ping 1"};
    LineList list{lines, 3, 0};
    InputSource source{listWaiting, listRead, &list};
    setInputSource(*session, &source);
    session->engine->xboardMode = true;
    session->engine->maxDepth = 40;
    session->timeControl.clock = 1 << 24;
    testing::internal::CaptureStdout();
    while (!session->quitting) runOnePass(*session);
    std::string output = testing::internal::GetCapturedStdout();
    std::string first = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3\n";
    ASSERT_EQ(output.compare(0, first.size(), first), 0) << output;
    EXPECT_EQ(output.back(), '\n');
    EXPECT_EQ(output.find("4k3/8"), std::string::npos) << output;
    EXPECT_NE(output.substr(output.size() - 2), "\n\n") << "the line that ends an analysis came after quit";
    EXPECT_EQ(list.next, 2);
}

}  // namespace

namespace {

// Two sessions in one process share nothing: what the commands of one
// change, the other never sees, as two runs of the program would not.
TEST(Sessions, ShareNoState) {
    SessionPtr first = makeSession(), second = makeSession();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const char* lines[] = {"force", "hard", "st 5", "otim 77", "sd 3", "post", "draw", "e4", "undo", "e4", "new"};
    testing::internal::CaptureStdout();
    for (const char* line : lines) {
        deferLine(first->deferred, line);
        handleCommand(*first);
    }
    deferLine(first->deferred, "undo");
    first->state.searchState = Thinking;
    handleCommand(*first);  // held back for after the search
    testing::internal::GetCapturedStdout();

    EXPECT_TRUE(first->state.forceMode);
    EXPECT_TRUE(first->timeControl.fixedTime);
    EXPECT_TRUE(lineDeferred(first->deferred));
    const Session& untouched = *second;
    EXPECT_FALSE(untouched.state.forceMode || untouched.state.ponderEnabled || untouched.state.drawOffered);
    EXPECT_EQ(untouched.state.searchState, Idle);
    EXPECT_FALSE(untouched.timeControl.fixedTime);
    EXPECT_EQ(untouched.timeControl.clock, 4000);
    EXPECT_EQ(untouched.timeControl.opponentClock, 4000);
    EXPECT_EQ(untouched.engine->maxDepth, uint32_t(MaxPly));
    EXPECT_FALSE(untouched.engine->postThinking);
    EXPECT_EQ(untouched.engine->gameMoveCount, 0u);
    EXPECT_FALSE(lineDeferred(untouched.deferred));
    EXPECT_NE(untouched.engine, first->engine);
    EXPECT_EQ(untouched.engine->output, &untouched.output);
}

}  // namespace
