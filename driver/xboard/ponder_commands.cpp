// The command table that applies while the engine ponders. Only commands
// that leave the game alone run here; the opponent's predicted move turns
// the ponder search into the real one, and anything else stops it.
#include <cstring>

#include "notation/notation.h"
#include "driver/xboard/commands.h"

namespace {

bool sameMove(const Move& a, const Move& b) { return a.from == b.from && a.to == b.to && a.promotion == b.promotion; }

constexpr CommandEntry PonderCommands[] = {
    {".", doNothing},     {"draw", noteDrawOffer}, {"hint", doNothing},   {"otim", setOpponentClock},
    {"ping", answerPing}, {"time", setClock},      {"test", runTestFile}, {"cores", setCores},
};

}  // namespace

const CommandEntry* findPonderCommand(const char* word) {
    for (const CommandEntry& entry : PonderCommands)
        if (strcmp(entry.name, word) == 0) return &entry;
    return nullptr;
}

// The reply is read in the position before the predicted move, which is
// taken back on gameBoard for the reading only; the search runs on
// searchBoard and never sees it.
bool readPonderReply(Session& session, const CommandLine& command) {
    SearchEngine& engine = *session.engine;
    Move& predicted = session.state.ponderMove;
    unmakeMove(engine.gameBoard, predicted);
    Move reply;
    bool legal = parseMove(engine.gameBoard, reply, command.text) == 0;
    makeMove(engine.gameBoard, predicted);
    if (!legal || !sameMove(reply, predicted)) return deferCommand(session, command);

    session.state.ponderHit = true;
    allocateTime(engine, session.timeControl);
    session.state.searchState = Thinking;
    return false;
}
