#pragma once

#include "world/Fixture.h"
#include "world/Words.h"

// The wall socket by the television. Poking it while nothing is plugged in electrocutes.
class Socket : public Fixture {
  public:
    Socket() = default;

    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    std::string getName() const override { return Kind::Socket; }
    float getX() const override { return 100.0f; }
    float getY() const override { return 325.0f; }
    float getWidth() const override { return 17.0f; }
    float getHeight() const override { return 23.0f; }
    // "PlugIn" fills it for good; "Poke" answers "*Electrocute" while it is empty.
    std::string message(const std::string& word) override;

  private:
    unsigned image = 0;
    bool pluggedIn = false;
};
