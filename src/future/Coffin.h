#pragma once

#include "world/Fixture.h"

// The coffin of the funeral scene in the future; it only stands in the way.
class Coffin : public Fixture {
  public:
    Coffin();

    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override { drawPicture(drawer, image); }

  private:
    unsigned image = 0;
};
