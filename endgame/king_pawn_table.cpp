// Retrograde solution of king and pawn against king.
//
// A pawn only moves forward, so the pawn squares are solved from the
// seventh rank down: when a square is solved, every square its pawn can
// move to already is. For one pawn square the king moves are then iterated
// until nothing changes. The defending king's squares for one strong king
// square form a 64-bit set, so each step judges all of them at once.
#include "endgame/king_pawn_table.h"

#include "board/bitboard.h"
#include "board/types.h"

namespace {

using Squares = Bitboard;

constexpr Squares NotFileA = 0xfefefefefefefefeULL;
constexpr Squares NotFileH = 0x7f7f7f7f7f7f7f7fULL;

// The squares next to at least one of the given squares.
constexpr Squares neighbours(Squares set) {
    Squares sideways = (set << 1 & NotFileA) | (set >> 1 & NotFileH);
    Squares row = sideways | set;
    return sideways | row << 8 | row >> 8;
}
static_assert(neighbours(squareBit(0)) == KingMask[0], "corner neighbours");
static_assert(neighbours(squareBit(0) | squareBit(1)) == (KingMask[0] | KingMask[1]),
              "a square next to another of the set is its neighbour");

constexpr int pawnIndex(int pawn) { return (rankOf(pawn) - 1) * 4 + fileOf(pawn); }

// What a new queen or rook on its square attacks, the strong king being the
// only piece that can block it; the defending king shields no square
// behind it from the piece.
Squares pieceLines(int square, int strongKing, bool rook) {
    Squares lines = 0;
    for (uint8_t d : AllDirections) {
        if (rook && IsDiagonal[d]) continue;
        for (int s = Neighbour[square][d]; s != NoSquare; s = Neighbour[s][d]) {
            lines |= squareBit(s);
            if (s == strongKing) break;
        }
    }
    return lines;
}

// The pawn has just become a queen or rook with the defender to move: the
// ending is won unless the defender takes the new piece or is stalemated.
bool promotionWins(int strongKing, int square, int defender, bool rook) {
    Squares around = KingMask[defender];
    if ((around & squareBit(square)) && !(KingMask[strongKing] & squareBit(square))) return false;
    Squares guarded = KingMask[strongKing] | pieceLines(square, strongKing, rook);
    if (around & ~guarded) return true;
    return (guarded & squareBit(defender)) != 0;  // no move: mate, not stalemate
}

// The defending king squares from which a pawn move wins, the strong king
// on its square and the defender to move after it.
Squares pawnMoveWins(const KingPawnTable& table, int strongKing, int pawn) {
    int one = pawn + 8;
    if (one == strongKing) return 0;
    Squares wins = 0;
    if (rankOf(one) == 7) {
        for (int defender = 0; defender < 64; ++defender)
            if (defender != one &&
                (promotionWins(strongKing, one, defender, false) || promotionWins(strongKing, one, defender, true)))
                wins |= squareBit(defender);
        return wins;
    }
    // A defender on the square in front blocks both steps.
    wins = table.wins[1][pawnIndex(one)][strongKing] & ~squareBit(one);
    int two = pawn + 16;
    if (rankOf(pawn) == 1 && two != strongKing) wins |= table.wins[1][pawnIndex(two)][strongKing] & ~squareBit(one);
    return wins;
}

// Everything one pawn square needs about each strong king square.
struct PawnSquareFrame {
    Squares strongToMoveLegal[64];  // defender squares with the strong side to move
    Squares defenderToMoveLegal[64];
    Squares defenderSteps[64];  // where the defender may go: the pawn too, when unguarded
    Squares pawnMoves[64];
};

void frameFor(const KingPawnTable& table, int pawn, PawnSquareFrame& frame) {
    Squares checks = PawnAttacks[White][pawn];
    for (int strongKing = 0; strongKing < 64; ++strongKing) {
        if (strongKing == pawn) {
            frame.strongToMoveLegal[strongKing] = frame.defenderToMoveLegal[strongKing] = 0;
            frame.defenderSteps[strongKing] = frame.pawnMoves[strongKing] = 0;
            continue;
        }
        Squares guard = squareBit(strongKing) | KingMask[strongKing];
        frame.defenderToMoveLegal[strongKing] = ~(guard | squareBit(pawn));
        frame.strongToMoveLegal[strongKing] = ~(guard | squareBit(pawn) | checks);
        frame.defenderSteps[strongKing] = ~(guard | checks);
        frame.pawnMoves[strongKing] = pawnMoveWins(table, strongKing, pawn) & frame.strongToMoveLegal[strongKing];
    }
}

void solvePawnSquare(KingPawnTable& table, int pawn) {
    PawnSquareFrame frame;
    frameFor(table, pawn, frame);
    Squares* won = table.wins[0][pawnIndex(pawn)];
    Squares* lost = table.wins[1][pawnIndex(pawn)];
    Squares checks = PawnAttacks[White][pawn];
    for (int s = 0; s < 64; ++s) won[s] = lost[s] = 0;
    for (bool changed = true; changed;) {
        changed = false;
        for (int strongKing = 0; strongKing < 64; ++strongKing) {
            Squares wins = frame.pawnMoves[strongKing];
            for (Squares to = KingMask[strongKing]; to; to &= to - 1) wins |= lost[lowestSquare(to)];
            wins &= frame.strongToMoveLegal[strongKing];
            changed |= wins != won[strongKing];
            won[strongKing] = wins;
        }
        for (int strongKing = 0; strongKing < 64; ++strongKing) {
            Squares steps = frame.defenderSteps[strongKing];
            Squares escapes = steps & ~won[strongKing];
            // No move at all is lost only when in check.
            Squares losses =
                frame.defenderToMoveLegal[strongKing] & ~neighbours(escapes) & (neighbours(steps) | checks);
            changed |= losses != lost[strongKing];
            lost[strongKing] = losses;
        }
    }
}

}  // namespace

void solveKingPawn(KingPawnTable& table) {
    for (int rank = 6; rank >= 1; --rank)
        for (int file = 0; file < 4; ++file) solvePawnSquare(table, makeSquare(file, rank));
}

const KingPawnTable& kingPawnTable() {
    static const KingPawnTable table = [] {
        KingPawnTable solved{};
        solveKingPawn(solved);
        return solved;
    }();
    return table;
}

bool kingPawnWins(const KingPawnTable& table, bool strongToMove, int strongKing, int pawn, int defender) {
    if (fileOf(pawn) > 3) {
        strongKing = mirrorFiles(strongKing);
        pawn = mirrorFiles(pawn);
        defender = mirrorFiles(defender);
    }
    return (table.wins[strongToMove ? 0 : 1][pawnIndex(pawn)][strongKing] >> defender & 1) != 0;
}
