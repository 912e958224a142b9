// The settings file "Hollowmere.conf", read by ConfigLoader from $XDG_CONFIG_HOME/Hollowmere.

#include "FuzzCheck.h"
#include "ScratchFolder.h"
#include "SilentOutput.h"
#include "app/ConfigLoader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilentOutput::silenceStreams();
    ScratchFolder& scratch = ScratchFolder::get();
    setenv("XDG_CONFIG_HOME", scratch.getPath().c_str(), 1);
    // A file without any setting is written afresh with the desktop's size; without a display
    // that is the built-in size at once, not a connection to the X server per execution.
    unsetenv("DISPLAY");
    scratch.makeFolder("Hollowmere");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScratchFolder::get().write("Hollowmere/Hollowmere.conf", data, size);
    ConfigLoader config;
    // "aa " and then at most the rest of a 127-character line.
    QW_FUZZ_CHECK(config.audioApi.size() <= ConfigLoader::maxLineLength - 3);
    return 0;
}
