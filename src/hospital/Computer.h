#pragma once

#include "world/Fixture.h"

// The hospital records computer. Once logged in, every interaction updates the records.
class Computer : public Fixture {
  public:
    Computer();

    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override { drawPicture(drawer, image); }
    // LogIn logs in; Interact asks for the password, or reports Goal::UpdateRecords to the
    // objectives once logged in.
    std::string message(const std::string& word) override;
    bool isLoggedIn() const { return loggedIn; }

  private:
    unsigned image = 0;
    bool loggedIn = false;
};
