// Verdicts for fixed small-material endings (at most six pieces).
//
// A result packs 16 * score + kind, kind being a BoundKind: exact (only
// used for draws), lower bound or upper bound, from the side to move's point
// of view. Each rule is written once with the strong side as White; the
// position is mirrored to fit.
#pragma once

#include <cstdint>

#include "board/board.h"

// What a score says about the true value: the transposition table stores
// one with every score, and a verdict carries one too.
enum BoundKind : uint8_t { NoBound = 0, ExactScore = 1, LowerBound = 2, UpperBound = 3 };

using RecognizerResult = int32_t;

constexpr RecognizerResult RecogUnknown = 0;
constexpr RecognizerResult RecogDraw = 1;

// Positions with more pieces than this, kings included, have no rule.
constexpr uint32_t MaxRecognizedPieces = 6;

RecognizerResult recognize(const Board& board);

inline int recognizerKind(RecognizerResult r) { return r & 15; }
inline int recognizerScore(RecognizerResult r) { return r >> 4; }
