#pragma once

#include "drawing/WalkAnimation.h"
#include "world/Authority.h"

class PresentPlayer;

// One of the two nurses on patrol. Left alone it walks a while in a random direction, then
// stands a while. Alerted, it chases the player and drugs them on contact; on the tea break it
// walks to the coffee machine, and a poisoned cup kills it a little later.
class Nurse : public Authority {
  public:
    // Draws three random values: whether it starts walking, its first phase length, its
    // direction.
    Nurse(float x, float y, PresentPlayer* player);

    // One frame: the chase, else the way to the coffee, else the patrol walk; then the patrol
    // timer and the poison run on, also for a dead nurse.
    void move(Location* location) override;
    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    void setPosition(float x, float y) override;
    std::string getName() const override { return "Nurse"; }
    // Dead, it is out of play: its box lies far off the screen.
    float getX() const override { return dead ? -1024.0f : x; }
    float getY() const override { return dead ? -1024.0f : y; }
    float getWidth() const override { return dead ? 0.0f : 64.0f; }
    float getHeight() const override { return dead ? 0.0f : 69.0f; }
    bool isStatic() const override { return false; }
    // "Kill" (reported as "KillNurse" every time), "Alert", "UnAlert", "TeaBreak".
    std::string message(const std::string& word) override;
    Direction::Value getDirection() const override { return direction; }

    bool isDead() const { return dead; }
    bool isAlerted() const { return alerted; }
    bool isOnTeaBreak() const { return onTeaBreak; }
    bool isPoisoned() const { return poisoned; }
    bool isWandering() const { return wandering; }
    int getWanderTimer() const { return wanderTimer; }
    bool isWalking() const { return walk[direction].isWalking(); }

  private:
    // Sidesteps when pushed back; a sidestep is held only on an errand (chase or coffee).
    bool sidestep();
    // After a sidestep, holds it or aims at (targetX, targetY).
    void aim(float targetX, float targetY);
    void walkStep(float speed);
    void turnWalk(Direction::Value oldDirection);
    void patrol();

    unsigned exclaimImage = 0;
    unsigned deadImage = 0;
    WalkAnimation walk[Direction::Count];
    float x;
    float y;
    Direction::Value direction;
    PresentPlayer* player;
    bool dead = false;
    bool alerted = false;
    bool onTeaBreak = false;
    int poisonCountdown = 0;
    bool poisoned = false;
    bool wandering;
    int wanderTimer;
    float lastX;
    float lastY;
    int turnDelay = 0;
};
