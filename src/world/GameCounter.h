#pragma once

#include <map>
#include <string>
#include <vector>

class CounterNotification;

// Named integer counters with notifications at multiples of registered thresholds, and a score
// over them. Process-wide; the game itself creates no counters.
class GameCounter {
  public:
    struct Counter {
        int count = 0;
        std::vector<int> thresholds;                     // parallel to notifications
        std::vector<CounterNotification*> notifications; // not owned
    };

    static GameCounter& getInstance();

    // Tests use their own instances; the game uses getInstance().
    GameCounter() = default;

    // An existing counter is left as it is.
    void createCounter(const std::string& name);
    // Creates the counter if missing, adds amount, then notifies every registration whose
    // non-zero threshold divides the new count (0 is a multiple of every threshold).
    void incrementCount(const std::string& name, int amount);
    // 0 for a counter that does not exist (none is created).
    int getCount(const std::string& name) const;
    // All counts to 0; registrations stay.
    void reset();
    void registerNotification(const std::string& name, int threshold, CounterNotification* target);
    // Removes the first equal threshold and, separately, the first equal target.
    void unregisterNotification(const std::string& name, int threshold,
                                CounterNotification* target);
    // The sum of all counts except those of "Fighter" and "Time".
    int getScore() const;

  private:
    std::map<std::string, Counter> counters;
};
