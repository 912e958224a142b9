#pragma once

#include "drawing/WalkAnimation.h"
#include "world/Authority.h"

class PresentPlayer;

// The hospital's senior watcher. It waits in its office on the right until the television
// calls it out (it walks over, switches it off and goes back) or it spots the player (it
// chases, drugs the player twice and goes back). It can be killed.
class Doctor : public Authority {
  public:
    Doctor(float x, float y, PresentPlayer* player);

    // One frame of the current errand: the television first, then the chase, then the way back.
    // Events are announced to location.
    void move(Location* location) override;
    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    void setPosition(float x, float y) override;
    std::string getName() const override { return "Doctor"; }
    // Dead, it is out of play: its box lies far off the screen.
    float getX() const override { return dead ? -1024.0f : x; }
    float getY() const override { return dead ? -1024.0f : y; }
    float getWidth() const override { return dead ? 0.0f : 64.0f; }
    float getHeight() const override { return dead ? 0.0f : 69.0f; }
    bool isStatic() const override { return false; }
    // "Kill", "Alert", "UnAlert" and "TVOn" (answered with "Dead" once it is dead).
    std::string message(const std::string& word) override;
    Direction::Value getDirection() const override { return direction; }

    bool isDead() const { return dead; }
    bool isAlerted() const { return alerted; }
    bool isReturning() const { return returning; }
    bool isGoingToTV() const { return goingToTV; }

  private:
    // Sidesteps when pushed back, then holds a sidestep or aims at (targetX, targetY).
    void steer(float targetX, float targetY);
    void walkStep(float speed);
    // Hands the running walk over from the old direction's strip to the current one's.
    void turnWalk(Direction::Value oldDirection);

    unsigned exclaimImage = 0;
    unsigned bloodImage = 0;
    WalkAnimation walk[Direction::Count];
    float x;
    float y;
    Direction::Value direction = Direction::West;
    PresentPlayer* player;
    bool dead = false;
    bool alerted = false;
    bool returning = false;
    int tvWait = 30;
    bool goingToTV = false;
    float lastX;
    float lastY;
    int turnDelay = 0;
};
