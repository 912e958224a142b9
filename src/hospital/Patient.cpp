#include "hospital/Patient.h"

#include "assets/EmbeddedImages.h"
#include "platform/Random.h"
#include "world/EmbeddedImage.h"
#include "world/Words.h"

#include <algorithm>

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
    return reply(word);
}
