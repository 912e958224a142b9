#pragma once

#include "FakeLocation.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// A place that only listens: it records the events its objects announce and answers them from
// a table of canned replies.
class StubLocation : public FakeLocation {
  public:
    std::vector<std::string> announced;
    std::map<std::string, std::string> replies;

    std::string message(const std::string& event) override {
        announced.push_back(event);
        auto reply = replies.find(event);
        return reply == replies.end() ? std::string() : reply->second;
    }

    int count(const std::string& event) const {
        return static_cast<int>(std::count(announced.begin(), announced.end(), event));
    }
};
