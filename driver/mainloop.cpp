// The main loop: ponder while the opponent thinks, run one command, and
// take the engine's turn when the command says it may have to move.
#include <unistd.h>

#include "board/movelist.h"
#include "notation/notation.h"
#include "book/book.h"
#include "driver/session.h"
#include "driver/startup.h"
#include "driver/uci/uci.h"
#include "movegen/movegen.h"
#include "search/search.h"

namespace {

// Analysis mode shows the plain finding; a game gets a result line.
bool announceDraw(Session& session) {
    SearchEngine& engine = *session.engine;
    bool analysing = session.state.analyzeMode;
    if (noMatingMaterial(engine)) {
        printMessage(session.output, analysing ? "No mating material\n" : "1/2-1/2 {No mating material}\n");
        return true;
    }
    if (fiftyMoveRule(engine)) {
        printMessage(session.output, analysing ? "Draw by 50 move rule\n" : "1/2-1/2 {Draw by 50 move rule}\n");
        return true;
    }
    if (repetitionCount(engine) > 2) {
        printMessage(session.output, analysing ? "Draw by repetition\n" : "1/2-1/2 {Draw by repetition}\n");
        return true;
    }
    return false;
}

// A book move is played as it stands: no draw offer, resignation or mate
// announcement goes with it.
bool playBookMove(Session& session, MoveList& moves) {
    SearchEngine& engine = *session.engine;
    int index = probeBook(session.book, engine.gameBoard, moves);
    if (index < 0) return false;
    char san[SanBufferSize];
    Move& move = moves.moves[index];
    writeSan(engine.gameBoard, move, san, CheckAndMateSuffix);
    if (!recordMove(session, move)) return true;  // a search would meet the same refusal
    if (engine.xboardMode && engine.postThinking) printMessage(session.output, " 0  0  0  0  %s\n", san);
    printMessage(session.output, "move %s\n", san);
    return true;
}

void finishPonderHit(Session& session, MoveList& moves) {
    int index = findMove(moves, session.state.ponderBest);
    if (index >= 0) moveToFront(moves, index);
    finishMove(session, moves, session.state.ponderScore);
}

void takeTurn(Session& session) {
    SearchEngine& engine = *session.engine;
    if (announceDraw(session)) return;
    MoveList moves;
    generateMoves(engine.gameBoard, &moves, AllPieceTypes, GenAll, true);
    if (session.state.ponderHit) {
        finishPonderHit(session, moves);
        return;
    }
    if (moves.count == 1) {
        if (!session.state.analyzeMode) finishMove(session, moves, 0);
        return;
    }
    if (!session.state.analyzeMode && playBookMove(session, moves)) return;

    // "exit" may end analysis mode during the search; what was started as an
    // analysis still plays nothing.
    bool analysing = session.state.analyzeMode;
    // An analysis runs until the interface changes the position or ends it,
    // or the depth limit is reached: the clocks are for moves played.
    if (analysing)
        removeTimeLimits(engine);
    else
        allocateTime(engine, session.timeControl);
    session.state.searchState = analysing ? Analysing : Thinking;
    // Iterations the hash table answers at once would otherwise leave the
    // interface showing the last position's analysis.
    engine.postFromStart = analysing;
    // Several lines are for someone studying the position, and an analysis
    // shows what the engine sees at full strength; a game move needs only
    // the best line, at the level chosen.
    engine.multiPv = analysing ? session.config.multipv : 1;
    int score = searchForMove(session, moves, analysing ? 0 : int(session.config.elo));
    engine.multiPv = 1;
    engine.postFromStart = false;
    session.state.searchState = Idle;
    if (!analysing && !session.quitting) finishMove(session, moves, score);
}

}  // namespace

// Returns when the engine has nothing to do until the next pass.
void runOnePass(Session& session) {
    DriverState& state = session.state;
    state.ponderHit = false;
    Move predicted;
    // An analysis plays no moves, so it has no opponent's time to think on.
    // A weaker level gives its move in a search of its own size, so thinking
    // ahead would only make it stronger.
    bool mayPonder = state.ponderEnabled && !state.forceMode && !state.analyzeMode && session.config.elo == 0;
    if (mayPonder && !inputPending(session) && choosePonderMove(session, predicted)) ponder(session, predicted);
    if (session.quitting) return;

    if (state.ponderHit) {
        if (!recordMove(session, state.ponderMove)) return;
    } else if (!handleCommand(session) || session.quitting) {
        return;
    }

    if (state.analyzeMode)
        state.forceMode = false;
    else if (state.forceMode)
        return;
    takeTurn(session);
}

namespace {

// The first line decides the protocol. An interface on a pipe sees nothing
// before it, so that a UCI interface gets only UCI lines; a user at a
// terminal gets the banner and the prompt at once.
void serve(Session& session, bool terminal, bool configLoaded) {
    char first[LineBufferSize];
    if (!terminal) {
        if (peekInputLine(session, first) && isUciGreeting(first)) return runUci(session);
        releaseHeldMessages(session.output, PlainMessages);
    }
    printBanner(session, configLoaded);
    if (terminal) {
        showPrompt(session);
        notePromptShown(session);
        if (peekInputLine(session, first) && isUciGreeting(first)) return runUci(session);
    }
    while (!session.quitting) runOnePass(session);
}

}  // namespace

int runEngine(int argc, char** argv) {
    if (answerInformationRequest(argc, argv)) return 0;
    int benchStatus = 0;
    if (answerBenchRequest(argc, argv, benchStatus)) return benchStatus;
    bool terminal = isatty(0) != 0;
    bool configLoaded = false;
    SessionPtr session = startSession(argc, argv, terminal ? PlainMessages : HeldMessages, configLoaded);
    if (session == nullptr) return 1;
    serve(*session, terminal, configLoaded);
    closeLog(session->output);
    return 0;
}
