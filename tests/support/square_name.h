// A square from its name ("e4"), so that test tables read like chess text.
#pragma once

#include "board/types.h"

constexpr int sq(const char* name) { return makeSquare(name[0] - 'a', name[1] - '1'); }

static_assert(sq("a1") == 0 && sq("h1") == 7 && sq("e4") == 28 && sq("h8") == 63, "square names");
