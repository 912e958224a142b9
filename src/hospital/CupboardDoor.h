#pragma once

#include "world/Fixture.h"
#include "world/Words.h"

// The store cupboard's door: locked until unlocked with a key, then it opens and closes.
class CupboardDoor : public Fixture {
  public:
    CupboardDoor() = default;

    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    std::string getName() const override { return Kind::CupboardDoor; }
    float getX() const override { return open ? 1115.0f : 1144.0f; }
    float getY() const override { return open ? 689.0f : 570.0f; }
    float getWidth() const override { return open ? 146.0f : 122.0f; }
    float getHeight() const override { return open ? 33.0f : 124.0f; }
    // "Unlock" unlocks and opens it; "Interact" toggles it once unlocked.
    std::string message(const std::string& word) override;

  private:
    unsigned closedImage = 0;
    unsigned openImage = 0;
    bool open = false;
    bool locked = true;
};
