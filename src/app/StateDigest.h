#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GamePlay;

// The game's state after a frame, as a replay compares it: a list of entries, each with a label
// and a text value. A replay file keeps one short hash per entry, so a playback can say which
// entry (an object of one of the places, the objectives, the text on screen...) first parts
// from the recording and what it holds now.
class StateDigest {
  public:
    struct Entry {
        std::string label;
        std::string value;
    };

    // Both places' objects (positions, boxes, directions, states), the objectives, the text
    // shown, the active place and its glitch, the random counter and the envelope used.
    static StateDigest of(GamePlay& game);

    const std::vector<Entry>& getEntries() const { return entries; }
    std::vector<uint32_t> hashes() const;
    // 32-bit FNV-1a: the same on every machine, cheap enough to take every 30 frames.
    static uint32_t hash(const std::string& text);

    // How this state differs from recorded hashes, naming the first entry that differs; empty
    // when they are equal.
    std::string differenceFrom(const std::vector<uint32_t>& recorded) const;

    void add(const std::string& label, const std::string& value);

  private:
    std::vector<Entry> entries;
};
