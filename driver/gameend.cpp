// The step after the engine has decided on a move: announcing a finished
// game, answering and making draw offers, resigning hopeless games, and
// otherwise playing and announcing the move.
#include "notation/notation.h"
#include "driver/session.h"
#include "movegen/movegen.h"
#include "search/search.h"

namespace {

// Below this the engine is happy to split the point.
constexpr int AcceptDrawBelow = -50;
// A draw is offered only after this many consecutive drawn-looking searches.
constexpr uint32_t ZeroScoresBeforeOffer = 3;
constexpr int ResignBelow = -800;
// With little time left the opponent may still lose on the clock.
constexpr uint32_t ResignOpponentClock = 2000;  // hundredths

void announceNoMove(Session& session, const Board& board, int score) {
    if (score == 0)
        printMessage(session.output, "1/2-1/2 {Stalemate}\n");
    else if (board.sideToMove == White)
        printMessage(session.output, "0-1 {Black mates}\n");
    else
        printMessage(session.output, "1-0 {White mates}\n");
}

// An offer made to the engine: accepted when it stands worse, or when the
// search sees a draw and the engine is not ahead in material.
void answerDrawOffer(Session& session, int score) {
    SearchEngine& engine = *session.engine;
    if (!session.config.draw || !session.state.drawOffered) return;
    bool accept = score < AcceptDrawBelow || (score == 0 && materialBalance(engine) <= 0);
    if (accept) printMessage(session.output, "offer draw\n");
}

void considerOwnOffer(Session& session, int score) {
    SearchEngine& engine = *session.engine;
    if (score != 0) {
        session.state.zeroScoreCount = 0;
        return;
    }
    ++session.state.zeroScoreCount;
    if (session.config.draw && session.state.zeroScoreCount > ZeroScoresBeforeOffer && materialBalance(engine) <= 0) {
        printMessage(session.output, "offer draw\n");
        session.state.zeroScoreCount = 0;
    }
}

bool resign(Session& session, int score) {
    SearchEngine& engine = *session.engine;
    if (!session.config.resign || score >= ResignBelow) return false;
    if (static_cast<uint32_t>(session.timeControl.opponentClock) <= ResignOpponentClock) return false;
    if (engine.gameBoard.sideToMove == White)
        printMessage(session.output, "0-1 {White resigns}\n");
    else
        printMessage(session.output, "1-0 {Black resigns}\n");
    newGame(engine, nullptr);
    session.state.drawOffered = false;
    session.state.zeroScoreCount = 0;
    return true;
}

void announceMate(Session& session, int mated, bool analysing) {
    if (mated == White)
        printMessage(session.output, analysing ? "Mate by Black!}\n" : "0-1 {Black mates}\n");
    else
        printMessage(session.output, analysing ? "Mate by White!}\n" : "1-0 {White mates}\n");
}

void playFirstMove(Session& session, MoveList& moves) {
    SearchEngine& engine = *session.engine;
    Move move = moves.moves[0];
    char san[SanBufferSize];
    writeSan(engine.gameBoard, move, san, CheckAndMateSuffix);
    if (!recordMove(session, move)) return;
    bool analysing = session.state.analyzeMode;
    if (!analysing) printMessage(session.output, "move %s\n", san);
    if (isCheckmate(engine.gameBoard)) announceMate(session, engine.gameBoard.sideToMove, analysing);
    session.state.drawOffered = false;
}

}  // namespace

// The interface plays every move we announce, so a move the game record
// cannot take must not be announced: we would fall out of step with it.
bool recordMove(Session& session, const Move& move) {
    SearchEngine& engine = *session.engine;
    if (playMove(engine, move)) return true;
    printMessage(session.output, "# The game record is full (%d half-moves): nothing more can be played.\n",
                 MaxGamePlies);
    return false;
}

void finishMove(Session& session, MoveList& moves, int score) {
    SearchEngine& engine = *session.engine;
    if (moves.count == 0) {
        announceNoMove(session, engine.gameBoard, score);
        return;
    }
    // -MateValue with moves to play is the score of a search stopped before
    // its first iteration completed (a mate it finds is at least two plies
    // away): it says nothing about the position, so it must neither resign
    // nor settle a draw.
    bool judged = moves.count > 1 && score != -MateValue;
    if (judged) {
        answerDrawOffer(session, score);
        considerOwnOffer(session, score);
        if (resign(session, score)) return;
    }
    playFirstMove(session, moves);
}
