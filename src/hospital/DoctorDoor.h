#pragma once

#include "hospital/SwingingDoor.h"

// The door of the doctor's office. A closed door can be barred, and a barred door never opens
// again: that is how the doctor gets shut in.
class DoctorDoor : public SwingingDoor {
  public:
    DoctorDoor();

    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    // Interact toggles unless barred; Open opens, or answers Word::Barred; Bar bars a closed
    // door (Event::DoctorDoorBarred).
    std::string message(const std::string& word) override;

  private:
    unsigned closedImage = 0;
    unsigned openImage = 0;
    unsigned barredImage = 0;
    bool barred = false;
};
