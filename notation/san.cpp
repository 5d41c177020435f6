// Writing moves in Standard Algebraic Notation, and the list of legal moves
// of one piece type to one square that both the writer (for disambiguation)
// and the readers (for matching) rely on.
#include <cstring>

#include "notation/notation.h"
#include "movegen/movegen.h"

namespace {

char* writeSquare(char* out, int square) {
    *out++ = char('a' + fileOf(square));
    *out++ = char('1' + rankOf(square));
    return out;
}

// The white half of PieceChars holds the upper-case letters SAN uses.
char typeLetter(int type) { return PieceChars[type & 7]; }

char* writeText(char* out, const char* text) {
    size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

bool pathIsClear(const Board& board, int from, int to, int direction) {
    for (int s = Neighbour[from][direction]; s != to; s = Neighbour[s][direction])
        if (board.squares[s] != Empty) return false;
    return true;
}

bool reachesTarget(const Board& board, int type, int from, int target) {
    if (type == Knight) return Distance[rankOf(from)][rankOf(target)] * Distance[fileOf(from)][fileOf(target)] == 2;
    int direction = DirectionBetween[from][target];
    if (direction == NoDirection) return false;
    if (type == Rook && IsDiagonal[direction]) return false;
    if (type == Bishop && !IsDiagonal[direction]) return false;
    return pathIsClear(board, from, target, direction);
}

bool keepsKingSafe(Board& board, int from, int target) {
    return !attackedAfter(board, from, target, target, board.pieceList[board.sideToMove][0]);
}

char* writePawnMove(char* out, const Move& move) {
    // An en-passant capture is written the same way although `to` is empty.
    if (fileOf(move.to) != fileOf(move.from)) {
        *out++ = char('a' + fileOf(move.from));
        *out++ = 'x';
    }
    out = writeSquare(out, move.to);
    if (rankOf(move.to) == 0 || rankOf(move.to) == 7) {
        *out++ = '=';
        *out++ = typeLetter(move.promotion);
    }
    return out;
}

char* writeKingMove(char* out, const Board& board, const Move& move) {
    if (fileOf(move.from) == 4 && fileOf(move.to) == 6) return writeText(out, "O-O");
    if (fileOf(move.from) == 4 && fileOf(move.to) == 2) return writeText(out, "O-O-O");
    *out++ = 'K';
    if (board.squares[move.to] != Empty) *out++ = 'x';
    return writeSquare(out, move.to);
}

// Marks come from the legal rivals only, so a pinned twin adds none. With
// three rivals the file and the rank may both be written where the rank
// alone would do (Nb1d2 beside knights on b3 and f3); that stays unambiguous.
char* writeDisambiguation(char* out, Board& board, const Move& move, int type) {
    MoveList rivals;
    legalMovesTo(board, &rivals, type, move.to);
    bool fileMark = false, rankMark = false;
    for (uint32_t i = 0; i < rivals.count; ++i) {
        int from = rivals.moves[i].from;
        if (from == move.from) continue;
        if (fileOf(from) == fileOf(move.from))
            rankMark = true;
        else
            fileMark = true;
    }
    if (fileMark) *out++ = char('a' + fileOf(move.from));
    if (rankMark) *out++ = char('1' + rankOf(move.from));
    return out;
}

char* writePieceMove(char* out, Board& board, const Move& move, int code) {
    int type = pieceType(code);
    *out++ = typeLetter(type);
    if (board.codeCount[code] > 1) out = writeDisambiguation(out, board, move, type);
    if (board.squares[move.to] != Empty) *out++ = 'x';
    return writeSquare(out, move.to);
}

char* writeCheckSuffix(char* out, Board& board, Move& move, SuffixMode mode) {
    makeMove(board, move);
    if (isInCheck(board)) {
        if (mode == CheckAndMateSuffix) {
            MoveList replies;
            generateMoves(board, &replies, AllPieceTypes, GenAll, true);
            *out++ = replies.count == 0 ? '#' : '+';
        } else {
            *out++ = '+';
        }
    }
    unmakeMove(board, move);
    return out;
}

}  // namespace

void writeSan(Board& board, Move& move, char* text, SuffixMode mode) {
    move.pieceIndex = board.listIndex[move.from];
    int code = board.squares[move.from];
    char* out = text;
    switch (pieceType(code)) {
    case Pawn: out = writePawnMove(out, move); break;
    case King: out = writeKingMove(out, board, move); break;
    default: out = writePieceMove(out, board, move, code); break;
    }
    if (mode != NoSuffix) out = writeCheckSuffix(out, board, move, mode);
    *out = 0;
}

void legalMovesTo(Board& board, MoveList* list, int type, int target) {
    MoveList& found = list ? *list : ownMoveList(board);
    found.count = 0;
    if (type < Queen || type > Knight || target < 0 || target > 63) return;
    int colour = board.sideToMove;
    int code = makePiece(colour, type);
    uint8_t held = board.squares[target];
    if (held != Empty && pieceColour(held) == colour) return;
    if (board.pieceCount[colour] <= 1 || board.codeCount[code] == 0) return;

    // The king sits at index 0; stop once every piece of the code is seen.
    int visited = 0;
    for (uint32_t i = 1; i < board.pieceCount[colour] && visited < board.codeCount[code]; ++i) {
        int from = board.pieceList[colour][i];
        if (board.squares[from] != code) continue;
        ++visited;
        if (!reachesTarget(board, type, from, target) || !keepsKingSafe(board, from, target)) continue;
        Move& move = found.moves[found.count++];
        move.from = uint8_t(from);
        move.to = uint8_t(target);
        move.movingPiece = uint8_t(code);
        move.capturedPiece = held;
        move.promotion = Empty;
    }
}
