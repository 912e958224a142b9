#pragma once

#include "world/Fixture.h"

// The wall socket by the television. Poking it while nothing is plugged in electrocutes.
class Socket : public Fixture {
  public:
    Socket();

    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override { drawPicture(drawer, image); }
    // PlugIn fills it for good; Poke answers Event::Electrocute while it is empty.
    std::string message(const std::string& word) override;

  private:
    unsigned image = 0;
    bool pluggedIn = false;
};
