#pragma once

#include "world/SoundEffect.h"

#include <string>
#include <vector>

// What the world's objects want the player told during one step: the sounds to play and the
// captions to show (each a caption name, looked up in the data folder's caption words). Objects
// anywhere in either place add to it; the game takes both lists after each step. Neither list
// changes the game's state, so recording and replaying a game are unaffected by them.
// Process-wide like Objectives; a new game clears it.
class Happenings {
  public:
    static Happenings& getInstance();

    void sound(SoundEffect effect) { sounds.push_back(effect); }
    void caption(const std::string& name) { captions.push_back(name); }

    // The sounds and captions added since the last call, appended to the lists given; both
    // are then empty.
    void takeSounds(std::vector<SoundEffect>& into);
    void takeCaptions(std::vector<std::string>& into);
    void clear();

  private:
    std::vector<SoundEffect> sounds;
    std::vector<std::string> captions;
};
