#pragma once

#include <SDL/SDL_keyboard.h>
#include <string>

class Application;
class Drawer;

// Base of the game's screens. draw() is called once per pass of the main loop and does the
// frame's update as well as its drawing.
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

    void quit();
    void nextState(const std::string& name, const std::string& argument);
    // Whether the state has asked to quit; lets a state run without an application (tests).
    bool hasQuit() const { return quitCalled; }

  protected:
    Application* application;

  private:
    bool quitCalled = false;
};
