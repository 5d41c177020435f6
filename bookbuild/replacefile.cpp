#include "bookbuild/replacefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/files.h"

namespace {

// A target reached through a symbolic link is replaced where the link
// points, as writing to it in place would do, so the link stays a link.
bool resolveTarget(const char* target, char* resolved, size_t size) {
    struct stat status;
    char real[PATH_MAX];
    if (lstat(target, &status) == 0 && S_ISLNK(status.st_mode) && realpath(target, real) != nullptr) target = real;
    int length = snprintf(resolved, size, "%s", target);
    return length >= 0 && size_t(length) < size;
}

// The new file is made by this process alone (O_EXCL), with the mode a new
// book would get; it takes the old book's mode once it replaces it.
int createBeside(FileReplacement& replacement) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        snprintf(replacement.temporary, sizeof replacement.temporary, "%s.%ld-%u.tmp", replacement.target,
                 static_cast<long>(getpid()), attempt);
        int descriptor = open(replacement.temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

// Held back, not handled: once the mask is restored a signal that came
// meanwhile does what it would have done, only a write later.
void holdEndingSignals(FileReplacement& replacement) {
    sigset_t ending;
    sigemptyset(&ending);
    const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    for (int signal : signals) sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, &replacement.savedMask);
}

void releaseEndingSignals(FileReplacement& replacement) { sigprocmask(SIG_SETMASK, &replacement.savedMask, nullptr); }

void fail(FileReplacement& replacement, int error) {
    if (replacement.error == 0) replacement.error = error != 0 ? error : EIO;
}

// The rename is on the disk only once the folder is; a failure here loses
// nothing that was there before, so it is not reported.
void syncFolder(const char* target) {
    char folder[sizeof FileReplacement::target];
    snprintf(folder, sizeof folder, "%s", target);
    char* slash = strrchr(folder, '/');
    if (slash == folder)
        slash[1] = 0;
    else if (slash != nullptr)
        *slash = 0;
    else
        strcpy(folder, ".");
    int descriptor = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

}  // namespace

bool beginReplacement(FileReplacement& replacement, const char* target) {
    replacement.file = nullptr;
    replacement.error = 0;
    replacement.temporary[0] = 0;
    if (!resolveTarget(target, replacement.target, sizeof replacement.target)) {
        replacement.error = ENAMETOOLONG;
        return false;
    }
    struct stat old;
    bool exists = stat(replacement.target, &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        replacement.error = NotRegularFile;
        return false;
    }
    holdEndingSignals(replacement);
    int descriptor = createBeside(replacement);
    if (descriptor < 0) {
        fail(replacement, errno);
        releaseEndingSignals(replacement);
        return false;
    }
    if (exists) fchmod(descriptor, old.st_mode & 07777);
    replacement.file = fdopen(descriptor, "wb");
    if (replacement.file == nullptr) {
        fail(replacement, errno);
        close(descriptor);
        unlink(replacement.temporary);
        releaseEndingSignals(replacement);
        return false;
    }
    return true;
}

void writeReplacement(FileReplacement& replacement, const void* bytes, size_t size) {
    if (replacement.error != 0 || size == 0) return;
    if (fwrite(bytes, 1, size, replacement.file) != size) fail(replacement, errno);
}

bool finishReplacement(FileReplacement& replacement) {
    FILE* file = replacement.file;
    replacement.file = nullptr;
    if (replacement.error == 0 && fflush(file) != 0) fail(replacement, errno);
    // A file system that cannot sync a file (EINVAL) has nothing to sync.
    if (replacement.error == 0 && fsync(fileno(file)) != 0 && errno != EINVAL) fail(replacement, errno);
    if (fclose(file) != 0) fail(replacement, errno);
    if (replacement.error == 0 && rename(replacement.temporary, replacement.target) != 0) fail(replacement, errno);
    if (replacement.error != 0) unlink(replacement.temporary);
    releaseEndingSignals(replacement);
    if (replacement.error != 0) return false;
    syncFolder(replacement.target);
    return true;
}
