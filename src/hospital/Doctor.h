#pragma once

#include "hospital/Watcher.h"
#include "world/Words.h"

// The hospital's senior watcher. It waits in its office on the right until the television
// calls it out (it walks over, switches it off and goes back) or it spots the player (it
// chases, drugs the player twice and goes back). It can be killed.
class Doctor : public Watcher {
  public:
    Doctor(float x, float y, PresentPlayer* player);

    // One frame of the current errand: the television first, then the chase, then the way back.
    // Events are announced to location.
    void move(Location* location) override;
    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    std::string getName() const override { return Kind::Doctor; }
    // "Kill", "Alert", "UnAlert" and "TVOn" (answered with "Dead" once it is dead).
    std::string message(const std::string& word) override;

    bool isReturning() const { return returning; }
    bool isGoingToTV() const { return goingToTV; }

  private:
    unsigned bloodImage = 0;
    bool returning = false;
    int tvWait = 30;
    bool goingToTV = false;
};
