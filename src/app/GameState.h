#pragma once

#include <SDL/SDL_keyboard.h>
#include <string>

class Application;
class Drawer;

// Base of the game's screens. draw() shows the state; the playing state moves in steps of its
// own (GamePlay::step), which the main loop takes by the clock.
class GameState {
  public:
    explicit GameState(Application* application) : application(application) {}
    virtual ~GameState() {}

    virtual void draw(Drawer* drawer) = 0;
    virtual void getAudio(float* out, int frames) {
        (void)out;
        (void)frames;
    }
    virtual void keyDown(const SDL_keysym& key) { (void)key; }
    virtual void keyUp(const SDL_keysym& key) { (void)key; }
    virtual void mouseDown(int button, int x, int y) {
        (void)button;
        (void)x;
        (void)y;
    }
    virtual void mouseUp(int button, int x, int y) {
        (void)button;
        (void)x;
        (void)y;
    }
    virtual void mouseMove(int x, int y) {
        (void)x;
        (void)y;
    }
    virtual std::string getName() const = 0;

    // Asks to quit; the main loop ends at its next pass (it asks hasQuit(), so a state needs
    // nothing of the application and runs without one in the tests).
    void quit();
    void nextState(const std::string& name, const std::string& argument);
    bool hasQuit() const { return quitCalled; }

  protected:
    Application* application;

  private:
    bool quitCalled = false;
};
