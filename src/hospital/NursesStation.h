#pragma once

#include "world/Fixture.h"

// The nurses' desk across the lower middle of the ward.
class NursesStation : public Fixture {
  public:
    NursesStation();

    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override { drawPicture(drawer, image); }

  private:
    unsigned image = 0;
};
