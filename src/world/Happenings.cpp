#include "world/Happenings.h"

#include <algorithm>

Happenings& Happenings::getInstance() {
    static Happenings instance;
    return instance;
}

void Happenings::sound(SoundEffect effect) {
    if (std::find(sounds.begin(), sounds.end(), effect) == sounds.end())
        sounds.push_back(effect);
}

void Happenings::caption(const std::string& name, const std::string& item) {
    const Caption added{name, item};
    if (std::find(captions.begin(), captions.end(), added) == captions.end())
        captions.push_back(added);
}

void Happenings::takeSounds(std::vector<SoundEffect>& into) {
    into.insert(into.end(), sounds.begin(), sounds.end());
    sounds.clear();
}

void Happenings::takeCaptions(std::vector<Caption>& into) {
    into.insert(into.end(), captions.begin(), captions.end());
    captions.clear();
}

void Happenings::clear() {
    sounds.clear();
    captions.clear();
}
