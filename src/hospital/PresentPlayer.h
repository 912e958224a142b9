#pragma once

#include "world/Item.h"
#include "world/Walker.h"
#include "world/Words.h"

#include <memory>

// The player in the hospital: a drugged patient who walks the ward with the arrow keys, carries
// up to three items (the z, x and c slots) and gets more drugged each time a watcher catches
// them. The drug slows the walk and sways the body, and wears off slowly.
class PresentPlayer : public Walker {
  public:
    PresentPlayer();

    // One frame of walking, sway and wear-off; the location is not consulted.
    void move(Location* location) override;
    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    std::string getName() const override { return Kind::PresentPlayer; }
    // A dead player keeps walking and being drawn, but its box is gone.
    float getWidth() const override { return dead ? 0.0f : Width; }
    float getHeight() const override { return dead ? 0.0f : Height; }
    // "Drug" drugs it by a tenth (up to 1), "Kill" kills it; the reply is always empty.
    std::string message(const std::string& word) override;

    // The player owns the items in its slots: 0 is z, 1 is x, 2 is c. Filling a slot destroys
    // what it held; an item handed to any other number is destroyed at once.
    void setItem(int slot, std::unique_ptr<Item> item);
    // Hands the slot's item over and leaves the slot empty; null for an empty slot or another
    // number.
    std::unique_ptr<Item> takeItem(int slot);
    Item* getItem(int slot) const;
    Item* getItemZ() const { return getItem(0); }
    Item* getItemX() const { return getItem(1); }
    Item* getItemC() const { return getItem(2); }

    float getDrugged() const { return drugged; }
    bool isDead() const { return dead; }

    // Units per frame: 2 sober, down to 0.2 fully drugged.
    float getSpeed() const { return (1.0f - drugged) * 1.8f + 0.2f; }

  private:
    float drugged = 0.25f;
    bool dead = false;
    static constexpr int SlotCount = 3;
    std::unique_ptr<Item> items[SlotCount];
};
