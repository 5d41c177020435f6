// Helpers shared by the board's own files; not part of the public face.
#pragma once

#include <cstdint>

#include "board/types.h"

// Back-rank piece types of the initial position, from the a-file to the h-file.
constexpr uint8_t BackRank[8] = {Rook, Knight, Bishop, Queen, King, Bishop, Knight, Rook};

// Copies the constant key rows into HashKeys and derives StartKey and
// StartPawnKey; safe to call more than once.
void fillHashKeys();
