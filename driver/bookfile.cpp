// Which file the book setting names. A GUI starts the engine in a folder of
// its own choosing, so the default book is also looked for where it was
// installed and beside the program; a book in the working directory and a
// name the user gave are never second-guessed.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/files.h"
#include "driver/startup.h"

// The build system compiles in where the book is installed, absolute and as
// seen from the program's own folder (for an installed tree that was moved
// or staged under another root).
#ifndef TAVRIK_DATA_DIR
#define TAVRIK_DATA_DIR "/usr/local/share/tavrik"
#endif
#ifndef TAVRIK_DATA_DIR_FROM_BIN
#define TAVRIK_DATA_DIR_FROM_BIN "../share/tavrik"
#endif

namespace {

// A book that opens, or something there by the name that is no file to
// read (a FIFO, a folder): that one is taken too, so that the loader says
// why it refuses it rather than another book being loaded in its place.
bool opensForReading(const char* path) {
    int error = 0;
    FILE* file = openRegularFile(path, "rb", error);
    if (file == nullptr) return error == NotRegularFile;
    fclose(file);
    return true;
}

// The running program's folder with its trailing '/', or false when the
// system does not say (no /proc).
bool programFolder(char* folder, size_t size) {
    ssize_t length = readlink("/proc/self/exe", folder, size - 1);
    if (length <= 0) return false;
    folder[length] = 0;
    char* slash = strrchr(folder, '/');
    if (slash == nullptr) return false;
    slash[1] = 0;
    return true;
}

bool tryCandidate(const char* folder, const char* below, const char* name, char* path, size_t size) {
    int length = snprintf(path, size, "%s%s%s", folder, below, name);
    return length > 0 && size_t(length) < size && opensForReading(path);
}

}  // namespace

const char* locateBook(const char* setting, char* path, size_t size) {
    EngineConfig defaults;
    resetConfig(defaults);
    const char* name = defaults.bookfile;
    if (strcmp(setting, name) != 0 || opensForReading(setting)) return setting;

    if (tryCandidate(TAVRIK_DATA_DIR "/", "", name, path, size)) return path;
    char folder[PATH_MAX];
    if (!programFolder(folder, sizeof folder)) return setting;
    if (tryCandidate(folder, TAVRIK_DATA_DIR_FROM_BIN "/", name, path, size)) {
        // The banner shows ".../share/tavrik/tavrik.tbk", not ".../bin/../share".
        char resolved[PATH_MAX];
        if (realpath(path, resolved) != nullptr && strlen(resolved) < size) strcpy(path, resolved);
        return path;
    }
    if (tryCandidate(folder, "", name, path, size)) return path;
    return setting;
}
