// The one entry point of move generation, and check evasions. The result is
// exactly the legal moves: no move is made to test it. Pieces are visited in
// piece-list order from index 1, the king last, castling queen side first.
#include "movegen/move_writers.h"

using namespace movegen_detail;

namespace {

bool selected(int selector, int type) { return selector == AllPieceTypes || selector == type; }

// A pinned piece may only slide along its pin line, towards the pinner and
// back towards its own king.
template <bool Quiets>
Move* pinnedMoves(const Board& board, Move* out, int side, int from, int pin) {
    const int type = pieceType(board.squares[from]);
    const bool diagonal = IsDiagonal[pin] != 0;
    if (type == Queen || (type == Rook && !diagonal) || (type == Bishop && diagonal)) {
        out = rayMoves<Quiets>(board, out, side, from, pin, nullptr);
        out = rayMoves<Quiets>(board, out, side, from, OppositeDirection[pin], nullptr);
    }
    return out;
}

// The pieces other than the king when not in check, in piece-list order,
// for one side to move and one mode.
template <int Side, bool Quiets>
void generateUnchecked(Board& board, MoveList& list, int selector) {
    Move* out = list.moves + list.count;
    const uint32_t count = board.pieceCount[Side];
    for (uint32_t i = 1; i < count; ++i) {
        const int from = board.pieceList[Side][i];
        const int type = pieceType(board.squares[from]);
        if (!selected(selector, type)) continue;
        const int pin = board.pinDirection[i];
        // A free pawn, the common case, gets a copy with the pin tests folded away.
        if (type == Pawn)
            out = pin == NoDirection ? pawnMoves<Side, Quiets>(board, out, from, NoDirection, nullptr)
                                     : pawnMoves<Side, Quiets>(board, out, from, pin, nullptr);
        else if (pin == NoDirection)
            out = pieceMoves<Quiets>(board, out, from, nullptr);
        else if (type != Knight)
            out = pinnedMoves<Quiets>(board, out, Side, from, pin);
    }
    assert(out <= list.moves + MaxMoves);
    list.count = uint32_t(out - list.moves);
}

// The checker's square and, for a slider, the squares between it and the
// king: the only targets that resolve a single check.
SquareMask evasionMask(const Board& board, int checker) {
    SquareMask mask = {{0, 0}};
    addToMask(mask, checker);
    const int king = board.pieceList[board.sideToMove][0];
    const int direction = DirectionBetween[king][checker];
    if (direction == NoDirection) return mask;
    for (int t = Neighbour[king][direction]; t != checker; t = Neighbour[t][direction])
        if (board.squares[t] == Empty) addToMask(mask, t);
    return mask;
}

void generateBlocksAndCaptures(Board& board, MoveList& list, int selector, int mode, int checker) {
    const int side = board.sideToMove;
    const bool capturesOnly = (mode & GenQuiets) == 0;
    const SquareMask mask = evasionMask(board, checker);
    // A pawn that gave check with its double step can also be taken en passant,
    // on a square outside the mask.
    const int ep = board.epSquare;
    const bool epTakesChecker = ep != NoSquare && enPassantVictimSquare(side, ep) == checker;
    SquareMask epMask = {{0, 0}};
    if (epTakesChecker) addToMask(epMask, ep);
    for (uint32_t i = 1; i < board.pieceCount[side]; ++i) {
        const int from = board.pieceList[side][i];
        const int type = pieceType(board.squares[from]);
        if (board.pinDirection[i] != NoDirection || !selected(selector, type)) continue;
        if (type != Pawn) {
            generatePieceMoves(board, list, from, &mask, capturesOnly);
            continue;
        }
        generatePawnMoves(board, list, from, NoDirection, &mask, mode);
        if (epTakesChecker) generatePawnMoves(board, list, from, NoDirection, &epMask, mode);
    }
}

}  // namespace

void generateEvasions(Board& board, MoveList& list, int selector, int mode, const AttackerList& attackers) {
    list.count = 0;
    // In double check only the king can move.
    if (attackers.count == 1) generateBlocksAndCaptures(board, list, selector, mode, attackers.squares[0]);
    if (selected(selector, King)) generateKingMoves(board, list, mode);
}

void generateMoves(Board& board, MoveList* target, int selector, int mode, bool checkTest) {
    MoveList& list = target != nullptr ? *target : ownMoveList(board);
    list.count = 0;
    computePins(board);
    const int side = board.sideToMove;
    // The yes/no test is cheap; the ordered list of checkers only in check.
    if (checkTest && squareAttacked(board, side ^ 1, board.pieceList[side][0])) {
        AttackerList attackers;
        attackersOf(board, side ^ 1, board.pieceList[side][0], &attackers);
        generateEvasions(board, list, selector, mode, attackers);
        return;
    }
    const bool quiets = (mode & GenQuiets) != 0;
    if (side == White)
        quiets ? generateUnchecked<White, true>(board, list, selector)
               : generateUnchecked<White, false>(board, list, selector);
    else
        quiets ? generateUnchecked<Black, true>(board, list, selector)
               : generateUnchecked<Black, false>(board, list, selector);
    if (!selected(selector, King)) return;
    generateKingMoves(board, list, mode);
    if (mode & GenQuiets) generateCastling(board, list);
}
