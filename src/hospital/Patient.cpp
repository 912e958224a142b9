#include "hospital/Patient.h"

#include "assets/EmbeddedImages.h"
#include "platform/Random.h"
#include "world/EmbeddedImage.h"
#include "world/UnheardMark.h"
#include "world/Words.h"

#include <algorithm>
#include <cctype>

namespace {

// The hospital tells each patient the visit by its number.
bool isVisitNumber(const std::string& word) {
    return !word.empty() && std::all_of(word.begin(), word.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

} // namespace

Patient::Patient(float x, float y, const FilePath& dialogueFile)
    : Talker(x, y, dialogueFile, "1"),
      // The drug level is drawn before the look: a seeded ward is laid out alike.
      drugLevel(0.1f + 0.9f * Random::getGlobal().nextUnit()) {
    pickLook();
}

void Patient::move(Location* location) {
    (void)location;
    Random& random = Random::getGlobal();
    x += (8.0f * random.nextUnit() - 4.0f) * drugLevel;
    y += (8.0f * random.nextUnit() - 4.0f) * drugLevel;
}

void Patient::loadTextures(Drawer* drawer) {
    loadLook(drawer, {{Images::patient_png, Images::patient_pngSize},
                      {Images::patient2_png, Images::patient2_pngSize},
                      {Images::patient3_png, Images::patient3_pngSize}});
}

std::string Patient::message(const std::string& word) {
    if (word == Word::Drug) {
        drugLevel = std::min(drugLevel + 0.1f, 1.0f);
        return std::string();
    }
    if (word == Word::Interact) {
        unheard = false;
        return reply(word);
    }
    const std::string before = getDialogueKey();
    std::string said = reply(word);
    if (isVisitNumber(word) || getDialogueKey() != before)
        unheard = hasLine();
    return said;
}

void Patient::draw(Drawer* drawer) {
    Talker::draw(drawer);
    if (unheard)
        UnheardMark::draw(drawer, *this);
}
