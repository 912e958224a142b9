#pragma once

#include "world/Fixture.h"
#include "world/Words.h"

// The nurses' desk across the lower middle of the ward.
class NursesStation : public Fixture {
  public:
    NursesStation() = default;

    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    std::string getName() const override { return Kind::NursesStation; }
    float getX() const override { return 311.0f; }
    float getY() const override { return 576.0f; }
    float getWidth() const override { return 682.0f; }
    float getHeight() const override { return 80.0f; }
    std::string message(const std::string& word) override;

  private:
    unsigned image = 0;
};
