// Book file names: the kind of a file is told by its extension, and
// makebook derives its output name from its input name.
#include <cstdio>
#include <cstring>

#include "book/book.h"

namespace {

// A '.' inside a directory name is not an extension.
const char* finalComponent(const char* name) {
    const char* slash = strrchr(name, '/');
    return slash != nullptr ? slash + 1 : name;
}

const char* extensionDot(const char* name) { return strrchr(finalComponent(name), '.'); }

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(const char* text, const char* lower) {
    for (; *lower != 0; ++text, ++lower) {
        if (lowerCase(*text) != *lower) return false;
    }
    return *text == 0;
}

}  // namespace

bool hasExtension(const char* name, const char* extension) {
    const char* dot = extensionDot(name);
    return dot != nullptr && equalsIgnoringCase(dot + 1, extension);
}

bool isTbkName(const char* name) { return hasExtension(name, "tbk"); }

bool isPolyglotName(const char* name) { return hasExtension(name, "bin"); }

bool bookOutputName(const char* name, char* out, int size) {
    const char* dot = extensionDot(name);
    int stem = dot != nullptr ? static_cast<int>(dot - name) : static_cast<int>(strlen(name));
    int written = snprintf(out, static_cast<size_t>(size), "%.*s.tbk", stem, name);
    return written >= 0 && written < size;
}
