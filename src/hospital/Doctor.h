#pragma once

#include "hospital/Watcher.h"
#include "world/Words.h"

// The hospital's senior watcher. It waits in its office on the right until the television
// calls it out (it walks over, switches it off and goes back) or it spots the player (it
// chases, drugs the player twice and goes back). It can be killed.
class Doctor : public Watcher {
  public:
    // What a frame's move does, judged in this order: dead, it does nothing; called by the
    // television it waits a moment and walks there; alerted, it chases; sent back, it walks to
    // the office; otherwise it waits where it stands.
    enum class State { Dead, GoingToTV, Chasing, Returning, Waiting };

    Doctor(float x, float y, PresentPlayer* player);

    // One frame of the state's errand; events are announced to location.
    void move(Location* location) override;
    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    std::string getName() const override { return Kind::Doctor; }

    State state() const;
    bool isReturning() const { return returning; }
    bool isGoingToTV() const { return goingToTV; }

  private:
    // Alerted, it starts walking at once.
    void alert() override;
    // TVOn calls it to the television, or is answered Word::Dead once it is dead.
    std::string answer(const std::string& word) override;
    void goToTV(Location* location);
    void chase(const Box& playerBox);
    void returnToOffice(Location* location);

    unsigned bloodImage = 0;
    bool returning = false;
    int tvWait = 30;
    bool goingToTV = false;
};
