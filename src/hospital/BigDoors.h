#pragma once

#include "hospital/SwingingDoor.h"

// The ward's exit on the left, behind which the pair of nurses waits. Open, it is no longer
// drawn and its box shrinks to a strip along the top, so figures pass below it.
class BigDoors : public SwingingDoor {
  public:
    BigDoors();

    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    // Interact toggles (Event::BigDoorsOpen / Event::BigDoorsClose); Open opens quietly.
    std::string message(const std::string& word) override;

  private:
    unsigned image = 0;
};
