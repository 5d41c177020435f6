// Ordering operations on a MoveList. Lists are plain values owned by whoever
// fills them; nothing here allocates.
#pragma once

#include "board/types.h"

void moveToFront(MoveList& list, int index);
void swapWithFirst(MoveList& list, int index);
int findMove(const MoveList& list, const Move& move);  // same from, to, promotion; -1 if none
void selectBest(MoveList& list, int index);
void sortByScore(MoveList& list);
