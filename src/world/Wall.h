#pragma once

#include "world/Fixture.h"
#include "world/Words.h"

// An invisible obstacle: a bare collision rectangle, used by both places.
class Wall : public Fixture {
  public:
    Wall(float x, float y, float width, float height);

    void loadTextures(Drawer* drawer) override { (void)drawer; }
    void draw(Drawer* drawer) override { (void)drawer; }
    std::string getName() const override { return Kind::Wall; }
    float getX() const override { return x; }
    float getY() const override { return y; }
    float getWidth() const override { return width; }
    float getHeight() const override { return height; }
    std::string message(const std::string& word) override;

  private:
    float x;
    float y;
    float width;
    float height;
};
