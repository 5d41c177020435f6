// Field-by-field comparison of two Boards for the tests.
//
// Every position field takes part, the order of both piece lists included;
// list slots beyond the piece counts and `listIndex` of empty squares carry
// no meaning and are skipped. The failure message names the first field
// that differs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "board/board.h"

::testing::AssertionResult samePosition(const Board& expected, const Board& actual);

// "e4" for a square, "#65" for an off-board value.
std::string squareName(int square);
// A colour's piece list as square names in list order, e.g. "e1 a1 b1".
std::string pieceListText(const Board& board, int colour);
