#pragma once

#include "app/FrameInput.h"
#include "app/GameState.h"
#include "audio/MusicListener.h"
#include "future/EndingCard.h"
#include "future/FutureLocation.h"
#include "hospital/PresentLocation.h"
#include "platform/CriticalSection.h"
#include "world/CaptionBoard.h"
#include "world/Happenings.h"

#include "world/SoundEffect.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class Music;
class SoundEffects;

// The one screen of the game: both places, exactly one of them active, and the song whose cues
// move the story. The game moves in steps (step() with the step's input) and draw() shows what
// the last step left, changing nothing; the live input (keys from events, cues from the song,
// which may report them on the audio thread under a short lock) waits in queues here until a
// source hands it to the next step (LiveInput). FrameStep runs the steps and draws.
class GamePlay : public GameState, public MusicListener {
  public:
    explicit GamePlay(Application* application);
    ~GamePlay() override;

    // One step of the game: the keys, then (from step 1 on) the cues, both places' move, the
    // envelope, the place on screen and the glitch. Step 0 is the loading step: keys only.
    void step(const FrameInput& input);
    // The last step's picture; the first draw loads every texture behind a white screen.
    void draw(Drawer* drawer) override;
    // Keys that no step follows: those of the moment the game ended.
    void applyKeys(const std::vector<FrameInput::Key>& keys);

    void getAudio(float* out, int frames) override;
    // Live keys wait for the next step; Escape also quits at once. After ignoreLiveInput()
    // only Escape counts (it still stops a playback) and cues are dropped.
    void keyDown(const SDL_keysym& key) override;
    void keyUp(const SDL_keysym& key) override;
    std::string getName() const override { return "GamePlay"; }
    // Queues a cue of the song, on whichever thread mixes it.
    void cue(Cue cue) override;
    void ignoreLiveInput();
    // The live keys and cues queued since the last call, appended.
    void takeLiveKeys(std::vector<FrameInput::Key>& into);
    void takeLiveCues(std::vector<Cue>& into);

    FutureLocation& getFuture() { return future; }
    PresentLocation& getPresent() { return present; }
    Location* getActiveLocation() const { return activeLocation; }
    Music& getMusic() { return *music; }
    // The short sounds the world asks for: each step hands them what its happenings named.
    SoundEffects& getEffects() { return *effects; }
    int getGlitchLength() const { return glitchLength; }
    // Steps taken so far, the loading step included.
    int getFrame() const { return frames; }
    // The random counter as it was before the game was built: replaying from it builds the same
    // ward and future.
    int32_t getStartSeed() const { return startSeed; }
    // The envelope of the last step in 1024ths, as a replay keeps it.
    int getEnvelopeUnits() const { return envelopeUnits; }
    int getGlitchFramesLeft() const { return glitchFramesLeft; }
    bool isSongEnded() const { return songEnded; }
    // The captions answering the last steps' deeds.
    const CaptionBoard& getCaptions() const { return captions; }
    // Shown from the song's end until the game quits.
    const EndingCard& getEndingCard() const { return endingCard; }

  private:
    void applyCue(Cue cue);
    void handleKey(SDLKey sym, bool down);
    void glitch();
    void playSounds();
    void loadTextures(Drawer* drawer);
    void showEndingCard(const FrameInput& input);

    int32_t startSeed; // first: taken before the places draw from the random source
    unsigned scrawlImages[3] = {0, 0, 0};
    FutureLocation future;
    PresentLocation present;
    Location* activeLocation;
    Location* shownLocation; // what the last step put on screen
    Music* music = nullptr;
    std::unique_ptr<SoundEffects> effects;
    std::vector<SoundEffect> stepSounds; // reused from step to step
    EndingCard endingCard;
    int glitchLength = 15;
    int glitchFramesLeft = 0;
    bool scrawlsShown = false; // the last step flashed the scrawls, at these places
    float scrawlX[3] = {0, 0, 0};
    float scrawlY[3] = {0, 0, 0};
    bool texturesLoaded = false;
    bool songEnded = false;
    CriticalSection cueLock;
    std::vector<Cue> pendingCues; // room for every cue, reserved before any can be reported
    std::vector<FrameInput::Key> pendingKeys;
    int frames = 0;
    int envelopeUnits = 0;
    std::atomic<bool> liveInput{true}; // read on the audio thread
    CaptionBoard captions;
    std::vector<Happenings::Caption> stepCaptions; // kept for its room
    std::vector<Box> captionKeepClear;
};
