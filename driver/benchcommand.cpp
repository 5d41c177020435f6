// "tavrik bench": the short search signature on the command line, the way
// distributed testing frameworks ask an engine for its node count and speed.
#include <cstdio>
#include <cstring>

#include "driver/driver.h"
#include "driver/startup.h"
#include "search/signature.h"
#include "search/threads.h"

bool answerBenchRequest(int argc, char** argv, int& status) {
    if (argc < 2 || strcmp(argv[1], "bench") != 0) return false;
    uint32_t threads = 1;
    if (argc > 3 || (argc == 3 && !readThreadCount(argv[2], threads))) {
        fprintf(stderr, "Usage: tavrik bench [threads]   (threads 1 to %u)\n", MaxSearchThreads);
        status = 2;
        return true;
    }
    runSearchSignature(true, threads, stdout);
    status = 0;
    return true;
}
