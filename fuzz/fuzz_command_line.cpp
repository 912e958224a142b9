// The command-line words, settled by Settings::fromOptions. One word per line of the input.

#include "FuzzCheck.h"
#include "SilentOutput.h"
#include "app/Settings.h"
#include "platform/FatalError.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool has(const std::vector<std::string>& words, const char* longName, const char* shortName) {
    return std::find(words.begin(), words.end(), longName) != words.end() ||
           std::find(words.begin(), words.end(), shortName) != words.end();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilentOutput::silenceStreams();
    // A width or height of 0 asks the X server for the desktop size; without a display that
    // answer is 0 at once instead of a connection per execution.
    unsetenv("DISPLAY");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words;
    const char* text = reinterpret_cast<const char*>(data);
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || text[i] == '\n') {
            words.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    try {
        Settings settings = Settings::fromOptions(words);
        QW_FUZZ_CHECK(!has(words, "--help", "-help"));
        // Options without a value hold whatever else the words say.
        QW_FUZZ_CHECK(settings.fullScreen == !has(words, "--windowed", "-win"));
        QW_FUZZ_CHECK(settings.noSound == has(words, "--nosound", "-ns"));
        QW_FUZZ_CHECK(settings.noMusic == has(words, "--nomusic", "-nm"));
        // Never a side the window system's 16 bits would wrap, nor an unknown one.
        QW_FUZZ_CHECK(settings.width >= 1 && settings.width <= 16384);
        QW_FUZZ_CHECK(settings.height >= 1 && settings.height <= 16384);
        QW_FUZZ_CHECK(settings.antialias >= 0 && settings.antialias <= 16);
        if (has(words, "--antialias", "-a"))
            QW_FUZZ_CHECK(settings.antialias >= 2);
        else
            QW_FUZZ_CHECK(settings.antialias == 0);
    } catch (const FatalError& error) {
        // Only the help text ends the program here, and it ends it normally.
        QW_FUZZ_CHECK(has(words, "--help", "-help"));
        QW_FUZZ_CHECK(error.getExitStatus() == 0);
    }
    return 0;
}
