#pragma once

#include "drawing/WalkAnimation.h"
#include "world/Authority.h"
#include "world/WalkStrips.h"

class PresentPlayer;

// What the doctor and the nurses have in common: a box 64 wide that walks one step a frame in
// its facing direction, steers round obstacles by Sidestep, hands its walk strip over when it
// turns, and shows an exclamation mark above its head while alerted. Dead, a watcher is out of
// play: its box lies far off the screen.
class Watcher : public Authority {
  public:
    void setPosition(float x, float y) override;
    float getX() const override { return dead ? -1024.0f : x; }
    float getY() const override { return dead ? -1024.0f : y; }
    float getWidth() const override { return dead ? 0.0f : 64.0f; }
    float getHeight() const override { return dead ? 0.0f : height; }
    bool isStatic() const override { return false; }
    Direction::Value getDirection() const override { return direction; }

    bool isDead() const { return dead; }
    bool isAlerted() const { return alerted; }

  protected:
    Watcher(float x, float y, float height, Direction::Value direction, PresentPlayer* player);

    // Sidesteps when pushed back (holding the turn when holdTurn), then aims.
    void steer(float targetX, float targetY, bool holdTurn = true);
    // Counts a held sidestep down, else faces (targetX, targetY).
    void aim(float targetX, float targetY);
    void walkStep(float speed);
    // Hands the running walk over from the old direction's strip to the current one's.
    void turnWalk(WalkAnimation (&strips)[Direction::Count], Direction::Value oldDirection);
    // Remembers where this move ended, so the next one can tell it was pushed back.
    void endMove();
    // The box as it is now, also when dead.
    Box box() const { return Box(x, y, getWidth(), getHeight()); }

    void loadExclaim(Drawer* drawer);
    void drawExclaim(Drawer* drawer) const;
    // Hands each direction's strip to its walk.
    void setWalkImages(const WalkStrips::Handles& strips);
    // The walk of the facing direction with the sprite's top above above the box, then the
    // alarm mark.
    void drawWalking(Drawer* drawer, float above);

    WalkAnimation walk[Direction::Count];
    float x;
    float y;
    Direction::Value direction;
    PresentPlayer* player;
    bool dead = false;
    bool alerted = false;
    float lastX;
    float lastY;
    int turnDelay = 0;

  private:
    float height;
    unsigned exclaimImage = 0;
};
