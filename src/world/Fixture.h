#pragma once

#include "world/Box.h"
#include "world/GameObject.h"

// A fixed object of a place: doors, machines, furniture, walls. It never moves by itself and
// its location never pushes it, so both operations do nothing. It holds its kind, its box and
// where its picture stands; a door that swings takes another placement.
class Fixture : public GameObject {
  public:
    // The collision box, and the top-left corner of the picture drawn for it (often the box's
    // own corner; furniture stands up out of its box).
    struct Placement {
        Box box;
        float pictureX;
        float pictureY;
    };

    void move(Location* location) override { (void)location; }
    void setPosition(float x, float y) override {
        (void)x;
        (void)y;
    }
    bool isStatic() const override { return true; }
    std::string getName() const override { return kind; }
    float getX() const override { return placement.box.x; }
    float getY() const override { return placement.box.y; }
    float getWidth() const override { return placement.box.width; }
    float getHeight() const override { return placement.box.height; }

  protected:
    Fixture(const char* kind, const Placement& placement) : kind(kind), placement(placement) {}

    void place(const Placement& newPlacement) { placement = newPlacement; }
    // Draws image with its top-left corner at the picture's place.
    void drawPicture(Drawer* drawer, unsigned image) const;

  private:
    const char* kind;
    Placement placement;
};
