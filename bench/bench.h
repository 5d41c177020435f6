// Benchmarks register themselves by name; the program runs all of them, or
// those named on its command line, and each prints its own figures.
#pragma once

using BenchFunction = void (*)();

struct BenchRegistrar {
    BenchRegistrar(const char* name, BenchFunction function);
};

// Wall-clock seconds, for the figures only.
double benchSeconds();
