// The search signature (search/signature.h) as two benchmarks: "signature"
// is the short form, quick enough for every build; "search" searches the
// same positions deeper. bench/signature.txt holds both expected totals.
#include <cstdio>

#include "bench/bench.h"
#include "search/signature.h"

namespace {

void runLongSignature() { runSearchSignature(false, 1, stdout); }
void runShortSignature() { runSearchSignature(true, 1, stdout); }

BenchRegistrar longRegistrar("search", runLongSignature);
BenchRegistrar shortRegistrar("signature", runShortSignature);

}  // namespace
