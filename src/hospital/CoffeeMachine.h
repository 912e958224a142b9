#pragma once

#include "world/Fixture.h"

// The machine the nurses fetch their tea from; once poisoned it stays poisoned.
class CoffeeMachine : public Fixture {
  public:
    CoffeeMachine();

    void loadTextures(Drawer* drawer) override;
    // Loads the picture itself when loadTextures has not run yet.
    void draw(Drawer* drawer) override;
    // Interact shows the price list, Poison poisons it, GetCoffee answers Poison when poisoned.
    std::string message(const std::string& word) override;

  private:
    unsigned image = 0;
    bool poisoned = false;
};
