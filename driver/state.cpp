// The driver's three global records and their start values.
#include "driver/driver.h"

namespace {

// The start values, written once. They are in force from program load, so
// that code linked without the start-up sequence (tests, benchmarks) sees
// the same settings, and the resets put them back.
constexpr DriverState StartDriverState{};
constexpr TimeControl StartTimeControl{0, 4000, 4000, 0, false};
constexpr EngineConfig StartConfig{"tavrik.tbk", "tavrik.log", 16, 1, false, true, true, false, true};

}  // namespace

DriverState driverState = StartDriverState;
TimeControl timeControl = StartTimeControl;
EngineConfig engineConfig = StartConfig;

const char* const VersionText = "3.6.1 b2 (IID) QM";

void resetDriverState(DriverState& state) { state = StartDriverState; }

void resetTimeControl(TimeControl& tc) { tc = StartTimeControl; }

void resetConfig(EngineConfig& config) { config = StartConfig; }
