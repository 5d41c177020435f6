/*
 * Runs benchmarks that static BenchRegistrar objects enter into a fixed table before main starts;
 * main then runs those named in the arguments, or all of them when there are none.
 */
#include <cstdio>
#include <cstring>

#include "bench/bench.h"
#include "base/clock.h"

namespace {

struct BenchEntry {
    const char* name;
    BenchFunction function;
};

BenchEntry registry[32];
// Zeroed before any registrar's constructor runs, whatever order the files are initialized in.
int registered = 0;

}  // namespace

BenchRegistrar::BenchRegistrar(const char* name, BenchFunction function) {
    if (registered < 32) registry[registered++] = {name, function};
}

double benchSeconds() { return double(monotonicMicroseconds()) / 1e6; }

int main(int argc, char** argv) {
    for (int i = 0; i < registered; ++i) {
        bool wanted = argc < 2;
        for (int a = 1; a < argc; ++a)
            if (std::strcmp(argv[a], registry[i].name) == 0) wanted = true;
        if (!wanted) continue;
        std::printf("== %s\n", registry[i].name);
        registry[i].function();
    }
    return 0;
}
