// The start values of the driver's records.
#include "driver/driver.h"

namespace {

// The start values, written once, so that every reset puts back the same.
constexpr DriverState StartDriverState{};
constexpr TimeControl StartTimeControl{0, 4000, 4000, 0, false};
constexpr EngineConfig StartConfig{"tavrik.tbk", "tavrik.log", 16, 1, false, true, true, false, true, "", 1, 0, 1};

}  // namespace

const char* const VersionText = "3.6.1 b2 (IID) QM";

void resetDriverState(DriverState& state) { state = StartDriverState; }

void resetTimeControl(TimeControl& tc) { tc = StartTimeControl; }

void resetConfig(EngineConfig& config) { config = StartConfig; }
