#pragma once

#include <string>

// The one exception type: a start-up failure the game cannot continue from.
class FatalError {
  public:
    explicit FatalError(const std::string& message) : message(message) {}
    void display() const;
    const std::string& getMessage() const { return message; }

  private:
    std::string message;
};
