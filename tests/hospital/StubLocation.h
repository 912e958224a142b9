#pragma once

#include "world/Location.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// A place that only listens: it records the events its objects announce and answers them from
// a table of canned replies.
class StubLocation : public Location {
  public:
    std::vector<std::string> announced;
    std::map<std::string, std::string> replies;

    void loadTextures(Drawer*) override {}
    void move() override {}
    void draw(Drawer*) override {}
    void keyDown(const SDL_keysym&) override {}
    void keyUp(const SDL_keysym&) override {}
    void setAmpEnv(float) override {}
    void setActive(bool) override {}
    std::string message(const std::string& event) override {
        announced.push_back(event);
        auto reply = replies.find(event);
        return reply == replies.end() ? std::string() : reply->second;
    }

    int count(const std::string& event) const {
        return static_cast<int>(std::count(announced.begin(), announced.end(), event));
    }
};
