// The settings readers: tavrik.ini and the command line. The input up to
// its first NUL byte is the file; the rest, split at NUL bytes, is the
// argument list. Reading must end with terminated names, and every setting
// read once more on top of the result must change nothing (the last value
// wins; nothing accumulates).
#include <cstring>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "fuzz/support.h"
#include "search/threads.h"

namespace {

bool sameConfig(const EngineConfig& a, const EngineConfig& b) {
    return strcmp(a.bookfile, b.bookfile) == 0 && strcmp(a.logfile, b.logfile) == 0 && a.hash == b.hash &&
           a.pawnhash == b.pawnhash && a.pruning == b.pruning && a.resign == b.resign && a.draw == b.draw &&
           a.log == b.log && a.useIID == b.useIID && strcmp(a.syzygypath, b.syzygypath) == 0 &&
           a.multipv == b.multipv && a.elo == b.elo && a.threads == b.threads;
}

bool terminated(const char* text) { return memchr(text, 0, LineBufferSize) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpProcess();
    const uint8_t* split = size > 0 ? static_cast<const uint8_t*>(memchr(data, 0, size)) : nullptr;
    size_t fileSize = split != nullptr ? size_t(split - data) : size;
    fuzz::writeFile(fuzz::scratchFile("tavrik.ini"), data, fileSize);
    fuzz::InScratch inScratch;

    std::vector<std::string> arguments{"tavrik"};
    if (split != nullptr) {
        std::string rest(reinterpret_cast<const char*>(split + 1), size - fileSize - 1);
        for (size_t start = 0; start <= rest.size();) {
            size_t end = rest.find('\0', start);
            if (end == std::string::npos) end = rest.size();
            arguments.push_back(rest.substr(start, end - start));
            start = end + 1;
        }
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(&argument[0]);
    argv.push_back(nullptr);

    Output output{};
    EngineConfig config;
    resetConfig(config);
    fuzz::check(readConfigFile(config, output), "tavrik.ini is there but was not read");
    applyArguments(int(arguments.size()), argv.data(), config, output);
    fuzz::check(terminated(config.bookfile) && terminated(config.logfile) && terminated(config.syzygypath),
                "a file name setting is not terminated");
    fuzz::check(config.threads >= 1 && config.threads <= MaxSearchThreads, "a thread count out of range was taken");

    // Each key keeps its last value, so reading everything a second time on
    // top of the result must give the result again.
    EngineConfig again = config;
    readConfigFile(again, output);
    applyArguments(int(arguments.size()), argv.data(), again, output);
    fuzz::check(sameConfig(config, again), "reading the settings twice gave another result");
    return 0;
}
