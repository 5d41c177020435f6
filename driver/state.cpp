// The driver's three global records and their start values.
#include <cstring>

#include "driver/driver.h"

// Start values are in force from program load, so that code linked without
// the start-up sequence (tests, benchmarks) sees the same settings.
DriverState driverState{};
TimeControl timeControl{0, 4000, 4000, 0, false};
EngineConfig engineConfig{"tavrik.tbk", "tavrik.log", 16, 1, false, true, true, false, true};

const char* const VersionText = "3.6.1 b2 (IID) QM";

void resetDriverState(DriverState& state) {
    state.forceMode = false;
    state.ponderEnabled = false;
    state.analyzeMode = false;
    state.searchState = Idle;
    state.pendingLine[0] = 0;
    state.drawOffered = false;
    state.zeroScoreCount = 0;
    state.ponderMove = Move{};
    state.ponderBest = Move{};
    state.ponderScore = 0;
    state.ponderHit = false;
}

void resetConfig(EngineConfig& config) {
    strcpy(config.bookfile, "tavrik.tbk");
    strcpy(config.logfile, "tavrik.log");
    config.hash = 16;
    config.pawnhash = 1;
    config.pruning = false;
    config.resign = true;
    config.draw = true;
    config.log = false;
    config.useIID = true;
}
