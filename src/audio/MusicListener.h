#pragma once

#include "audio/Cue.h"

// What the song's cues make happen; the playing state implements it and Music holds a plain
// pointer to it (not owned).
//
// Music calls it from whichever thread mixes the song: the audio library's thread, or the main
// thread when no output stream runs. Each call must therefore only note the request, without
// allocating or waiting for long, and leave the effect to the main thread. Each cue of the cue
// file is reported at most once, so room for Music::getCues().size() requests is enough.
class MusicListener {
  public:
    virtual ~MusicListener() = default;

    // A cue of the cue file is due: Present makes the hospital active, Future goes back to the
    // future through a glitch, TeaBreak sends the nurses for their coffee, End quits the game
    // after the current frame.
    virtual void cue(Cue cue) = 0;
};
