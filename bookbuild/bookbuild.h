// Building books: makebook turns a text of move lines or a file of PGN
// games into a TBK book that the play-time book reads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "book/book.h"

// A makebook text yields at most this many positions; later ones are dropped.
constexpr uint32_t MaxBookRecords = 1048576;
// Builds a TBK book from a text of move lines, or from PGN games when the
// name ends in ".pgn" (in any case): there every game counts each position
// it reaches in the first 30 moves once, and a game whose moves do not
// read is skipped with a message. Every message goes through output.
void makeBook(const char* name, Output& output);
// Reads PGN text in memory as makebook reads a .pgn file, skipped games
// reported; returns the number of distinct positions it gives the book.
uint32_t countPgnPositions(const char* text, size_t size, Output& output);
