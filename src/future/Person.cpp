#include "future/Person.h"

#include "assets/EmbeddedImages.h"

Person::Person(float x, float y, const FilePath& dialogueFile)
    : Talker(x, y, dialogueFile, "First") {
    pickLook();
}

void Person::loadTextures(Drawer* drawer) {
    loadLook(drawer, {{Images::person1_png, Images::person1_pngSize},
                      {Images::person2_png, Images::person2_pngSize},
                      {Images::person3_png, Images::person3_pngSize}});
}
