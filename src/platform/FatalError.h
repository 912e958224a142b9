#pragma once

#include <string>

// The one exception type: a start-up failure the game cannot continue from.
class FatalError {
  public:
    // exitStatus is what the program ends with after printing the message: the help text ends
    // the program normally, every real start-up failure with a non-zero status.
    explicit FatalError(const std::string& message, int exitStatus = 1)
        : message(message), exitStatus(exitStatus) {}
    void display() const;
    const std::string& getMessage() const { return message; }
    int getExitStatus() const { return exitStatus; }

  private:
    std::string message;
    int exitStatus;
};
