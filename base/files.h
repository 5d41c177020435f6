// Opening the files the engine reads (books, settings, book sources, test
// positions) without ever waiting on them. A FIFO named as one of them
// would block the open until a writer came, and a device such as /dev/zero
// would feed bytes for ever, so only regular files are read; the open
// itself never blocks.
#pragma once

#include <cstdio>

// The error an open reports for a file that is there but is no regular file.
constexpr int NotRegularFile = -1;

// A stdio stream on `path` for reading ("r" or "rb"), or null with `error`
// set to the errno of the failure or to NotRegularFile.
FILE* openRegularFile(const char* path, const char* mode, int& error);
// The reason an open failed, for a message: the system's text for the
// errno, or "not a regular file".
const char* openErrorText(int error);
// The size of an open file in bytes, -1 when the system does not say.
long long openFileSize(FILE* file);
