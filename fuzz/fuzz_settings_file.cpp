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
    scratch.makeFolder("Hollowmere");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The file is always there, so the reader never writes the default file (which would ask
    // the X server for the desktop size).
    ScratchFolder::get().write("Hollowmere/Hollowmere.conf", data, size);
    ConfigLoader config;
    // "aa " and then at most the rest of a 127-character line.
    QW_FUZZ_CHECK(config.audioApi.size() <= ConfigLoader::maxLineLength - 3);
    return 0;
}
