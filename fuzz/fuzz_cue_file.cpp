// The cue file "sounds/times.txt", read by Music::readCues.

#include "FuzzCheck.h"
#include "ScratchFolder.h"
#include "SilentOutput.h"
#include "audio/Music.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilentOutput::silenceStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = ScratchFolder::get().write("times.txt", data, size);
    std::map<float, std::string> cues = Music::readCues(path);
    for (const auto& cue : cues) {
        // A NaN or infinite time would stop every later cue from firing.
        QW_FUZZ_CHECK(std::isfinite(cue.first));
        QW_FUZZ_CHECK(cue.second.size() <= 1023);
    }
    return 0;
}
