// Notation: reading and writing FEN, writing moves in SAN and reading
// moves typed in SAN or coordinates. It sits above move generation, which
// it uses to test legality. Every move reader refuses, with ERROR_INVALID_MOVE, a text that
// names no legal move or more than one, and leaves the Board as it was.
#pragma once

#include <cstddef>

#include "board/board.h"

// FEN
// Why a position cannot occur; the reader only tells, the front end
// decides whether and how to say it.
enum PositionFault : uint8_t { PositionSound, KingsAdjacent, PawnOnBackRank, SideNotToMoveInCheck };
uint16_t readFen(Board& board, const char* text);
// The same, and why a placement and side to move that read were refused;
// PositionSound when the position passed or the text itself was at fault.
uint16_t readFen(Board& board, const char* text, PositionFault& fault);
// Room for the longest FEN writeFen makes: 71 placement characters, the
// side, four rights, a square and two five-digit counters with the blanks.
constexpr size_t FenBufferSize = 96;
// The position as FEN that readFen reads back to the same position. The
// text always ends within `size` bytes; false when it had to be cut.
bool writeFen(const Board& board, char* text, size_t size);
// Whether a position can occur: kings apart, no pawn on the first or last
// rank, and the side not to move not in check.
PositionFault positionFault(Board& board);
bool checkPosition(Board& board);  // no fault

enum SuffixMode { NoSuffix = 0, CheckSuffix = 1, CheckAndMateSuffix = 2 };

enum MoveKind { NoKind = 0, PawnMove = 5, Promotion = 6, PieceMove = 7, CastleKingside = 8, CastleQueenside = 9 };

// At most 7 characters plus the terminator.
constexpr int SanBufferSize = 8;

void writeSan(Board& board, Move& move, char* text, SuffixMode mode);
// list may be null: the Board's ownMoves is used.
void legalMovesTo(Board& board, MoveList* list, int type, int target);

uint16_t parseMove(Board& board, Move& move, const char* text);
uint16_t playMoveLine(Board& board, const char* text);
uint16_t readMove(Board& board, Move& move, const char* token, MoveKind kind);
uint16_t readCoordinateMove(Board& board, Move& move, const char* text);
uint16_t matchKingMove(Board& board, MoveList& list, int target);
uint16_t matchPawnMove(Board& board, MoveList& list, int fromFile, int target, int promotion);
