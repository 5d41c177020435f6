// "go": reading its limits, answering from the book or at once when the
// position allows, otherwise searching under the budgets the limits give,
// and the "bestmove" that ends it.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "board/movelist.h"
#include "book/book.h"
#include "movegen/movegen.h"
#include "search/search.h"
#include "driver/uci/internal.h"

namespace {

// Numbers come straight from the interface; an absurd one is held to the
// 32 bits the budgets have rather than wrapped.
bool readNumber(const char* token, int64_t low, int64_t high, int64_t& number) {
    std::string text = tokenText(token);
    char* end = nullptr;
    long long value = strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != 0) return false;
    number = value < low ? low : value > high ? high : value;
    return true;
}

struct NumberField {
    const char* name;
    int64_t low;
    int64_t high;
};

// In the order storeNumber takes them: by colour, White first.
constexpr NumberField NumberFields[] = {
    {"wtime", INT32_MIN, INT32_MAX},
    {"btime", INT32_MIN, INT32_MAX},
    {"winc", 0, INT32_MAX},
    {"binc", 0, INT32_MAX},
    {"movestogo", 0, INT32_MAX},
    {"movetime", 0, INT32_MAX},
    {"depth", 0, MaxPly},
    {"nodes", 0, INT64_MAX},
    {"mate", 0, MaxPly},
};

void storeNumber(GoRequest& request, int field, int64_t number) {
    int32_t value = int32_t(number < INT32_MAX ? number : INT32_MAX);
    switch (field) {
    case 0:
    case 1:
        request.clockGiven[field] = true;
        request.clockMs[field] = value;
        break;
    case 2:
    case 3: request.incrementMs[field - 2] = value; break;
    case 4: request.movesToGo = value; break;
    case 5:
        request.moveTimeGiven = true;
        request.moveTimeMs = value;
        break;
    case 6: request.depth = uint32_t(value); break;
    case 7: request.nodes = uint64_t(number); break;
    default: request.mateMoves = value; break;
    }
}

bool isGoKeyword(const char* token) {
    for (const NumberField& field : NumberFields)
        if (tokenIs(token, field.name)) return true;
    return tokenIs(token, "infinite") || tokenIs(token, "ponder") || tokenIs(token, "searchmoves");
}

// Reads the moves after "searchmoves"; returns where the next keyword starts.
const char* readSearchMoves(Session& session, Board& board, const char* token, GoRequest& request) {
    for (; *token != 0 && !isGoKeyword(token); token = skipBlanks(tokenEnd(token))) {
        Move move;
        if (readCoordinates(board, token, move) && request.searchMoveCount < uint32_t(MaxMoves))
            request.searchMoves[request.searchMoveCount++] = move;
        else
            uciInfoString(session, "searchmoves: %.20s is not a legal move here", tokenText(token).c_str());
    }
    return token;
}

void readGo(Session& session, Board& board, const char* arguments, GoRequest& request) {
    const char* token = skipBlanks(arguments);
    while (*token != 0) {
        const char* next = skipBlanks(tokenEnd(token));
        if (tokenIs(token, "infinite"))
            request.infinite = true;
        else if (tokenIs(token, "ponder"))
            request.ponder = true;
        else if (tokenIs(token, "searchmoves"))
            next = readSearchMoves(session, board, next, request);
        for (int field = 0; field < int(sizeof NumberFields / sizeof NumberFields[0]); ++field) {
            if (!tokenIs(token, NumberFields[field].name)) continue;
            int64_t number = 0;
            if (*next != 0 && readNumber(next, NumberFields[field].low, NumberFields[field].high, number)) {
                storeNumber(request, field, number);
                next = skipBlanks(tokenEnd(next));
            } else {
                uciInfoString(session, "go: %s needs a number", NumberFields[field].name);
            }
        }
        token = next;
    }
}

void keepSearchMoves(MoveList& moves, const GoRequest& request) {
    if (request.searchMoveCount == 0) return;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < moves.count; ++i) {
        bool listed = false;
        for (uint32_t j = 0; j < request.searchMoveCount; ++j)
            listed = listed || (moves.moves[i].from == request.searchMoves[j].from &&
                                moves.moves[i].to == request.searchMoves[j].to &&
                                moves.moves[i].promotion == request.searchMoves[j].promotion);
        if (listed) moves.moves[kept++] = moves.moves[i];
    }
    moves.count = kept;
}

void capLimits(SearchEngine& engine, int32_t ms) {
    if (engine.shortLimitMs > ms) engine.shortLimitMs = ms;
    if (engine.normalLimitMs > ms) engine.normalLimitMs = ms;
    if (engine.extendedLimitMs > ms) engine.extendedLimitMs = ms;
}

// The clocks go through the same allocation as xboard's "time" and
// "level"; "movetime" is a fixed time per move like "st". With both, the
// tighter budget wins, and a "movetime" that wins is used to its end.
void setGoBudgets(SearchEngine& engine, const GoRequest& request) {
    removeTimeLimits(engine);
    if (request.infinite || request.ponder) return;
    int side = engine.gameBoard.sideToMove;
    if (request.clockGiven[side]) {
        int32_t increment = request.incrementMs[side];
        setBudgets(engine, ClockReading{request.clockMs[side], request.movesToGo, increment != 0, increment, false});
    }
    if (!request.moveTimeGiven) return;
    int32_t budget = fixedTimeBudgetMs(request.moveTimeMs);
    capLimits(engine, budget);
    engine.wholeBudget = engine.normalLimitMs == budget;
}

// The reply to ponder on is the second move of the line the search that
// chose the move left, when it is legal there.
void sendBestMove(Session& session, const Move& best, bool searched) {
    SearchEngine& engine = *session.engine;
    char text[6];
    writeCoordinates(best, text);
    const PvLine& line = engine.pvTable[0];
    Move first = best;
    Move reply = line.moves[1];
    bool predicted = searched && line.length >= 2 && line.moves[0].from == best.from && line.moves[0].to == best.to &&
                     line.moves[0].promotion == best.promotion;
    if (predicted) {
        Board& board = engine.gameBoard;
        makeMove(board, first);
        predicted = isLegalMove(board, reply);
        unmakeMove(board, first);
    }
    if (!predicted) {
        printProtocol(session.output, "bestmove %s\n", text);
        return;
    }
    char replyText[6];
    writeCoordinates(reply, replyText);
    printProtocol(session.output, "bestmove %s ponder %s\n", text, replyText);
}

void answerWithoutMove(Session& session) {
    SearchEngine& engine = *session.engine;
    waitForRelease(session);
    if (session.quitting) return;
    printProtocol(session.output,
                  isInCheck(engine.gameBoard) ? "info depth 0 score mate 0\n" : "info depth 0 score cp 0\n");
    printProtocol(session.output, "bestmove 0000\n");
}

void searchAndAnswer(Session& session, MoveList& moves) {
    SearchEngine& engine = *session.engine;
    const GoRequest& request = session.uci.search.request;
    setGoBudgets(engine, request);
    uint32_t depthLimit = engine.maxDepth;
    if (request.depth != 0 && request.depth < engine.maxDepth) engine.maxDepth = request.depth;
    engine.nodeLimit = request.nodes;
    engine.multiPv = session.uci.options.multiPv;
    engine.rootLines.count = 0;
    // An analysis shows what the engine sees at full strength.
    const UciOptions& options = session.uci.options;
    bool weaker = options.limitStrength && !options.analyseMode && !request.infinite;
    searchForMove(session, moves, weaker ? int(options.uciElo) : 0);
    engine.maxDepth = depthLimit;
    engine.nodeLimit = 0;
    engine.multiPv = 1;
    waitForRelease(session);
    if (session.quitting) return;
    writeFinalInfo(session);
    sendBestMove(session, moves.moves[0], true);
}

}  // namespace

void answerPonderHit(Session& session) {
    UciSearch& search = session.uci.search;
    search.pondering = false;
    search.holdBestMove = search.request.infinite;
    search.request.ponder = false;
    setGoBudgets(*session.engine, search.request);
}

void runGo(Session& session, const char* arguments) {
    SearchEngine& engine = *session.engine;
    UciSearch& search = session.uci.search;
    GoRequest& request = search.request;
    request = GoRequest{};
    readGo(session, engine.gameBoard, arguments, request);
    MoveList moves;
    generateMoves(engine.gameBoard, &moves, AllPieceTypes, GenAll, true);
    keepSearchMoves(moves, request);

    search.running = true;
    search.holdBestMove = request.infinite || request.ponder;
    search.pondering = request.ponder;
    search.mateFound = false;
    search.completedDepth = 0;
    search.completedScore = 0;
    search.currentMoveShownMs = 0;
    // A request for a move in a game may be answered without a search; an
    // analysis, a ponder search, a restricted one or one that is to show
    // several lines may not.
    bool gameMove = !request.infinite && !request.ponder && request.searchMoveCount == 0 &&
                    !session.uci.options.analyseMode && session.uci.options.multiPv == 1;
    int bookIndex = -1;
    if (moves.count == 0) {
        answerWithoutMove(session);
    } else if (gameMove && moves.count == 1) {
        sendBestMove(session, moves.moves[0], false);
    } else if (gameMove && session.uci.options.ownBook &&
               (bookIndex = probeBook(session.book, engine.gameBoard, moves)) >= 0) {
        uciInfoString(session, "book move");
        sendBestMove(session, moves.moves[bookIndex], false);
    } else {
        searchAndAnswer(session, moves);
    }
    search.running = false;
    search.pondering = false;
    search.holdBestMove = false;
}
