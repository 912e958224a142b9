#pragma once

#include "app/EventDispatcher.h"
#include "audio/SoundOutput.h"

#include <SDL/SDL_joystick.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Drawer;
class FrameStep;
class GamePlay;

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

    SoundOutput sound;
    bool quitRequested = false;
    int width = 0;
    int height = 0;
    bool noSound = false;
    bool noMusic = false;
    std::string audioApi;
    SDL_Joystick* joystick = nullptr;
    EventDispatcher dispatcher;
    Drawer* drawer = nullptr;
    std::unique_ptr<GamePlay> game; // the one state
    std::unique_ptr<FrameStep> frameStep;
    bool fast = false; // a playback without pacing
    int exitStatus = 0;
    bool sdlStarted = false;
};
