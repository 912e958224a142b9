#include "world/GameCounter.h"

#include "world/CounterNotification.h"

#include <algorithm>
#include <cstdint>

GameCounter& GameCounter::getInstance() {
    static GameCounter instance;
    return instance;
}

void GameCounter::createCounter(const std::string& name) {
    counters.emplace(name, Counter());
}

void GameCounter::incrementCount(const std::string& name, int amount) {
    Counter& counter = counters[name];
    // Wraps around instead of overflowing.
    counter.count =
        static_cast<int>(static_cast<uint32_t>(counter.count) + static_cast<uint32_t>(amount));
    int count = counter.count;
    // Indexed with the lengths read afresh: a notification may register or unregister.
    for (std::size_t i = 0; i < counter.thresholds.size() && i < counter.notifications.size();
         ++i) {
        int threshold = counter.thresholds[i];
        if (threshold == 0)
            continue;
        // -1 divides everything; testing it with % would overflow for the smallest int.
        bool multiple = threshold == -1 || count % threshold == 0;
        if (multiple && counter.notifications[i])
            counter.notifications[i]->countReached(name, count);
    }
}

int GameCounter::getCount(const std::string& name) const {
    auto found = counters.find(name);
    return found == counters.end() ? 0 : found->second.count;
}

void GameCounter::reset() {
    for (auto& entry : counters)
        entry.second.count = 0;
}

void GameCounter::registerNotification(const std::string& name, int threshold,
                                       CounterNotification* target) {
    Counter& counter = counters[name];
    counter.thresholds.push_back(threshold);
    counter.notifications.push_back(target);
}

void GameCounter::unregisterNotification(const std::string& name, int threshold,
                                         CounterNotification* target) {
    auto found = counters.find(name);
    if (found == counters.end())
        return;
    Counter& counter = found->second;
    auto t = std::find(counter.thresholds.begin(), counter.thresholds.end(), threshold);
    if (t != counter.thresholds.end())
        counter.thresholds.erase(t);
    auto n = std::find(counter.notifications.begin(), counter.notifications.end(), target);
    if (n != counter.notifications.end())
        counter.notifications.erase(n);
}

int GameCounter::getScore() const {
    uint32_t score = 0; // wraps like the counts themselves
    for (const auto& entry : counters)
        if (entry.first != "Fighter" && entry.first != "Time")
            score += static_cast<uint32_t>(entry.second.count);
    return static_cast<int>(score);
}
