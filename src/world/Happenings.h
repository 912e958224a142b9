#pragma once

#include "world/SoundEffect.h"

#include <string>
#include <vector>

// What the world's objects want the player told during one step: the sounds to play and the
// captions to show (each a caption name, looked up in the data folder's caption words, with
// the item the deed was done with, if any). Objects anywhere in either place add to it; the game
// takes both lists after each step. Neither list changes the game's state, so recording and
// replaying a game are unaffected by them. The same sound or caption asked for twice in a step
// is kept once (the doctor's two doses are one needle). Process-wide like Objectives; a new game
// clears it.
class Happenings {
  public:
    struct Caption {
        std::string name;
        std::string item; // stands for "{item}" in the caption's words
        bool operator==(const Caption& other) const {
            return name == other.name && item == other.item;
        }
    };

    static Happenings& getInstance();

    void sound(SoundEffect effect);
    void caption(const std::string& name, const std::string& item = std::string());

    // The sounds and captions added since the last call, appended to the lists given; both
    // are then empty.
    void takeSounds(std::vector<SoundEffect>& into);
    void takeCaptions(std::vector<Caption>& into);
    void clear();

  private:
    std::vector<SoundEffect> sounds;
    std::vector<Caption> captions;
};
