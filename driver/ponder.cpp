// Thinking on the opponent's time: predict the reply, play it on trial and
// search the position after it until the opponent's move arrives.
#include "board/movelist.h"
#include "notation/notation.h"
#include "book/book.h"
#include "driver/session.h"
#include "movegen/movegen.h"
#include "search/search.h"

namespace {

constexpr int32_t OrderingLimitMs = 10;
constexpr uint8_t AllCastlingRights = WhiteQueenside | WhiteKingside | BlackQueenside | BlackKingside;

// Without a predicted reply from the last search, a short search puts the
// likeliest replies first. It reads no input: it runs outside any search
// state, where a command could change the game under it.
void orderByShortSearch(SearchEngine& engine, MoveList& moves) {
    engine.pollCallback = nullptr;
    setAllBudgets(engine, OrderingLimitMs);
    searchPosition(engine, &moves);
    engine.pollCallback = pollInput;
}

// After a reply the book would answer, the engine plays at once, so there
// is nothing to think about in advance.
bool bookAnswers(SearchEngine& engine, Book& book, Move& move) {
    makeMove(engine.gameBoard, move);
    MoveList replies;
    generateMoves(engine.gameBoard, &replies, AllPieceTypes, GenAll, true);
    bool answered = probeBook(book, engine.gameBoard, replies) >= 0;
    unmakeMove(engine.gameBoard, move);
    return answered;
}

}  // namespace

bool isInitialPosition(const Board& board) {
    return board.key == StartKey && board.pawnKey == StartPawnKey && board.pieceCount[White] == 16 &&
           board.pieceCount[Black] == 16 && board.castlingRights == AllCastlingRights && board.sideToMove == White;
}

bool choosePonderMove(Session& session, Move& move) {
    SearchEngine& engine = *session.engine;
    if (isInitialPosition(engine.gameBoard)) return false;
    MoveList moves;
    generateMoves(engine.gameBoard, &moves, AllPieceTypes, GenAll, true);
    if (moves.count == 0) return false;

    const PvLine& line = engine.pvTable[0];
    int predicted = line.length >= 2 ? findMove(moves, line.moves[1]) : -1;
    if (predicted >= 0)
        moveToFront(moves, predicted);
    else if (moves.count > 1)
        orderByShortSearch(engine, moves);

    for (uint32_t index = 0; index < moves.count; ++index) {
        if (bookAnswers(engine, session.book, moves.moves[index])) continue;
        move = moves.moves[index];
        return true;
    }
    return false;
}

void ponder(Session& session, const Move& move) {
    SearchEngine& engine = *session.engine;
    if (engine.postThinking) {
        char san[SanBufferSize];
        Move written = move;
        writeSan(engine.gameBoard, written, san, CheckAndMateSuffix);
        printMessage(session.output, "# Pondering: %s\n", san);
    }
    session.state.ponderHit = false;
    session.state.ponderMove = move;
    if (!playMove(engine, move)) return;
    // The game record's copy carries what taking the move back needs.
    session.state.ponderMove = engine.gameMoves[engine.gameMoveCount - 1];
    session.state.searchState = Pondering;
    removeTimeLimits(engine);

    MoveList replies;
    generateMoves(engine.gameBoard, &replies, AllPieceTypes, GenAll, true);
    session.state.ponderScore = searchPosition(engine, &replies);
    if (replies.count > 0) session.state.ponderBest = replies.moves[0];

    takeBack(engine);
    session.state.searchState = Idle;
}
