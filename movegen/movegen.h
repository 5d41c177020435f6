// Legal move generation, attacks, checks, pins, legality of a given move,
// the checkmate test and perft.
//
// Generation produces exactly the legal moves without trial makes: pinned
// pieces move only along their pin line, king steps are tested against
// attacks with the king lifted off its square, en passant is tested for a
// discovered check along the rank. The order of appending is fixed (piece
// list order, then king moves, then castling) since move ordering starts
// from it. Kings are never counted as attackers; every user that needs king
// contact tests the distance between the kings itself.
#pragma once

#include <cstdint>

#include "board/board.h"

// GenMode bits: captures are always produced; GenQuiets adds the rest.
constexpr int GenCaptures = 1;
constexpr int GenQuiets = 2;
constexpr int GenAll = 3;
constexpr int AllPieceTypes = 7;

struct AttackerList {
    uint32_t count;
    uint8_t squares[64];
};

// Target-square set used while evading a check.
struct SquareMask {
    uint32_t word[2];
};

extern const uint8_t KnightTargets[64][9];
extern const uint8_t KingTargets[64][9];
extern const uint8_t OppositeDirection[16];

// list may be null: the Board's ownMoves is used.
void generateMoves(Board& board, MoveList* list, int pieceType, int mode, bool checkTest);
void generateEvasions(Board& board, MoveList& list, int pieceType, int mode, const AttackerList& attackers);

int attackersOf(const Board& board, int colour, int square, AttackerList* list);
bool isInCheck(const Board& board);
// Whether the side not to move would attack `square` if the piece on `from`
// stood on `to` and the piece on `taken` were gone (`taken` is `to` itself,
// or the pawn an en-passant capture removes): the one test behind every
// "would this leave the king attacked" question that does not make the
// move. Only the squares and the occupancy are edited, and both are put
// back. The per-line counts stay as they were: the attack test reads only
// the bitboards, which the square edits keep in step.
bool attackedAfter(Board& board, int from, int to, int taken, int square);
void computePins(Board& board);
bool isLegalMove(Board& board, Move& move);
bool isCheckmate(Board& board);

// Leaf count of the legal move tree; 64-bit so that deep counts do not wrap.
uint64_t perftBoard(Board& board, unsigned depth);
