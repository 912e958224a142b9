#include "future/Person.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "platform/Random.h"
#include "world/EmbeddedImage.h"

Person::Person(float x, float y, const FilePath& dialogueFile)
    : Figure(x, y), imageIndex(static_cast<int>(Random::getGlobal().nextUnit() * 2.99f)),
      speaker(dialogueFile, "First") {}

void Person::loadTextures(Drawer* drawer) {
    const EmbeddedImage::Picture looks[3] = {{Images::person1_png, Images::person1_pngSize},
                                             {Images::person2_png, Images::person2_pngSize},
                                             {Images::person3_png, Images::person3_pngSize}};
    image = EmbeddedImage::loadOneOf(drawer, looks, 3, imageIndex);
}

void Person::draw(Drawer* drawer) {
    drawer->drawImage(image, x, y - SpriteAbove);
}

std::string Person::message(const std::string& word) {
    return speaker.reply(word);
}
