// Reading PGN game files: tag pairs, move text with move numbers, comments,
// variations, NAGs and marks, results, several games a file, any line
// endings. The reader is fed bytes in pieces of any size (a whole file in
// memory, or blocks of one being read) and plays each game on its own
// Board, handing on the positions that matter to a book.
#pragma once

#include "base/output.h"

#include <cstddef>
#include <cstdint>

#include "board/board.h"
#include "book/book_private.h"

struct PgnPosition {
    uint32_t bookKey;
    uint32_t checkKey;
};

// The positions a game reaches with the moves the book serves, each once.
struct PgnGame {
    uint32_t number;  // from 1, in file order
    uint32_t count;
    PgnPosition positions[2 * LastBookMove];
};

// Called for every game read whole; a skipped game is not handed on.
using PgnGameSink = void (*)(void* context, const PgnGame& game);

// Longer moves and FEN tags fail their game rather than overrun a buffer;
// no real SAN or FEN comes near.
constexpr int PgnTokenSize = 64;
constexpr int PgnTagSize = 256;

struct PgnReader {
    Board board;
    PgnGame game;
    PgnGameSink sink;
    void* context;
    Output* output;  // where skipped games are reported
    uint32_t line;
    uint32_t tokenLine;
    uint32_t fenLine;
    int variationDepth;
    uint8_t state;
    uint8_t tagPart;
    bool tagEscape;
    bool lastWasCarriageReturn;
    bool atLineStart;
    bool gameOpen;
    bool inMoves;
    bool skipping;
    bool boardReady;
    bool hasFen;
    bool fenTooLong;
    int tokenLength;
    int tagNameLength;
    int tagValueLength;
    char token[PgnTokenSize + 1];
    char tagName[PgnTokenSize + 1];
    char tagValue[PgnTagSize + 1];
    char fen[PgnTagSize + 1];
};

void startPgn(PgnReader& reader, PgnGameSink sink, void* context, Output& output);
void feedPgn(PgnReader& reader, const char* text, size_t size);
// Ends the last game, which may lack its result.
void finishPgn(PgnReader& reader);
