#pragma once

#include "world/Fixture.h"
#include "world/Words.h"

// The air grate of the doctor's office. Taped over, and with the door barred, the office
// becomes a trap.
class DoctorGrate : public Fixture {
  public:
    DoctorGrate() = default;

    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    std::string getName() const override { return Kind::DoctorGrate; }
    // The box sits left of the pictures (1168) so that it reaches out of the office wall.
    float getX() const override { return 1146.0f; }
    float getY() const override { return 198.0f; }
    float getWidth() const override { return 21.0f; }
    float getHeight() const override { return 44.0f; }
    // "Seal" tapes it over and answers "*GrateTaped", every time.
    std::string message(const std::string& word) override;

  private:
    unsigned image = 0;
    unsigned tapedImage = 0;
    bool taped = false;
};
