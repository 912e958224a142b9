#pragma once

#include "audio/Cue.h"

#include <SDL/SDL_keysym.h>

#include <vector>

// What reaches the game in one step, whichever source it comes from: the keys pressed and let
// go since the last step, the song's cues due, and the song's amplitude envelope in 1024ths. The
// loading step (step 0) takes keys only: its cues wait for the first moving step and its
// envelope is 0.
struct FrameInput {
    struct Key {
        SDLKey sym;
        bool down;
        bool operator==(const Key& other) const { return sym == other.sym && down == other.down; }
    };

    // The envelope is kept in 1024ths: exact in a replay file and the same on every machine.
    static constexpr int EnvelopeUnits = 1024;

    std::vector<Key> keys;
    std::vector<Cue> cues;
    int envelopeUnits = 0;

    void clear() {
        keys.clear();
        cues.clear();
        envelopeUnits = 0;
    }
};
