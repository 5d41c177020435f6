// Start-up of the program, shared by the main loop only.
#pragma once

#include "driver/driver.h"

// Creates the one engine object and brings settings, tables, log and book
// in; the banner is the last thing it prints.
SearchEngine& startEngine(int argc, char** argv);
