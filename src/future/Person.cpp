#include "future/Person.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "platform/Random.h"
#include "world/EmbeddedImage.h"

unsigned Person::image[3] = {0, 0, 0};

Person::Person(float x, float y, const FilePath& dialogueFile)
    : x(x), y(y), imageIndex(static_cast<int>(Random::getGlobal().nextUnit() * 2.99f)),
      speaker(dialogueFile, "First") {}

void Person::loadTextures(Drawer* drawer) {
    // Six persons share three pictures: the first one to load them makes them for all.
    if (image[0] != 0)
        return;
    image[0] = EmbeddedImage::load(drawer, Images::person1_png, Images::person1_pngSize);
    image[1] = EmbeddedImage::load(drawer, Images::person2_png, Images::person2_pngSize);
    image[2] = EmbeddedImage::load(drawer, Images::person3_png, Images::person3_pngSize);
}

void Person::draw(Drawer* drawer) {
    drawer->drawImage(image[imageIndex], x, y - 59.0f);
}

void Person::setPosition(float newX, float newY) {
    x = newX;
    y = newY;
}

std::string Person::message(const std::string& word) {
    return speaker.reply(word);
}
