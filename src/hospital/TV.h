#pragma once

#include "world/Fixture.h"

// The ward's television. Plugged in, it draws the doctor and the pair of nurses to it.
class TV : public Fixture {
  public:
    TV();

    void loadTextures(Drawer* drawer) override;
    // The cord, shown only while on, lies behind the set.
    void draw(Drawer* drawer) override;
    // PlugIn switches it on (Event::TVOn), SwitchOff off (Event::TVOff), each every time.
    std::string message(const std::string& word) override;
    bool isOn() const { return on; }

  private:
    unsigned image = 0;
    unsigned cordImage = 0;
    bool on = false;
};
