#pragma once

#include "world/Fixture.h"
#include "world/Words.h"

// The door of the doctor's office. A closed door can be barred, and a barred door never opens
// again: that is how the doctor gets shut in.
class DoctorDoor : public Fixture {
  public:
    DoctorDoor() = default;

    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    std::string getName() const override { return Kind::DoctorDoor; }
    float getX() const override { return open ? 1072.0f : 1146.0f; }
    float getY() const override { return open ? 250.0f : 252.0f; }
    float getWidth() const override { return open ? 194.0f : 120.0f; }
    float getHeight() const override { return open ? 40.0f : 149.0f; }
    // "Interact" toggles unless barred; "Open" opens, or answers "Barred"; "Bar" bars a closed
    // door ("*DoctorDoorBarred").
    std::string message(const std::string& word) override;

  private:
    unsigned closedImage = 0;
    unsigned openImage = 0;
    unsigned barredImage = 0;
    bool open = false;
    bool barred = false;
};
