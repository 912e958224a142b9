#pragma once

#include "world/Fixture.h"

// The air grate of the doctor's office. Taped over, and with the door barred, the office
// becomes a trap.
class DoctorGrate : public Fixture {
  public:
    DoctorGrate();

    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override { drawPicture(drawer, taped ? tapedImage : image); }
    // Seal tapes it over and answers Event::GrateTaped, every time.
    std::string message(const std::string& word) override;

  private:
    unsigned image = 0;
    unsigned tapedImage = 0;
    bool taped = false;
};
