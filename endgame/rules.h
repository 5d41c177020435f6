// The endgame rules behind recognize(), each named for the material it
// judges. `strong` is the colour of the side with the extra material the
// rule is about; every rule turns the board into that side's frame itself.
#pragma once

#include "board/board.h"
#include "endgame/endgame.h"

RecognizerResult minorPieceDraw(const Board& board);
RecognizerResult kingPawnKing(const Board& board, int strong);
RecognizerResult twoBishops(const Board& board, int strong);
RecognizerResult bishopKnight(const Board& board, int strong);
RecognizerResult wrongBishop(const Board& board, int strong);
RecognizerResult minorAgainstPawn(const Board& board, int strong);
RecognizerResult rookAgainstBishop(const Board& board, int strong);
RecognizerResult rookAgainstKnight(const Board& board, int strong);
RecognizerResult queenAgainstPawn(const Board& board, int strong);
RecognizerResult rookAgainstPawn(const Board& board, int strong);
