#pragma once

#include "audio/Cue.h"

// What the song's cues make happen; the playing state implements it and Music holds a plain
// pointer to it (not owned).
//
// Music calls it on the main thread, from Music::hear, once the cue's sound has reached the
// player. Each cue of the cue file is reported at most once, so room for
// Music::getCues().size() requests is enough.
class MusicListener {
  public:
    virtual ~MusicListener() = default;

    // A cue of the cue file is due: Present makes the hospital active, Future goes back to the
    // future through a glitch, TeaBreak sends the nurses for their coffee, End quits the game
    // after the current frame.
    virtual void cue(Cue cue) = 0;
};
