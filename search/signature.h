// The search signature: fixed positions, each searched after a new game to
// a fixed depth with fresh tables of fixed sizes, no clock, no input
// polling and no output. With one thread the node total is the same on
// every run and every build, which makes it the check that a change did not
// alter the search; the speed is printed beside it. The short form is quick
// enough for every build; the long form searches the same positions deeper.
// Both the benchmark program and "tavrik bench" run it.
#pragma once

#include <cstdint>
#include <cstdio>

struct SignatureFigures {
    uint64_t nodes;  // over all positions and threads
    double seconds;  // searching only
};

// Prints one line per position, then "Nodes searched: N" and
// "Nodes/second: M"; threads beyond one make the count vary from run to run.
SignatureFigures runSearchSignature(bool shortForm, unsigned threads, FILE* out);
