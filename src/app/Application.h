#pragma once

#include "app/EventDispatcher.h"
#include "app/FocusPause.h"
#include "app/JoystickWatch.h"
#include "audio/SoundOutput.h"

#include <SDL/SDL_joystick.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Drawer;
class FrameStep;
class OpenGLDrawer;
class GamePlay;
class StepSchedule;

// The program's spine: settings, the window and its drawer, the game state, the main loop.
class Application {
  public:
    explicit Application(const std::vector<std::string>& words);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    void eventLoop();
    void quit() { quitRequested = true; }
    void nextState(const std::string& name, const std::string& argument);

    void loadGlyphs();

    // What the program ends with: non-zero when a played-back game parted from its recording.
    int getExitStatus() const { return exitStatus; }

  private:
    void openWindow(bool fullScreen, int antialias);
    void shutdown();
    // While the player is away (FocusPause): a paused frame now and then, a short sleep, and
    // true; false once the game goes on (wasPaused: it was paused at the start of the pass).
    bool standStill(bool wasPaused, StepSchedule& schedule);

    SoundOutput sound;
    bool quitRequested = false;
    int width = 0;
    int height = 0;
    bool noSound = false;
    bool noMusic = false;
    std::string audioApi;
    JoystickWatch joysticks;
    EventDispatcher dispatcher;
    FocusPause focus;
    bool fullScreen = false;
    Drawer* drawer = nullptr;
    OpenGLDrawer* openGL = nullptr; // the same drawer, for the moment each frame is shown
    std::unique_ptr<GamePlay> game; // the one state
    std::unique_ptr<FrameStep> frameStep;
    bool fast = false; // a playback without pacing
    int exitStatus = 0;
    bool sdlStarted = false;
};
