#pragma once

// What the song's cues make happen; the playing state implements it and Music holds a plain
// pointer to it (not owned).
//
// Music calls these from whichever thread mixes the song: the audio library's thread, or the main
// thread when no output stream runs. Each call must therefore only note the request, without
// allocating or waiting for long, and leave the effect to the main thread. Each cue of the cue
// file is reported at most once, so room for Music::getCues().size() requests is enough.
class MusicListener {
  public:
    virtual ~MusicListener() = default;

    // Cues "Slide" and "Vocals": make the hospital active.
    virtual void switchToPresent() = 0;
    // Cue "Drums": back to the future, through a glitch.
    virtual void switchToFuture() = 0;
    // Cue "TeaBreak": the nurses leave for their coffee.
    virtual void teaBreak() = 0;
    // Cue "End": the game quits after the current frame.
    virtual void songEnd() = 0;
};
