#pragma once

#include "app/FrameInput.h"
#include "audio/Cue.h"

#include <cstdint>
#include <string>
#include <vector>

// A recorded game as a replay file holds it: where the game started and, per frame, what
// happened in it. Frames count the game's steps (however often they were drawn), the loading
// step being frame 0; the keys and cues of frame f are the input of step f, and a digest of
// frame f is the state once f steps were taken.
struct Replay {
    static constexpr const char* Header = "QuorlinsWar replay";
    static constexpr int Version = 1;
    static constexpr int EnvelopeUnits = FrameInput::EnvelopeUnits;
    // Far above any envelope a song at full scale can give.
    static constexpr int MaxEnvelopeUnits = 64 * EnvelopeUnits;

    struct Key {
        int frame;
        int sym;
        bool down;
    };
    struct Cue {
        int frame;
        ::Cue cue;
    };
    // The envelope the game used from that frame on.
    struct Envelope {
        int frame;
        int units;
    };
    struct Digest {
        int frame;
        std::vector<uint32_t> hashes;
    };

    int32_t seed = 0;
    std::string fingerprint;
    std::vector<Key> keys;
    std::vector<Cue> cues;
    std::vector<Envelope> envelopes;
    std::vector<Digest> digests;
    // The number of steps taken when the game ended, and the state then, after the keys of
    // that frame (which no step followed).
    int lastFrame = 0;
    std::vector<uint32_t> finalHashes;
    // The file stops without the end of the game (a crash, a lost display): it holds the game
    // up to its last digest, lastFrame, and no final hashes.
    bool cutShort = false;
};
