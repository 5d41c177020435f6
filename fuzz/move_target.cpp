// The move readers, SAN and coordinates, and the book-source line reader.
// The first line of the input is a FEN (the initial position when it does
// not read); the rest is the move text. A text that is accepted must name a
// legal move and leave the Board as it was; every legal move of the
// position, written in SAN or coordinates, must read back as itself; and a
// line of moves leaves a consistent, legal position however far it gets.
#include <cstring>
#include <string>

#include "notation/notation.h"
#include "fuzz/support.h"
#include "movegen/movegen.h"

namespace {

bool sameMove(const Move& a, const Move& b) { return a.from == b.from && a.to == b.to && a.promotion == b.promotion; }

bool isListed(const MoveList& moves, const Move& move) {
    for (uint32_t i = 0; i < moves.count; ++i)
        if (sameMove(moves.moves[i], move)) return true;
    return false;
}

std::string coordinateText(const Move& move) {
    std::string text;
    text += char('a' + fileOf(move.from));
    text += char('1' + rankOf(move.from));
    text += char('a' + fileOf(move.to));
    text += char('1' + rankOf(move.to));
    if (move.promotion != Empty) text += "?qrbn"[move.promotion - 1];
    return text;
}

// One reader on one text: refused, or a listed move with the Board intact.
void checkAccepted(Board& board, const MoveList& legal, uint16_t result, const Move& move, const char* reader,
                   const std::string& text) {
    if (result != 0) return;
    std::string detail = fuzz::fenOf(board) + " | " + text;
    fuzz::check(isListed(legal, move), reader, detail);
    Board made;
    initBoard(made);
    copyPosition(made, board);
    Move played = move;
    makeMove(made, played);
    fuzz::check(boardIsConsistent(made), "a move read from text left the Board inconsistent", detail);
}

void checkEveryMoveReadsBack(Board& board, const MoveList& legal) {
    for (uint32_t i = 0; i < legal.count; ++i) {
        Move move = legal.moves[i];
        char san[SanBufferSize];
        writeSan(board, move, san, CheckAndMateSuffix);
        Move read{};
        if (parseMove(board, read, san) != 0 || !sameMove(read, move))
            fuzz::fail("a move written in SAN does not read back", fuzz::fenOf(board) + " | " + san);
        std::string coordinates = coordinateText(move);
        if (parseMove(board, read, coordinates.c_str()) != 0 || !sameMove(read, move))
            fuzz::fail("a move written in coordinates does not read back", fuzz::fenOf(board) + " | " + coordinates);
    }
}

void checkMoveLine(const Board& board, const std::string& text) {
    Board line;
    initBoard(line);
    copyPosition(line, board);
    playMoveLine(line, text.c_str());
    int mover = line.sideToMove;
    if (!boardIsConsistent(line))
        fuzz::fail("a line of moves left the Board inconsistent", fuzz::fenOf(board) + " | " + text);
    if (attackersOf(line, mover, line.pieceList[mover ^ 1][0], nullptr) != 0)
        fuzz::fail("a line of moves left the side that moved in check", fuzz::fenOf(board) + " | " + text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpProcess();
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t lineEnd = input.find('\n');
    std::string fen = input.substr(0, lineEnd);
    std::string text = lineEnd == std::string::npos ? std::string() : input.substr(lineEnd + 1);
    text = text.c_str();  // the readers see a C string

    Board board;
    initBoard(board);
    if (fen.empty() || readFen(board, fen.c_str()) != 0) setStartPosition(board);
    MoveList legal;
    generateMoves(board, &legal, AllPieceTypes, GenAll, true);
    Board before;
    initBoard(before);
    copyPosition(before, board);

    Move move{};
    uint16_t result = parseMove(board, move, text.c_str());
    fuzz::check(fuzz::samePosition(before, board), "parseMove changed the Board", text);
    checkAccepted(board, legal, result, move, "parseMove accepted a move that is not legal", text);

    move = Move{};
    result = readCoordinateMove(board, move, text.c_str());
    fuzz::check(fuzz::samePosition(before, board), "readCoordinateMove changed the Board", text);
    checkAccepted(board, legal, result, move, "readCoordinateMove accepted a move that is not legal", text);

    checkEveryMoveReadsBack(board, legal);
    checkMoveLine(board, text);
    return 0;
}
