// Where command lines come from: standard input, unless a harness that
// drives the interpreter in-process (the fuzz targets, the tests) puts its
// own source in.
#pragma once

#include "base/text.h"

// readLine reads like fgets, at most size - 1 characters through the first
// line feed, and returns false at the end of input; waiting never blocks.
struct InputSource {
    bool (*waiting)(void* context);
    bool (*readLine)(void* context, char* line, int size);
    void* context;
};

// The source and what has been read ahead of it.
struct Input {
    const InputSource* source;  // null: standard input
    bool ended;                 // no line can follow
    bool holding;               // a line read ahead by peekInputLine, handed out by the next read
    bool heldComplete;          // the held piece ends its line
    char heldLine[LineBufferSize];
};
