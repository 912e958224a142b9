#include "hospital/PresentPlayer.h"

#include "platform/Random.h"
#include "world/Happenings.h"
#include "world/WalkStrips.h"
#include "world/Words.h"

#include <algorithm>

namespace {

constexpr float MaxSway = 4.0f; // per axis and step, fully drugged
// Per step: the first dose (0.25) wears off in 75 seconds of 60 steps.
constexpr float WearOff = 0.25f / 4500.0f;
constexpr float DrugDose = 0.1f;

} // namespace

PresentPlayer::PresentPlayer() : Walker(640.0f, 400.0f) {}

void PresentPlayer::move(Location* location) {
    (void)location;
    stepByKeys(getSpeed());

    // The sway goes on standing or walking; x is drawn first.
    Random& random = Random::getGlobal();
    x += (2.0f * MaxSway * random.nextUnit() - MaxSway) * drugged;
    y += (2.0f * MaxSway * random.nextUnit() - MaxSway) * drugged;

    if (drugged > 0.0f)
        drugged = std::max(drugged - WearOff, 0.0f);
}

Item* PresentPlayer::getItem(int slot) const {
    return slot >= 0 && slot < SlotCount ? items[slot].get() : nullptr;
}

void PresentPlayer::setItem(int slot, std::unique_ptr<Item> item) {
    if (slot >= 0 && slot < SlotCount)
        items[slot] = std::move(item);
}

std::unique_ptr<Item> PresentPlayer::takeItem(int slot) {
    if (slot < 0 || slot >= SlotCount)
        return nullptr;
    return std::move(items[slot]);
}

void PresentPlayer::loadTextures(Drawer* drawer) {
    WalkStrips::Handles strips;
    WalkStrips::loadPresentPlayer(drawer, strips);
    setWalkImages(strips);
}

void PresentPlayer::draw(Drawer* drawer) {
    drawWalk(drawer);
}

std::string PresentPlayer::message(const std::string& word) {
    Happenings& happenings = Happenings::getInstance();
    if (word == Word::Drug) {
        drugged = std::min(drugged + DrugDose, 1.0f);
        happenings.sound(SoundEffect::Needle);
        happenings.caption(CaptionKey::Needle);
    } else if (word == Word::Kill) {
        if (!dead) {
            happenings.sound(SoundEffect::Death);
            happenings.caption(CaptionKey::QuorlinDead);
        }
        dead = true;
    }
    return std::string();
}
