#pragma once

#include "world/Fixture.h"
#include "world/Words.h"

// The machine the nurses fetch their tea from; once poisoned it stays poisoned.
class CoffeeMachine : public Fixture {
  public:
    CoffeeMachine() = default;

    void loadTextures(Drawer* drawer) override;
    // Loads the picture itself when loadTextures has not run yet.
    void draw(Drawer* drawer) override;
    std::string getName() const override { return Kind::CoffeeMachine; }
    float getX() const override { return 1108.0f; }
    float getY() const override { return 443.0f; }
    float getWidth() const override { return 140.0f; }
    float getHeight() const override { return 100.0f; }
    // "Interact" shows the price list, "Poison" poisons it, "GetCoffee" answers "Poison" when
    // poisoned.
    std::string message(const std::string& word) override;

  private:
    unsigned image = 0;
    bool poisoned = false;
};
