#pragma once

#include "world/Direction.h"
#include "world/GameObject.h"

#include <string>

// A carryable thing of the hospital: a picture from the items folder that lies in the ward, is
// carried in one of the player's three slots and drawn small in the inventory strip, or flies
// after a throw. The item answers no messages; what using it does is decided from its name.
class Item : public GameObject {
  public:
    // Inventory cells are 58 x 58 with their top-left corners at (24, 19), (96, 19), (168, 19).
    static constexpr float InventoryCellSize = 58.0f;
    static constexpr float InventoryCellX[3] = {24.0f, 96.0f, 168.0f};
    static constexpr float InventoryCellY = 19.0f;

    Item(const std::string& name, const std::string& imageFile, float x, float y);

    // A frame of flight while thrown; an item at rest does nothing.
    void move(Location* location) override;
    // Takes the picture file from the drawer, which decodes it once for all the items that show
    // it; the box then covers the lower four fifths of the picture.
    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    void setPosition(float x, float y) override;
    std::string getName() const override { return name; }
    float getX() const override { return x; }
    float getY() const override { return y; }
    float getWidth() const override { return width; }
    float getHeight() const override { return height; }
    // Static at rest, moving while it flies.
    bool isStatic() const override { return flight <= 0.0f; }

    // Draws the picture fitted into inventory cell slot (0, 1 or 2; others draw nothing).
    void drawInventory(Drawer* drawer, int slot);
    // Starts a throw: the box is put right beside the thrower's box on the facing side,
    // touching without overlapping, and flies that way with full strength.
    void throwItem(const GameObject& thrower, Direction::Value facing);

    float getFlight() const { return flight; }
    Direction::Value getDirection() const { return direction; }
    float getDrawOffset() const { return drawOffset; }
    unsigned getImage() const { return image; }
    const std::string& getImageFile() const { return imageFile; }

  private:
    std::string name;
    unsigned image = 0;
    float x;
    float y;
    float width = 0.0f;
    float height = 0.0f;
    float drawOffset = 0.0f;
    float flight = 0.0f;
    Direction::Value direction = Direction::North;
    std::string imageFile;
};
