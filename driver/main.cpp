/*
 * Runs the whole engine and exits with runEngine's status, 1 when no session could be made.
 */
#include "driver/driver.h"

int main(int argc, char** argv) { return runEngine(argc, argv); }
