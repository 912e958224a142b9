#pragma once

#include "world/Fixture.h"
#include "world/Words.h"

// The ward's television. Plugged in, it draws the doctor and the pair of nurses to it.
class TV : public Fixture {
  public:
    TV() = default;

    void loadTextures(Drawer* drawer) override;
    // The cord, shown only while on, lies behind the set.
    void draw(Drawer* drawer) override;
    std::string getName() const override { return Kind::TV; }
    float getX() const override { return 146.0f; }
    float getY() const override { return 171.0f; }
    float getWidth() const override { return 115.0f; }
    float getHeight() const override { return 146.0f; }
    // "PlugIn" switches it on ("*TVOn"), "SwitchOff" off ("*TVOff"), each every time.
    std::string message(const std::string& word) override;

  private:
    unsigned image = 0;
    unsigned cordImage = 0;
    bool on = false;
};
