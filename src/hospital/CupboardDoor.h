#pragma once

#include "hospital/SwingingDoor.h"

// The store cupboard's door: locked until unlocked with a key, then it opens and closes.
class CupboardDoor : public SwingingDoor {
  public:
    CupboardDoor();

    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override { drawPicture(drawer, isOpen() ? openImage : closedImage); }
    // Unlock unlocks and opens it; Interact toggles it once unlocked.
    std::string message(const std::string& word) override;
    bool isLocked() const { return locked; }

  private:
    unsigned closedImage = 0;
    unsigned openImage = 0;
    bool locked = true;
};
