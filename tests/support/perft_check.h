// Perft with every check the tests can afford at every node, and colour
// mirroring of positions and moves for symmetric cases.
#pragma once

#include <cstdint>
#include <string>

#include "board/board.h"

namespace perftcheck {

// Leaves of the tree and, when some check failed, the first failure with
// the moves leading to it (the walk stops there).
struct CheckedPerft {
    uint64_t leaves;
    std::string failure;
};

// At every node: generation leaves the position untouched, every generated
// move passes isLegalMove, captures-only mode gives exactly the captures of
// the full list in the same order, and skipping the check test outside
// check changes nothing. After every make and every unmake the Board is
// consistent, and after unmake it equals the saved copy field by field.
CheckedPerft checkedPerft(Board& board, unsigned depth);

// The same position with the colours exchanged and the board turned over.
std::string mirrorFen(const std::string& fen);
// e2e4 -> e7e5, b7a8q -> b2a1q.
std::string mirrorMove(const std::string& move);

}  // namespace perftcheck
