#pragma once

#include "world/Fixture.h"
#include "world/Words.h"

// The hospital records computer. Once logged in, every interaction updates the records.
class Computer : public Fixture {
  public:
    Computer() = default;

    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    std::string getName() const override { return Kind::Computer; }
    float getX() const override { return 624.0f; }
    float getY() const override { return 590.0f; }
    float getWidth() const override { return 110.0f; }
    float getHeight() const override { return 65.0f; }
    // "LogIn" logs in; "Interact" asks for the password, or reports "UpdateRecords" to the
    // objectives once logged in.
    std::string message(const std::string& word) override;

  private:
    unsigned image = 0;
    bool loggedIn = false;
};
