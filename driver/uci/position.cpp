// "position": the game from the initial position or a FEN, and the moves
// played since, in coordinates. The whole command is checked on a scratch
// Board before the game is touched, so a bad FEN or move changes nothing.
#include <cstring>

#include "board/movelist.h"
#include "notation/notation.h"
#include "movegen/movegen.h"
#include "driver/uci/internal.h"

namespace {

constexpr char PromotionLetters[] = {0, 0, 'q', 'r', 'b', 'n', 0, 0};

bool samePlacement(const Move& a, const Move& b) {
    return a.from == b.from && a.to == b.to && a.promotion == b.promotion;
}

// The FEN runs up to the word "moves" or the end of the line.
std::string fenText(const char* text, const char*& rest) {
    const char* end = text;
    while (*end != 0 && !tokenIs(end, "moves")) end = skipBlanks(tokenEnd(end));
    rest = end;
    std::string fen(text, size_t(end - text));
    while (!fen.empty() && strchr(" \t\r", fen.back()) != nullptr) fen.pop_back();
    return fen;
}

bool readStart(Session& session, const char* arguments, Board& start, std::string& startText, const char*& rest) {
    const char* token = skipBlanks(arguments);
    if (tokenIs(token, "startpos")) {
        setStartPosition(start);
        startText = "startpos";
        rest = skipBlanks(tokenEnd(token));
        return true;
    }
    if (!tokenIs(token, "fen")) {
        uciInfoString(session, "position needs startpos or fen: %.200s", arguments);
        return false;
    }
    startText = fenText(skipBlanks(tokenEnd(token)), rest);
    PositionFault fault = PositionSound;
    if (startText.empty() || readFen(start, startText.c_str(), fault) != 0) {
        if (fault == KingsAdjacent) uciInfoString(session, "Kings adjacent");
        uciInfoString(session, "illegal FEN, position unchanged: %.200s", startText.c_str());
        return false;
    }
    return true;
}

// Plays the listed moves on board; false at the first that is not legal.
bool readMoves(Session& session, const char* text, Board& board, Move* moves, uint32_t& count) {
    count = 0;
    for (const char* token = skipBlanks(text); *token != 0; token = skipBlanks(tokenEnd(token))) {
        Move move;
        if (!readCoordinates(board, token, move)) {
            uciInfoString(session, "illegal move %.20s, position unchanged", tokenText(token).c_str());
            return false;
        }
        if (count >= uint32_t(MaxGamePlies)) {
            uciInfoString(session, "game record full (%d half-moves) at move %.20s, position unchanged", MaxGamePlies,
                          tokenText(token).c_str());
            return false;
        }
        makeMove(board, move);
        moves[count++] = move;
    }
    return true;
}

// True when the game record already holds the first moves of the list.
bool extendsGame(const Session& session, const std::string& startText, const Move* moves, uint32_t count) {
    const SearchEngine& engine = *session.engine;
    const GameStart& start = session.uci.gameStart;
    if (!start.known || start.text != startText || engine.gameMoveCount > count) return false;
    for (uint32_t i = 0; i < engine.gameMoveCount; ++i)
        if (!samePlacement(engine.gameMoves[i], moves[i])) return false;
    return true;
}

}  // namespace

void writeCoordinates(const Move& move, char* text) {
    text[0] = char('a' + fileOf(move.from));
    text[1] = char('1' + rankOf(move.from));
    text[2] = char('a' + fileOf(move.to));
    text[3] = char('1' + rankOf(move.to));
    char promotion = move.promotion < 8 ? PromotionLetters[move.promotion] : 0;
    text[4] = promotion;
    text[5] = 0;
}

bool readCoordinates(Board& board, const char* token, Move& move) {
    std::string text = tokenText(token);
    if (text.size() != 4 && text.size() != 5) return false;
    MoveList legal;
    generateMoves(board, &legal, AllPieceTypes, GenAll, true);
    for (uint32_t i = 0; i < legal.count; ++i) {
        char written[6];
        writeCoordinates(legal.moves[i], written);
        if (text == written) {
            move = legal.moves[i];
            return true;
        }
    }
    return false;
}

void forgetGameStart(Session& session) { session.uci.gameStart.known = false; }

void setPosition(Session& session, const char* arguments) {
    SearchEngine& engine = *session.engine;
    Board start;
    initBoard(start);
    std::string startText;
    const char* rest = nullptr;
    if (!readStart(session, arguments, start, startText, rest)) return;
    if (*rest != 0 && !tokenIs(rest, "moves")) {
        uciInfoString(session, "position: expected moves, found %.200s", rest);
        return;
    }
    const char* moveText = *rest != 0 ? tokenEnd(rest) : rest;

    Board work;
    initBoard(work);
    copyPosition(work, start);
    uint32_t count = 0;
    Move* moves = session.uci.scratchMoves;
    if (!readMoves(session, moveText, work, moves, count)) return;

    uint32_t first = 0;
    if (extendsGame(session, startText, moves, count)) {
        first = engine.gameMoveCount;
    } else {
        newGame(engine, &start);
        session.uci.gameStart = GameStart{true, startText};
    }
    // Each move is taken from the game board's own list, so that it carries
    // what that board's make and unmake need.
    MoveList legal;
    for (uint32_t i = first; i < count; ++i) {
        generateMoves(engine.gameBoard, &legal, AllPieceTypes, GenAll, true);
        int index = findMove(legal, moves[i]);
        if (index < 0 || !playMove(engine, legal.moves[index])) return;
    }
}
