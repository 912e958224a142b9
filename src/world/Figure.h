#pragma once

#include "world/GameObject.h"

// Someone who stands or walks among a place's objects: the players, the patients and the
// people of the future. The box is the figure's feet, 64 x 69 with its top-left corner at the
// position; the sprite is drawn SpriteAbove above it, so the head stands out over what is
// behind.
class Figure : public GameObject {
  public:
    static constexpr float Width = 64.0f;
    static constexpr float Height = 69.0f;
    static constexpr float SpriteAbove = 59.0f;

    void setPosition(float newX, float newY) override {
        x = newX;
        y = newY;
    }
    float getX() const override { return x; }
    float getY() const override { return y; }
    float getWidth() const override { return Width; }
    float getHeight() const override { return Height; }
    bool isStatic() const override { return false; }

  protected:
    Figure(float x, float y) : x(x), y(y) {}

    float x;
    float y;
};
