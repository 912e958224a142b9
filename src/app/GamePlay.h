#pragma once

#include "app/GameState.h"
#include "audio/MusicListener.h"
#include "future/FutureLocation.h"
#include "hospital/PresentLocation.h"
#include "platform/CriticalSection.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class Music;
class ReplayPlayer;
class ReplayRecorder;

// The one screen of the game: both places, exactly one of them active, and the song whose cues
// move the story. The cues may be reported on the audio thread; they are queued under a short
// lock and carried out at the start of the next frame, on the main thread, in order.
//
// A game can be recorded into a replay file, or played back from one: then the recording's keys
// and cues reach the game at their frames instead of the live ones.
class GamePlay : public GameState, public MusicListener {
  public:
    explicit GamePlay(Application* application);
    ~GamePlay() override;

    void draw(Drawer* drawer) override;
    void getAudio(float* out, int frames) override;
    void keyDown(const SDL_keysym& key) override;
    void keyUp(const SDL_keysym& key) override;
    std::string getName() const override { return "GamePlay"; }

    // Queues a cue of the song, on whichever thread mixes it.
    void cue(Cue cue) override;

    FutureLocation& getFuture() { return future; }
    PresentLocation& getPresent() { return present; }
    Location* getActiveLocation() const { return activeLocation; }
    Music& getMusic() { return *music; }
    int getGlitchLength() const { return glitchLength; }
    // Frames drawn so far, the loading frame included.
    int getFrame() const { return frames; }
    // The random counter as it was before the game was built: replaying from it builds the same
    // ward and future.
    int32_t getStartSeed() const { return startSeed; }
    // The envelope of the last frame in 1024ths, as a replay keeps it.
    int getEnvelopeUnits() const { return envelopeUnits; }

    // Records from now on; call before the first frame. Writes the file's header at once.
    void record(std::unique_ptr<ReplayRecorder> recorder);
    // Plays the replay back; call before the first frame, on a game built from its seed. From
    // then on live keys are ignored (Escape still stops) and live cues are dropped.
    void playBack(std::unique_ptr<ReplayPlayer> player);
    ReplayRecorder* getRecorder() const { return recorder.get(); }
    ReplayPlayer* getReplayPlayer() const { return player.get(); }
    // Writes the end of a recording, or tells how a playback ended; the status the program
    // should end with. Runs once; the destructor calls it too.
    int endReplay();

    // A key as the recording holds it, and a cue reaction carried out now.
    void recordedKey(const SDL_keysym& key, bool down);
    void applyCue(Cue cue);
    int getGlitchFramesLeft() const { return glitchFramesLeft; }
    bool isSongEnded() const { return songEnded; }

  private:
    void firstDraw(Drawer* drawer);
    void handleKey(const SDL_keysym& key, bool down);
    void useEnvelope();
    void frameDrawn();

    int32_t startSeed; // first: taken before the places draw from the random source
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
    int frames = 0;
    int envelopeUnits = 0;
    std::unique_ptr<ReplayRecorder> recorder;
    std::unique_ptr<ReplayPlayer> player;
    std::atomic<bool> liveCues{true}; // read on the audio thread
    bool replayEnded = false;
    int replayStatus = 0;
};
