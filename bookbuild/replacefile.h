// Writing a file so that its old contents survive any failure: the bytes go
// to a new file beside it, which takes the old one's name only once every
// byte is written, flushed and on the disk. Until then the old file stays
// whole, whatever happens to the writer (a full disk, a file size limit, a
// signal), and a reader never sees a file half written. While the new file
// exists, the signals that end a program from the terminal or a GUI wait:
// the file is renamed or removed first, so a kill leaves nothing behind.
#pragma once

#include <signal.h>

#include <cstddef>
#include <cstdio>

#include "base/text.h"

struct FileReplacement {
    FILE* file;
    int error;  // the errno of the first failure (or NotRegularFile), 0 while all is well
    char target[2 * LineBufferSize];
    char temporary[2 * LineBufferSize + 32];
    sigset_t savedMask;  // the signals blocked before the new file was made
};

// Creates the new file beside `target`; false, with `error` set and nothing
// created, when the target is not a regular file or the new file cannot be
// made there.
bool beginReplacement(FileReplacement& replacement, const char* target);
// Writes on while no write has failed; a failure is kept in `error`.
void writeReplacement(FileReplacement& replacement, const void* bytes, size_t size);
// Flushes, syncs and closes the new file and renames it over the target;
// on any failure (this one or an earlier write's) removes the new file and
// returns false, with `error` set, leaving the target as it was.
bool finishReplacement(FileReplacement& replacement);
