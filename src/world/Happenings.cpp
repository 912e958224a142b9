#include "world/Happenings.h"

Happenings& Happenings::getInstance() {
    static Happenings instance;
    return instance;
}

void Happenings::takeSounds(std::vector<SoundEffect>& into) {
    into.insert(into.end(), sounds.begin(), sounds.end());
    sounds.clear();
}

void Happenings::takeCaptions(std::vector<std::string>& into) {
    into.insert(into.end(), captions.begin(), captions.end());
    captions.clear();
}

void Happenings::clear() {
    sounds.clear();
    captions.clear();
}
