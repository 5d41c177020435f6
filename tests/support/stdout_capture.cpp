/*
 * Points the descriptor behind stdout at a file with dup2, keeping a duplicate of the old target,
 * and on finishing puts that back and reads the file from its start.
 */
#include "tests/support/stdout_capture.h"

#include <unistd.h>

#include <cstdio>

StdoutCapture::StdoutCapture() : savedDescriptor(-1), file(std::tmpfile()), owned(true), active(false) { begin(); }

StdoutCapture::StdoutCapture(std::FILE* reused) : savedDescriptor(-1), file(reused), owned(false), active(false) {
    if (file != nullptr && ftruncate(fileno(file), 0) != 0) file = nullptr;
    if (file != nullptr) std::rewind(file);
    begin();
}

void StdoutCapture::begin() {
    if (!file) return;
    // Text buffered earlier must go to the old target, or it would turn up in the capture.
    std::fflush(stdout);
    savedDescriptor = dup(fileno(stdout));
    active = savedDescriptor >= 0 && dup2(fileno(file), fileno(stdout)) >= 0;
}

StdoutCapture::~StdoutCapture() {
    finish();
    if (file && owned) std::fclose(file);
}

std::string StdoutCapture::finish() {
    std::string text;
    if (!file) return text;
    if (active) {
        // Buffered text has to reach the file while the descriptor still points there.
        std::fflush(stdout);
        dup2(savedDescriptor, fileno(stdout));
        close(savedDescriptor);
        active = false;
    }
    std::fflush(file);
    std::rewind(file);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    return text;
}
