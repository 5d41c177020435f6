// Captures what the code under test writes to standard output (through the
// descriptor, so fputs and printf alike) into a temporary file.
#pragma once

#include <cstdio>
#include <string>

class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Ends the capture (if still running) and returns everything written.
    std::string finish();

private:
    int savedDescriptor;
    std::FILE* file;
    bool active;
};
