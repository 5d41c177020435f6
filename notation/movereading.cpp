// Reading moves from text: one typed move (parseMove), a whole line of a
// book source (playMoveLine), and the matching of one classified token
// (readMove). Tokens are copied into fixed buffers with their length checked
// first, so no input can run past them.
#include <cstring>

#include "notation/movetext.h"
#include "notation/notation.h"
#include "movegen/movegen.h"

using namespace movetext;

namespace {

// A typed move: the longest real SAN, dxe8=Q+ with marks, keeps 5; the slack
// admits long coordinate forms.
constexpr int MaxTypedLength = 9;
// A book-source token keeps its "x", so Nb1xd2 and the like need more room;
// 32 is far beyond any real move and fails only garbage.
constexpr int MaxTokenLength = 32;

enum CaptureMark { DropCaptureMark, KeepCaptureMark };

// Copies the kept characters of the token that starts at `text` (up to white
// space or the end) into `buffer`, which has room for `capacity` of them and
// the terminator. Returns the kept length, or -1 when more would be kept.
int filterToken(const char* text, char* buffer, int capacity, CaptureMark mark) {
    int length = 0;
    for (; *text && !isSpace(*text); ++text) {
        char c = *text;
        bool keep = isDigit(c) || c == '=' || (isLetter(c) && (c != 'x' || mark == KeepCaptureMark));
        if (!keep) continue;
        if (length == capacity) return -1;
        buffer[length++] = c;
    }
    buffer[length] = 0;
    return length;
}

// The kind named by the first character; a piece letter is upper-cased in
// place. A lower-case "b" is a pawn file here: parseMove retries it as a
// bishop.
MoveKind classifyToken(char* token, int length) {
    if (length == 0) return NoKind;
    char first = token[0];
    if (first == 'O') {
        if (std::strcmp(token, "OO") == 0) return CastleKingside;
        if (std::strcmp(token, "OOO") == 0) return CastleQueenside;
        return NoKind;
    }
    if (std::strchr("KQRBNkqrn", first)) {
        token[0] = toUpper(first);
        return PieceMove;
    }
    if (isFileLetter(first)) return isDigit(token[length - 1]) ? PawnMove : Promotion;
    return NoKind;
}

int pieceTypeFromLetter(char letter) {
    switch (letter) {
    case 'B': return Bishop;
    case 'K': return King;
    case 'N': return Knight;
    case 'Q': return Queen;
    case 'R': return Rook;
    default: return Empty;
    }
}

int promotionFromLetter(char letter) {
    int type = pieceTypeFromLetter(toUpper(letter));
    return type == King ? Empty : type;
}

uint16_t takeSingle(const MoveList& list, Move& move) {
    if (list.count != 1) return ERROR_INVALID_MOVE;
    move = list.moves[0];
    return 0;
}

uint16_t readCastling(Board& board, Move& move, MoveKind kind) {
    int home = board.sideToMove == White ? makeSquare(4, 0) : makeSquare(4, 7);
    if (board.pieceList[board.sideToMove][0] != home) return ERROR_INVALID_MOVE;
    MoveList list;
    if (matchKingMove(board, list, kind == CastleKingside ? home + 2 : home - 2)) return ERROR_INVALID_MOVE;
    return takeSingle(list, move);
}

// Hints between the letter and the destination narrow the candidates; the
// last hint of each sort wins, and "0" or "9" clears a rank hint.
uint16_t readPieceMove(Board& board, Move& move, const char* t, int n) {
    int type = pieceTypeFromLetter(t[0]);
    if (type == Empty || n < 3 || n > 5) return ERROR_INVALID_MOVE;
    int target = squareFromText(t[n - 2], t[n - 1]);
    if (target == NoSquare) return ERROR_INVALID_MOVE;
    MoveList list;
    if (type == King) {
        if (matchKingMove(board, list, target)) return ERROR_INVALID_MOVE;
        return takeSingle(list, move);
    }
    int fileHint = -1, rankHint = -1;
    for (int i = 1; i < n - 2; ++i) {
        if (isFileLetter(t[i]))
            fileHint = t[i] - 'a';
        else if (isRankDigit(t[i]))
            rankHint = t[i] - '1';
        else if (t[i] == '0' || t[i] == '9')
            rankHint = -1;
    }
    legalMovesTo(board, &list, type, target);
    int matches = 0;
    for (uint32_t i = 0; i < list.count; ++i) {
        const Move& found = list.moves[i];
        if (fileHint >= 0 && fileOf(found.from) != fileHint) continue;
        if (rankHint >= 0 && rankOf(found.from) != rankHint) continue;
        if (++matches > 1) return ERROR_INVALID_MOVE;
        move = candidateMove(found.from, found.to, found.movingPiece, found.capturedPiece, Empty);
    }
    return matches == 1 ? 0 : ERROR_INVALID_MOVE;
}

// `m` characters of `t` are left once a promotion letter is dropped.
uint16_t readPawnMove(Board& board, Move& move, const char* t, int m, int promotion) {
    if (m < 2 || !isFileLetter(t[0])) return ERROR_INVALID_MOVE;
    int fromFile = t[0] - 'a';
    MoveList list;
    if (m == 2 && isFileLetter(t[1])) {
        // A capture named by two files: the first rank that works decides.
        for (int rank = 0; rank < 8; ++rank)
            if (matchPawnMove(board, list, fromFile, makeSquare(t[1] - 'a', rank), promotion) == 0)
                return takeSingle(list, move);
        return ERROR_INVALID_MOVE;
    }
    int target = squareFromText(t[m - 2], t[m - 1]);
    if (target == NoSquare || matchPawnMove(board, list, fromFile, target, promotion)) return ERROR_INVALID_MOVE;
    return takeSingle(list, move);
}

uint16_t readPromotion(Board& board, Move& move, const char* t, int n) {
    if (n < 1) return ERROR_INVALID_MOVE;
    int promotion = promotionFromLetter(t[n - 1]);
    if (promotion == Empty) return ERROR_INVALID_MOVE;
    int m = n - 1;
    if (m > 0 && t[m - 1] == '=') --m;
    return readPawnMove(board, move, t, m, promotion);
}

bool looksLikeCoordinates(const char* t, int n) {
    return n > 3 && isLowerLetter(t[0]) && isDigit(t[1]) && isLowerLetter(t[n - 2]) && isDigit(t[n - 1]);
}

}  // namespace

uint16_t readMove(Board& board, Move& move, const char* token, MoveKind kind) {
    char t[MaxTokenLength + 1];
    int n = filterToken(token, t, MaxTokenLength, DropCaptureMark);
    if (n < 0) return ERROR_INVALID_MOVE;
    switch (kind) {
    case CastleKingside:
    case CastleQueenside: return readCastling(board, move, kind);
    case PieceMove: return readPieceMove(board, move, t, n);
    case Promotion: return readPromotion(board, move, t, n);
    case PawnMove:
        if (looksLikeCoordinates(t, n)) return readCoordinateMove(board, move, token);
        return readPawnMove(board, move, t, n, Empty);
    default: return ERROR_INVALID_MOVE;
    }
}

uint16_t parseMove(Board& board, Move& move, const char* text) {
    while (*text && !isLetter(*text)) ++text;
    if (!*text) return ERROR_INVALID_MOVE;
    char token[MaxTypedLength + 1];
    int length = filterToken(text, token, MaxTypedLength, DropCaptureMark);
    if (length < 0) return ERROR_INVALID_MOVE;
    MoveKind kind = classifyToken(token, length);
    if (kind == NoKind) return ERROR_INVALID_MOVE;
    if (readMove(board, move, token, kind) == 0) return 0;
    if (kind != PawnMove) return ERROR_INVALID_MOVE;
    // bc4 may mean a bishop when no b-pawn can get there.
    token[0] = toUpper(token[0]);
    return readMove(board, move, token, PieceMove);
}

uint16_t playMoveLine(Board& board, const char* text) {
    while (*text) {
        // Move numbers, dots and result marks hold no letter.
        if (!isLetter(*text)) {
            ++text;
            continue;
        }
        char token[MaxTokenLength + 1];
        int length = filterToken(text, token, MaxTokenLength, KeepCaptureMark);
        if (length < 0) return ERROR_INVALID_MOVE;
        MoveKind kind = classifyToken(token, length);
        if (kind == NoKind) return ERROR_INVALID_MOVE;
        Move move;
        if (uint16_t error = readMove(board, move, token, kind)) return error;
        makeMove(board, move);
        while (*text && !isSpace(*text)) ++text;
    }
    return 0;
}
