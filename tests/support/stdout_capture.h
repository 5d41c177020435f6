// Captures what the code under test writes to standard output (through the
// descriptor, so fputs and printf alike) into a file: the one capture the
// tests and the fuzz targets share.
//
// By default each capture makes a temporary file of its own. A harness
// that captures thousands of times (a fuzz target, once per input) hands in
// a file it keeps open instead; the capture empties it first and leaves it
// open. Either way standard output goes back to where it pointed before.
#pragma once

#include <cstdio>
#include <string>

class StdoutCapture {
public:
    StdoutCapture();
    explicit StdoutCapture(std::FILE* reused);
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Ends the capture (if still running) and returns everything written.
    std::string finish();

private:
    void begin();

    int savedDescriptor;
    std::FILE* file;
    bool owned;
    bool active;
};
