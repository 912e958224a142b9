#pragma once

#include "world/GameObject.h"

#include "FakeLocation.h"

#include <string>
#include <vector>

// A box that takes a fixed step each frame when it is not static, and notes who moved it.
class FakeObject : public GameObject {
  public:
    FakeObject(const std::string& name, float x, float y, float width, float height,
               bool moves = false, float stepX = 0.0f, float stepY = 0.0f)
        : name(name), x(x), y(y), width(width), height(height), moves(moves), stepX(stepX),
          stepY(stepY) {}

    void move(Location* location) override {
        movedBy = location;
        ++moveCount;
        x += stepX;
        y += stepY;
    }
    void loadTextures(Drawer*) override {}
    void draw(Drawer*) override {}
    void setPosition(float newX, float newY) override {
        x = newX;
        y = newY;
        ++setPositionCount;
    }
    std::string getName() const override { return name; }
    float getX() const override { return x; }
    float getY() const override { return y; }
    float getWidth() const override { return width; }
    float getHeight() const override { return height; }
    bool isStatic() const override { return !moves; }
    std::string message(const std::string&) override { return std::string(); }

    std::string name;
    float x, y, width, height;
    bool moves;
    float stepX, stepY;
    Location* movedBy = nullptr;
    int moveCount = 0;
    int setPositionCount = 0;
};
