#pragma once

#include <SDL/SDL_events.h>

#include <atomic>
#include <cstdint>

// The game stands still while the player is away: from the moment the window loses the
// keyboard focus or is minimised, no step is taken and the song does not play (so its cues,
// which drive the story, wait too), until the focus is back and then a key is pressed or a
// moment has passed. While it stands, the window shows the scene dimmed and the word "paused",
// drawn once and then every two seconds, and nothing at all when minimised. A replay holds only the
// steps taken, so a paused game plays back the same.
class FocusPause {
  public:
    // How long after the focus comes back the game goes on by itself.
    static constexpr uint32_t ResumeDelay = 1500;
    // A focus that comes back sooner was never away (a window system that moves the focus
    // through the window's parent first, or a tool that focuses it again): no pause.
    static constexpr uint32_t BounceTime = 250;
    // While paused a frame is drawn when the words change, and again after this long (a window
    // system without a compositor may have lost the picture under another window).
    static constexpr uint32_t PausedFrameInterval = 2000;

    // Takes the events that are the pause's: the window's focus and visibility, and the key (or
    // joystick button) that ends a pause, with its release. True when the event is taken; every
    // other event, the releases of keys held when the focus went among them, goes to the game.
    bool handle(const SDL_Event& event, uint32_t now);
    // Ends a pause whose moment has come. True when the game goes on at this call.
    bool resumeIfDue(uint32_t now);

    // Read on the audio thread too.
    bool paused() const { return pausedNow.load(std::memory_order_relaxed); }
    bool minimised() const { return hidden; }
    // Whether the focus is back and the game waits for a key or the moment.
    bool focusBack() const { return paused() && back; }
    // Whether a paused frame is due now (and, if so, counts it as drawn).
    bool frameDue(uint32_t now);

  private:
    void pause(uint32_t now);

    std::atomic<bool> pausedNow{false};
    bool hidden = false;
    bool back = false;
    uint32_t backSince = 0;
    uint32_t awaySince = 0;
    bool frameDrawn = false;
    uint32_t lastFrame = 0;
    // The key that ended the pause, whose release the game must not see either.
    int swallowedKey = -1;
    int swallowedButton = -1;
};
