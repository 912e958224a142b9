// A replay file, read by ReplayReader (the -play option).

#include "FuzzCheck.h"
#include "ScratchFolder.h"
#include "SilentOutput.h"
#include "app/ReplayReader.h"
#include "audio/Cue.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilentOutput::silenceStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = ScratchFolder::get().write("game.qwr", data, size);
    Replay replay;
    std::string error;
    if (!ReplayReader::read(path, replay, error)) {
        // One line that says what is wrong.
        QW_FUZZ_CHECK(error.compare(0, 8, "Replay: ") == 0);
        QW_FUZZ_CHECK(error.find('\n') == std::string::npos);
        return 0;
    }
    // What a playback relies on: every record within the game, in order, with known keys and
    // cues and bounded values.
    int last = -1;
    for (const Replay::Key& key : replay.keys) {
        QW_FUZZ_CHECK(ReplayReader::isKnownKey(key.sym));
        QW_FUZZ_CHECK(key.frame >= last && key.frame <= replay.lastFrame);
        last = key.frame;
    }
    last = -1;
    for (const Replay::Cue& cue : replay.cues) {
        // Only cues the game knows are read: each one's word names it again.
        QW_FUZZ_CHECK(cueNamed(cueName(cue.cue)) == cue.cue);
        QW_FUZZ_CHECK(cue.frame >= last && cue.frame <= replay.lastFrame);
        last = cue.frame;
    }
    for (const Replay::Envelope& envelope : replay.envelopes)
        QW_FUZZ_CHECK(envelope.units >= 0 && envelope.units <= Replay::MaxEnvelopeUnits);
    for (const Replay::Digest& digest : replay.digests) {
        QW_FUZZ_CHECK(!digest.hashes.empty());
        QW_FUZZ_CHECK(digest.hashes.size() <= ReplayReader::MaxDigestEntries);
        QW_FUZZ_CHECK(digest.frame <= replay.lastFrame);
    }
    // A recording cut short ends at its last digest, without the end's hashes.
    if (replay.cutShort)
        QW_FUZZ_CHECK(replay.finalHashes.empty() && !replay.digests.empty() &&
                      replay.lastFrame == replay.digests.back().frame);
    else
        QW_FUZZ_CHECK(!replay.finalHashes.empty());
    QW_FUZZ_CHECK(replay.lastFrame >= 0 && replay.lastFrame <= ReplayReader::MaxFrame);
    return 0;
}
