// Verdicts for fixed small-material endings (at most six pieces).
//
// A result packs 16 * score + kind, kind being a BoundKind: exact (only
// used for draws), lower bound or upper bound, from the side to move's point
// of view. Each rule is written once with the strong side as White; the
// position is mirrored to fit.
#pragma once

#include <cstdint>

#include "board/board.h"

using RecognizerResult = int32_t;

constexpr RecognizerResult RecogUnknown = 0;
constexpr RecognizerResult RecogDraw = 1;

RecognizerResult recognize(const Board& board);

inline int recognizerKind(RecognizerResult r) { return r & 15; }
inline int recognizerScore(RecognizerResult r) { return r >> 4; }
