// What the book's own files share and nobody else needs.
#pragma once

#include <cstdint>

#include "board/types.h"

struct Board;

// The book serves the opening only: moves 1 to 30 of either side.
constexpr int LastBookMove = 30;

// Frees both kinds of book, leaving no book loaded.
void emptyBooks();
void emptyPolyglotBook();
// Reads a Polyglot file into polyglotBook, which must be empty; the number
// of positions loaded.
uint32_t loadPolyglotFile(const char* path);
// Seeds the generator behind the weighted choice, once a book is in.
void seedBookRandom();
// The Polyglot book's weights for the first `count` listed moves; their total.
uint32_t polyglotWeights(Board& board, const MoveList& moves, int count, uint32_t* weights);
