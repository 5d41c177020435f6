// The main loop: ponder while the opponent thinks, run one command, and
// take the engine's turn when the command says it may have to move.
#include <unistd.h>

#include "board/movelist.h"
#include "notation/notation.h"
#include "book/book.h"
#include "driver/startup.h"
#include "driver/uci/uci.h"
#include "movegen/movegen.h"
#include "search/search.h"

namespace {

// Analysis mode shows the plain finding; a game gets a result line.
bool announceDraw(SearchEngine& engine) {
    bool analysing = driverState.analyzeMode;
    if (noMatingMaterial(engine)) {
        printMessage(analysing ? "No mating material\n" : "1/2-1/2 {No mating material}\n");
        return true;
    }
    if (fiftyMoveRule(engine)) {
        printMessage(analysing ? "Draw by 50 move rule\n" : "1/2-1/2 {Draw by 50 move rule}\n");
        return true;
    }
    if (repetitionCount(engine) > 2) {
        printMessage(analysing ? "Draw by repetition\n" : "1/2-1/2 {Draw by repetition}\n");
        return true;
    }
    return false;
}

// A book move is played as it stands: no draw offer, resignation or mate
// announcement goes with it.
bool playBookMove(SearchEngine& engine, MoveList& moves) {
    int index = probeBook(engine.gameBoard, moves);
    if (index < 0) return false;
    char san[SanBufferSize];
    Move& move = moves.moves[index];
    writeSan(engine.gameBoard, move, san, CheckAndMateSuffix);
    if (!recordMove(engine, move)) return true;  // a search would meet the same refusal
    if (engine.xboardMode && engine.postThinking) printMessage(" 0  0  0  0  %s\n", san);
    printMessage("move %s\n", san);
    return true;
}

void finishPonderHit(SearchEngine& engine, MoveList& moves) {
    int index = findMove(moves, driverState.ponderBest);
    if (index >= 0) moveToFront(moves, index);
    finishMove(engine, moves, driverState.ponderScore);
}

void takeTurn(SearchEngine& engine) {
    if (announceDraw(engine)) return;
    MoveList moves;
    generateMoves(engine.gameBoard, &moves, AllPieceTypes, GenAll, true);
    if (driverState.ponderHit) {
        finishPonderHit(engine, moves);
        return;
    }
    if (moves.count == 1) {
        if (!driverState.analyzeMode) finishMove(engine, moves, 0);
        return;
    }
    if (!driverState.analyzeMode && playBookMove(engine, moves)) return;

    // "exit" may end analysis mode during the search; what was started as an
    // analysis still plays nothing.
    bool analysing = driverState.analyzeMode;
    allocateTime(engine);
    driverState.searchState = analysing ? Analysing : Thinking;
    // Iterations the hash table answers at once would otherwise leave the
    // interface showing the last position's analysis.
    engine.postFromStart = analysing;
    int score = searchPosition(engine, &moves);
    engine.postFromStart = false;
    driverState.searchState = Idle;
    if (!analysing) finishMove(engine, moves, score);
}

}  // namespace

// Returns when the engine has nothing to do until the next pass.
void runOnePass(SearchEngine& engine) {
    driverState.ponderHit = false;
    Move predicted;
    // An analysis plays no moves, so it has no opponent's time to think on.
    bool mayPonder = driverState.ponderEnabled && !driverState.forceMode && !driverState.analyzeMode;
    if (mayPonder && !inputPending() && choosePonderMove(engine, predicted)) ponder(engine, predicted);

    if (driverState.ponderHit) {
        if (!recordMove(engine, driverState.ponderMove)) return;
    } else if (!handleCommand(engine)) {
        return;
    }

    if (driverState.analyzeMode)
        driverState.forceMode = false;
    else if (driverState.forceMode)
        return;
    takeTurn(engine);
}

// The first line decides the protocol. An interface on a pipe sees nothing
// before it, so that a UCI interface gets only UCI lines; a user at a
// terminal gets the banner and the prompt at once.
int runEngine(int argc, char** argv) {
    bool terminal = isatty(0) != 0;
    if (!terminal) setMessageMode(HeldMessages);
    bool configLoaded = false;
    SearchEngine& engine = startEngine(argc, argv, configLoaded);
    char first[LineBufferSize];
    if (!terminal) {
        if (peekInputLine(first) && isUciGreeting(first)) runUci(engine);
        releaseHeldMessages(PlainMessages);
    }
    printBanner(engine, configLoaded);
    if (terminal) {
        showPrompt();
        notePromptShown();
        if (peekInputLine(first) && isUciGreeting(first)) runUci(engine);
    }
    for (;;) runOnePass(engine);
}
