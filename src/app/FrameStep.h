#pragma once

#include "app/FrameInput.h"
#include "app/LiveInput.h"

#include <memory>

class Drawer;
class GamePlay;
class ReplayPlayer;
class ReplayRecorder;

// One step of the game as everything that runs it takes it (the main loop, the tests, the
// benchmarks): the step's input from its source (the live game, or a replay being played back),
// the game's step with it, then beside it the recording of that input or the playback's
// comparison with the recorded state. draw() shows the last step; the main loop may take
// several steps before one draw.
class FrameStep {
  public:
    explicit FrameStep(GamePlay& game);
    ~FrameStep();
    FrameStep(const FrameStep&) = delete;
    FrameStep& operator=(const FrameStep&) = delete;

    // Records from the next step on. Writes the file's header at once.
    void record(std::unique_ptr<ReplayRecorder> recorder);
    // Takes the steps' input from the replay instead of the live game, whose keys and cues are
    // ignored from then on (Escape still stops). Call before the first step, on a game built
    // from the replay's seed.
    void playBack(std::unique_ptr<ReplayPlayer> player);

    // One step. False, and no step taken, once the game has quit or the replay has ended (its
    // end is then checked and the game quits).
    bool step();
    // The drawer's frame: begin, the game's picture, end (which shows it).
    void draw(Drawer* drawer);
    // A step and its frame, as a loop that draws every step runs them; false as step().
    bool advance(Drawer* drawer);

    // Writes the end of a recording (with the keys no step followed), or tells how a playback
    // ended; the status the program should end with. Runs once; the destructor calls it too.
    int end();

    GamePlay& getGame() { return game; }
    ReplayRecorder* getRecorder() const { return recorder.get(); }
    ReplayPlayer* getReplayPlayer() const { return player.get(); }

  private:
    void recordStep(int step);
    void checkStep(int steps);
    void finishPlayback(int steps);

    GamePlay& game;
    LiveInput live;
    FrameInput input; // reused: a step allocates nothing once the vectors have grown
    std::unique_ptr<ReplayRecorder> recorder;
    std::unique_ptr<ReplayPlayer> player;
    bool ended = false;
    int status = 0;
};
