// Which pieces of a colour attack a square. A line is scanned only when the
// Board's per-code line counts show a slider of the right kind on it, and
// knights only when one stands on a square of the opposite colour, so most
// questions are answered from the counts alone. Kings never count.
#include "movegen/movegen_private.h"

namespace {

inline bool holdsEither(const Board& board, int square, int first, int second) {
    const int code = board.squares[square];
    return code == first || code == second;
}

// Every attacker in the fixed order: files, ranks, the two diagonals,
// knights, pawns. `report(square)` returns true to stop early.
template <typename Report>
void visitAttackers(const Board& board, int colour, int square, Report report) {
    const int queen = makePiece(colour, Queen), rook = makePiece(colour, Rook);
    const int bishop = makePiece(colour, Bishop), knight = makePiece(colour, Knight);
    const int rank = rankOf(square), file = fileOf(square);
    auto scan = [&](int direction, int first, int second) {
        const int t = firstOccupied(board.occupied, square, direction);
        return t != NoSquare && holdsEither(board, t, first, second) && report(t);
    };
    if (board.codeCount[queen] + board.codeCount[rook]) {
        if (board.fileCount[queen][file] + board.fileCount[rook][file])
            if (scan(N, queen, rook) || scan(S, queen, rook)) return;
        if (board.rankCount[queen][rank] + board.rankCount[rook][rank])
            if (scan(W, queen, rook) || scan(E, queen, rook)) return;
    }
    if (board.codeCount[queen] + board.codeCount[bishop]) {
        const int diagonal = rank + file, antiDiagonal = rank - file + 7;
        if (board.diagCount[queen][diagonal] + board.diagCount[bishop][diagonal])
            if (scan(NW, queen, bishop) || scan(SE, queen, bishop)) return;
        if (board.antiDiagCount[queen][antiDiagonal] + board.antiDiagCount[bishop][antiDiagonal])
            if (scan(NE, queen, bishop) || scan(SW, queen, bishop)) return;
    }
    // Lowest square first: the ascending order of the knight targets.
    for (Bitboard knights = board.pieceBits[knight] & KnightMask[square]; knights != 0;)
        if (report(takeLowest(knights))) return;
    // Pawns attack forwards, so they stand behind the square; off-board
    // neighbours read the code 0 and never match.
    const int pawn = makePiece(colour, Pawn);
    if (colour == Black) {
        if (rank == 7) return;
        if (board.squares[Neighbour[square][NW]] == pawn && report(Neighbour[square][NW])) return;
        if (board.squares[Neighbour[square][NE]] == pawn) report(Neighbour[square][NE]);
    } else {
        if (rank == 0) return;
        if (board.squares[Neighbour[square][SW]] == pawn && report(Neighbour[square][SW])) return;
        if (board.squares[Neighbour[square][SE]] == pawn) report(Neighbour[square][SE]);
    }
}

}  // namespace

int attackersOf(const Board& board, int colour, int square, AttackerList* list) {
    if (list == nullptr) {
        int count = 0;
        visitAttackers(board, colour, square, [&](int) {
            ++count;
            return false;
        });
        return count;
    }
    list->count = 0;
    visitAttackers(board, colour, square, [&](int t) {
        list->squares[list->count++] = uint8_t(t);
        return false;
    });
    return int(list->count);
}

bool attackedAfter(Board& board, int from, int to, int taken, int square) {
    const uint8_t moving = board.squares[from], held = board.squares[to], victim = board.squares[taken];
    editSquare(board, taken, Empty);
    editSquare(board, from, Empty);
    editSquare(board, to, moving);
    const bool attacked = squareAttacked(board, board.sideToMove ^ 1, square);
    editSquare(board, to, held);
    editSquare(board, from, moving);
    editSquare(board, taken, victim);
    return attacked;
}

bool isInCheck(const Board& board) {
    const int side = board.sideToMove;
    return squareAttacked(board, side ^ 1, board.pieceList[side][0]);
}
