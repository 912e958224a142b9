#pragma once

#include "drawing/WalkAnimation.h"
#include "world/Authority.h"

class PresentPlayer;

// The two nurses behind the big doors, one above the other, who act as a single watcher. The
// television draws them out to stand in front of it until it is switched off; alerted, they
// chase the player together and drug them, then go back behind the doors.
class TwoNurses : public Authority {
  public:
    TwoNurses(float x, float y, PresentPlayer* player);

    // One frame: the chase, else the way to the television, else the way back behind the doors
    // (announcing "*BigDoorsClose" on arrival).
    void move(Location* location) override;
    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    void setPosition(float x, float y) override;
    std::string getName() const override { return "TwoNurses"; }
    // Dead, they are out of play: the box lies far off the screen.
    float getX() const override { return dead ? -1024.0f : x; }
    float getY() const override { return dead ? -1024.0f : y; }
    float getWidth() const override { return dead ? 0.0f : 64.0f; }
    float getHeight() const override { return dead ? 0.0f : 128.0f; }
    bool isStatic() const override { return false; }
    // "Kill", "Alert" (ignored while watching television), "UnAlert", "TVOn" (always answered
    // with "*BigDoorsOpen") and "TVOff".
    std::string message(const std::string& word) override;
    Direction::Value getDirection() const override { return direction; }

    bool isDead() const { return dead; }
    bool isAlerted() const { return alerted; }
    bool isReturning() const { return returning; }
    bool isWatchingTV() const { return watchingTV; }

  private:
    void steer(float targetX, float targetY);
    void walkStep(float speed);

    unsigned exclaimImage = 0;
    unsigned deadImage = 0;
    WalkAnimation walk[Direction::Count];      // the upper nurse
    WalkAnimation walkLower[Direction::Count]; // the lower nurse
    float x;
    float y;
    Direction::Value direction = Direction::East;
    PresentPlayer* player;
    bool dead = false;
    bool alerted = false;
    bool returning = false;
    bool watchingTV = false;
    float lastX;
    float lastY;
    int turnDelay = 0;
};
