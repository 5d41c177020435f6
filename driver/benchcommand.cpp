// "tavrik bench": the short search signature on the command line, the way
// distributed testing frameworks ask an engine for its node count and speed.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/startup.h"
#include "search/signature.h"
#include "search/threads.h"

bool answerBenchRequest(int argc, char** argv, int& status) {
    if (argc < 2 || strcmp(argv[1], "bench") != 0) return false;
    unsigned threads = 1;
    if (argc > 3 || (argc == 3 && (strspn(argv[2], "0123456789") != strlen(argv[2]) || strlen(argv[2]) > 3 ||
                                   (threads = unsigned(atoi(argv[2]))) < 1 || threads > MaxSearchThreads))) {
        fprintf(stderr, "Usage: tavrik bench [threads]   (threads 1 to %u)\n", MaxSearchThreads);
        status = 2;
        return true;
    }
    runSearchSignature(true, threads, stdout);
    status = 0;
    return true;
}
