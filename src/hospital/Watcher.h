#pragma once

#include "drawing/WalkAnimation.h"
#include "world/Authority.h"
#include "world/EmbeddedImage.h"
#include "world/Figure.h"
#include "world/WalkStrips.h"

#include <vector>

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

    // Kill kills it (reporting its goal), Alert alerts it, UnAlert calms it; any other word is
    // the watcher's own to answer.
    std::string message(const std::string& word) final;

    bool isDead() const { return dead; }
    bool isAlerted() const { return alerted; }
    // The objects of the place it walks in, so that it aims along the aisles between them
    // rather than straight at its target; null (as built) for straight. Not owned.
    void walkAmong(const std::vector<GameObject*>* objects) { floor = objects; }

  protected:
    // Where the doctor and the pair of nurses walk to when the television calls them.
    static constexpr float TVSpotX = 290.0f;
    static constexpr float TVSpotY = 215.0f;

    Watcher(float x, float y, float height, Direction::Value direction, PresentPlayer* player,
            const char* deathGoal);

    // Alert: chases from now on, aiming afresh.
    virtual void alert();
    // The words only this watcher answers; "" for the rest.
    virtual std::string answer(const std::string& word);

    // Sidesteps when pushed back (holding the turn when holdTurn), then aims.
    void steer(float targetX, float targetY, bool holdTurn = true, const Box* goal = nullptr);
    // Faces along the aisles towards (targetX, targetY), or towards the nearest place whose
    // corner lies in goal (where the errand is done) when given, dropping a held sidestep;
    // where they give no way, counts a held sidestep down, else faces the target.
    void aim(float targetX, float targetY, const Box* goal = nullptr);
    void walkStep(float speed);
    // Hands the running walk over from the old direction's strip to the current one's.
    void turnWalk(WalkAnimation (&strips)[Direction::Count], Direction::Value oldDirection);
    // Remembers where this move ended, so the next one can tell it was pushed back.
    void endMove();
    // The box as it is now, also when dead.
    Box box() const { return Box(x, y, getWidth(), getHeight()); }

    // The alarm mark, then the picture of the dead watcher (returned), then the walk strips.
    unsigned loadLook(Drawer* drawer, const EmbeddedImage::Picture& remains,
                      void (*loadStrips)(Drawer*, WalkStrips::Handles&));
    void drawExclaim(Drawer* drawer) const;
    // The walk of the facing direction, standing on the box as a walking figure's does, then
    // the alarm mark.
    void drawWalking(Drawer* drawer);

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
    const std::vector<GameObject*>* floor = nullptr;
    float height;
    const char* deathGoal;
    unsigned exclaimImage = 0;
};
