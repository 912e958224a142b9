#pragma once

#include "world/Fixture.h"
#include "world/Words.h"

// The coffin of the funeral scene in the future; it only stands in the way.
class Coffin : public Fixture {
  public:
    Coffin() = default;

    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    std::string getName() const override { return Kind::Coffin; }
    float getX() const override { return 169.0f; }
    float getY() const override { return 482.0f; }
    float getWidth() const override { return 98.0f; }
    float getHeight() const override { return 160.0f; }
    std::string message(const std::string& word) override;

  private:
    unsigned image = 0;
};
