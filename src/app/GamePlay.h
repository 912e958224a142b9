#pragma once

#include "app/GameState.h"
#include "audio/MusicListener.h"
#include "future/FutureLocation.h"
#include "hospital/PresentLocation.h"
#include "platform/CriticalSection.h"

#include <vector>

class Music;

// The one screen of the game: both places, exactly one of them active, and the song whose cues
// move the story. The cues may be reported on the audio thread; they are queued under a short
// lock and carried out at the start of the next frame, on the main thread, in order.
class GamePlay : public GameState, public MusicListener {
  public:
    explicit GamePlay(Application* application);
    ~GamePlay() override;

    void draw(Drawer* drawer) override;
    void getAudio(float* out, int frames) override;
    void keyDown(const SDL_keysym& key) override;
    void keyUp(const SDL_keysym& key) override;
    std::string getName() const override { return "GamePlay"; }

    void switchToPresent() override;
    void switchToFuture() override;
    void teaBreak() override;
    void songEnd() override;

    FutureLocation& getFuture() { return future; }
    PresentLocation& getPresent() { return present; }
    Location* getActiveLocation() const { return activeLocation; }
    Music& getMusic() { return *music; }
    int getGlitchLength() const { return glitchLength; }
    int getGlitchFramesLeft() const { return glitchFramesLeft; }
    bool isSongEnded() const { return songEnded; }

  private:
    enum class Cue { Present, Future, TeaBreak, End };
    void report(Cue cue);
    void apply(Cue cue);
    void firstDraw(Drawer* drawer);

    unsigned scrawlImages[3] = {0, 0, 0};
    FutureLocation future;
    PresentLocation present;
    Location* activeLocation;
    Music* music = nullptr;
    int glitchLength = 15;
    int glitchFramesLeft = 0;
    bool firstFrame = true;
    bool songEnded = false;
    CriticalSection cueLock;
    std::vector<Cue> pendingCues; // room for every cue, reserved before any can be reported
    std::vector<Cue> applying;
};
