#pragma once

#include "DataFolder.h"
#include "RecordingDrawer.h"

#include "app/SilentClock.h"
#include "app/StepSchedule.h"

#include <SDL/SDL_keyboard.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FrameStep;
class GamePlay;
class ReplayPlayer;
class ScriptedPlayer;

// Plays the real game without a window or a sound card: the real GamePlay on the real data
// (song and cue file included), drawn into a RecordingDrawer, with the song's clock advanced by
// one step's worth of music per step instead of by the wall clock, as the game's own loop takes
// its steps. A whole story of about 23700 steps runs in seconds and, from the same seed, the
// same way every time. Its frames are steps: each step is drawn.
class StoryDriver {
  public:
    // One step of song at 44100 frames per second: 1/60 s.
    static constexpr int SongFramesPerStep = 44100 / StepSchedule::StepsPerSecond;
    static_assert(SongFramesPerStep * StepSchedule::StepsPerSecond == 44100,
                  "a whole number of song frames per step");
    // The seconds of song in a step.
    static constexpr float StepSeconds = 1.0f / StepSchedule::StepsPerSecond;
    // More steps than a whole story takes (the song's End is at 395 s).
    static constexpr int StorySteps = 30000;

    // A game on a fresh copy of the data folder with the real song; cues, when given, replace
    // the real cue file. The random source is seeded and the objectives are cleared before the
    // game is built; its loading frame is drawn.
    explicit StoryDriver(int32_t seed, const std::string& cues = std::string());
    // The same on a data folder that the caller keeps (QUORLINSWAR_DATA points at it), drawn
    // into the given drawer (kept by the caller) instead of the recording one when there is one.
    StoryDriver(int32_t seed, const DataFolder& data, Drawer* drawer = nullptr);
    // Plays a replay back on the data folder the caller keeps, from the replay's seed; the
    // replay's keys and cues drive the game and the song's own cues are dropped.
    StoryDriver(std::unique_ptr<ReplayPlayer> replay, const DataFolder& data,
                Drawer* drawer = nullptr);
    ~StoryDriver();
    StoryDriver(const StoryDriver&) = delete;
    StoryDriver& operator=(const StoryDriver&) = delete;

    // A switch of the active place, seen at the end of the frame that made it.
    struct Switch {
        int frame;
        float songTime;
        bool toPresent;
    };

    // The player acts at the start of every frame; null for none. Not owned.
    void setPlayer(ScriptedPlayer* player) { this->player = player; }
    // Called after the frame in which a switch happened.
    void onSwitch(std::function<void(const Switch&)> callback) { switchCallback = callback; }
    // Called once a frame is drawn and before it is shown: the moment to read its pixels.
    void onDrawn(std::function<void()> callback) { drawnCallback = callback; }

    // Records the game into a replay file from its first moving frame on.
    void record(const std::string& path);
    // Ends a recording or a playback as the game's end does: the status a game binary would
    // end with.
    int finishReplay();

    // Pulls the song by the wall clock, as the game does without an audio stream, instead of
    // one step's worth per frame: a slow frame then lets more of the song by.
    void useWallClock() { wallClock = true; }

    // One frame: a block of song (cues), the player's keys, the game's step and its picture.
    // False, and nothing drawn, once the game has quit or its replay has ended.
    bool step();
    // Frames until the game quits, maxFrames have run, or stop() says so; the number run.
    int run(int maxFrames, const std::function<bool()>& stop = nullptr);

    GamePlay& game() { return *play; }
    // What runs the game's steps, with its recording or playback.
    FrameStep& steps() { return *frameStep; }
    // What the last frame drew (when the recording drawer draws).
    const RecordingDrawer& drawer() const { return recorder; }
    bool inPresent() const;
    float songTime() const;
    int frame() const { return frames; }
    const std::vector<Switch>& switches() const { return switchLog; }

    // A key record as the event queue hands it on.
    static SDL_keysym key(SDLKey sym);

  private:
    void start(int32_t seed, std::unique_ptr<ReplayPlayer> replay = nullptr);
    int songFramesDue();

    std::unique_ptr<DataFolder> ownData;
    RecordingDrawer recorder;
    Drawer* target = &recorder;
    std::unique_ptr<GamePlay> play;
    std::unique_ptr<FrameStep> frameStep;
    ScriptedPlayer* player = nullptr;
    std::function<void(const Switch&)> switchCallback;
    std::function<void()> drawnCallback;
    std::vector<Switch> switchLog;
    std::vector<float> block;
    int frames = 0;
    bool wallClock = false;
    SilentClock clock;
};
