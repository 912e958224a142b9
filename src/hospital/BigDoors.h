#pragma once

#include "world/Fixture.h"
#include "world/Words.h"

// The ward's exit on the left, behind which the pair of nurses waits. Open, it is no longer
// drawn and its box shrinks to a strip along the top, so figures pass below it.
class BigDoors : public Fixture {
  public:
    BigDoors() = default;

    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    std::string getName() const override { return Kind::BigDoors; }
    float getX() const override { return 7.0f; }
    float getY() const override { return 338.0f; }
    float getWidth() const override { return 133.0f; }
    float getHeight() const override { return open ? 16.0f : 198.0f; }
    // "Interact" toggles ("*BigDoorsOpen" / "*BigDoorsClose"); "Open" opens quietly.
    std::string message(const std::string& word) override;

  private:
    unsigned image = 0;
    bool open = false;
};
