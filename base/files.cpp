/*
 * Checks the type on the descriptor already open rather than on the path, so the file tested is
 * the file read, and reports every failure through one int that openErrorText puts into words.
 */
#include "base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

FILE* openRegularFile(const char* path, const char* mode, int& error) {
    int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        error = errno;
        return nullptr;
    }
    struct stat status;
    int failure = fstat(descriptor, &status) != 0 ? errno : !S_ISREG(status.st_mode) ? NotRegularFile : 0;
    if (failure != 0) {
        // Taken from the saved value, since close may overwrite errno.
        error = failure;
        close(descriptor);
        return nullptr;
    }
    // Reads of a regular file never wait anyway; the flag only guarded the open.
    int flags = fcntl(descriptor, F_GETFL);
    if (flags >= 0) fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    FILE* file = fdopen(descriptor, mode);
    // A failed fdopen leaves the descriptor with the caller, so it is closed here; on success
    // fclose of the stream closes it.
    if (file == nullptr) {
        error = errno;
        close(descriptor);
    }
    return file;
}

const char* openErrorText(int error) { return error == NotRegularFile ? "not a regular file" : strerror(error); }

long long openFileSize(FILE* file) {
    struct stat status;
    if (fstat(fileno(file), &status) != 0) return -1;
    return static_cast<long long>(status.st_size);
}
