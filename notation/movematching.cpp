// Matching a move read from text against the position: coordinates against
// the generated legal moves, king and pawn moves by direct tests. Each test
// changes `squares` (and a captured piece's count) only for the attack
// question and restores it before returning.
#include "notation/movetext.h"
#include "notation/notation.h"
#include "movegen/movegen.h"

using namespace movetext;

namespace {

int promotionFromCoordinate(char letter) {
    switch (toLower(letter)) {
    case 'b': return Bishop;
    case 'n': return Knight;
    case 'r': return Rook;
    case 'q': return Queen;
    case 'k': return King;  // no legal move carries it, so the match fails
    default: return Empty;
    }
}

bool nextToEnemyKing(const Board& board, int square) {
    return squareDistance(square, board.pieceList[board.sideToMove ^ 1][0]) <= 1;
}

bool enemyAttacks(const Board& board, int square) {
    return attackersOf(board, board.sideToMove ^ 1, square, nullptr) != 0;
}

uint16_t matchKingStep(Board& board, MoveList& list, int king, int target) {
    uint8_t kingCode = board.squares[king];
    uint8_t held = board.squares[target];
    if (held != Empty && pieceColour(held) == board.sideToMove) return ERROR_INVALID_MOVE;
    if (nextToEnemyKing(board, target)) return ERROR_INVALID_MOVE;
    // The king leaves its square so that it cannot shield `target` from a
    // slider behind it.
    if (attackedAfter(board, king, target, target, target)) return ERROR_INVALID_MOVE;
    list.moves[list.count++] = candidateMove(king, target, kingCode, held, Empty);
    return 0;
}

uint16_t matchCastling(Board& board, MoveList& list, int king, int target) {
    int colour = board.sideToMove;
    int home = colour == White ? makeSquare(4, 0) : makeSquare(4, 7);
    if (king != home) return ERROR_INVALID_MOVE;
    bool kingside = target > king;
    uint8_t right =
        colour == White ? (kingside ? WhiteKingside : WhiteQueenside) : (kingside ? BlackKingside : BlackQueenside);
    if (!(board.castlingRights & right)) return ERROR_INVALID_MOVE;
    if (board.squares[kingside ? king + 3 : king - 4] != makePiece(colour, Rook)) return ERROR_INVALID_MOVE;
    int step = kingside ? 1 : -1;
    int between = kingside ? 2 : 3;
    for (int i = 1; i <= between; ++i)
        if (board.squares[king + i * step] != Empty) return ERROR_INVALID_MOVE;
    // The king may not castle out of, through or into an attack.
    for (int i = 0; i <= 2; ++i)
        if (enemyAttacks(board, king + i * step)) return ERROR_INVALID_MOVE;
    if (nextToEnemyKing(board, target)) return ERROR_INVALID_MOVE;
    list.moves[list.count++] = candidateMove(king, target, board.squares[king], Empty, Empty);
    return 0;
}

bool ownKingSafeAfter(Board& board, int origin, int target, int taken) {
    return !attackedAfter(board, origin, target, taken, board.pieceList[board.sideToMove][0]);
}

uint16_t matchPawnPush(Board& board, MoveList& list, int origin, int target, int promotion) {
    if (board.squares[target] != Empty) return ERROR_INVALID_MOVE;
    if (!ownKingSafeAfter(board, origin, target, target)) return ERROR_INVALID_MOVE;
    list.moves[list.count++] = candidateMove(origin, target, board.squares[origin], Empty, promotion);
    return 0;
}

uint16_t matchPawnCapture(Board& board, MoveList& list, int origin, int target, int promotion) {
    int colour = board.sideToMove;
    uint8_t held = board.squares[target];
    int taken = target;
    if (held == Empty) {
        if (target != board.epSquare) return ERROR_INVALID_MOVE;
        // A FEN may name an en-passant square with no pawn behind it; making
        // such a capture would remove whatever stands there.
        taken = makeSquare(fileOf(target), rankOf(origin));
        if (board.squares[taken] != makePiece(colour ^ 1, Pawn)) return ERROR_INVALID_MOVE;
    } else if (pieceColour(held) == colour) {
        return ERROR_INVALID_MOVE;
    }
    if (!ownKingSafeAfter(board, origin, target, taken)) return ERROR_INVALID_MOVE;
    // makeMove recognises en passant by itself, so it is recorded as quiet.
    list.moves[list.count++] = candidateMove(origin, target, board.squares[origin], held, promotion);
    return 0;
}

}  // namespace

uint16_t readCoordinateMove(Board& board, Move& move, const char* text) {
    if (!text) return ERROR_INVALID_MOVE;
    int length = 0;
    while (length < 6 && text[length]) ++length;
    if (length != 4 && length != 5) return ERROR_INVALID_MOVE;
    int promotion = length == 5 ? promotionFromCoordinate(text[4]) : Empty;
    int from = squareFromText(text[0], text[1]);
    int to = squareFromText(text[2], text[3]);
    if (from == NoSquare || to == NoSquare) return ERROR_INVALID_MOVE;
    MoveList& list = ownMoveList(board);
    generateMoves(board, &list, AllPieceTypes, GenAll, true);
    for (uint32_t i = 0; i < list.count; ++i) {
        const Move& found = list.moves[i];
        if (found.from == from && found.to == to && found.promotion == promotion) {
            move = found;
            return 0;
        }
    }
    return ERROR_INVALID_MOVE;
}

uint16_t matchKingMove(Board& board, MoveList& list, int target) {
    list.count = 0;
    if (target < 0 || target > 63) return ERROR_INVALID_MOVE;
    int king = board.pieceList[board.sideToMove][0];
    int rankGap = Distance[rankOf(king)][rankOf(target)];
    int fileGap = Distance[fileOf(king)][fileOf(target)];
    // Rank and file distances, not index differences: h1 and a2 are 1 apart.
    if (rankGap <= 1 && fileGap <= 1 && target != king) return matchKingStep(board, list, king, target);
    if (rankGap == 0 && fileGap == 2) return matchCastling(board, list, king, target);
    return ERROR_INVALID_MOVE;
}

uint16_t matchPawnMove(Board& board, MoveList& list, int fromFile, int target, int promotion) {
    list.count = 0;
    if (target < 0 || target > 63 || fromFile < 0 || fromFile > 7) return ERROR_INVALID_MOVE;
    int fileGap = Distance[fromFile][fileOf(target)];
    if (fileGap > 1) return ERROR_INVALID_MOVE;
    int colour = board.sideToMove;
    int forward = colour == White ? 1 : -1;
    int rank = rankOf(target);
    int ownRank = relativeRank(colour, target);
    if (ownRank < 2) return ERROR_INVALID_MOVE;
    bool promotes = promotion >= Queen && promotion <= Knight;
    if (ownRank == 7 ? !promotes : promotion != Empty) return ERROR_INVALID_MOVE;

    uint8_t pawn = makePiece(colour, Pawn);
    int origin = makeSquare(fromFile, rank - forward);
    if (board.squares[origin] != pawn) {
        // Only a push to the fourth rank has a second origin, the double step.
        bool doubleStep = ownRank == 3 && fileGap == 0;
        int start = makeSquare(fromFile, rank - 2 * forward);
        if (!doubleStep || board.squares[origin] != Empty || board.squares[start] != pawn) return ERROR_INVALID_MOVE;
        origin = start;
    }
    if (fileGap == 0) return matchPawnPush(board, list, origin, target, promotion);
    return matchPawnCapture(board, list, origin, target, promotion);
}
