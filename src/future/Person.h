#pragma once

#include "platform/FilePath.h"
#include "world/Figure.h"
#include "world/Speaker.h"
#include "world/Words.h"

#include <string>

// Someone of the future: stands where it is put and talks from its dialogue file (named after
// the speaker). It starts at key "First" and moves on to any key it is sent, such as the scene
// words the future sends on each return.
class Person : public Figure {
  public:
    Person(float x, float y, const FilePath& dialogueFile);

    // Reads the file's key and text pairs; a file that cannot be read leaves no dialogue.
    void loadDialogue(const FilePath& file) { speaker.loadDialogue(file); }

    void move(Location* location) override { (void)location; }
    // Takes this person's look from the drawer, which makes each of the three looks once.
    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    std::string getName() const override { return Kind::Person; }
    // "Interact" answers with its name and the text of the current key; any other word that is
    // one of its keys becomes the current key.
    std::string message(const std::string& word) override;

    int getImageIndex() const { return imageIndex; }
    // The drawer's handle for this person's look; 0 before loadTextures.
    unsigned getImage() const { return image; }
    const std::string& getSpeakerName() const { return speaker.getName(); }
    const std::string& getDialogueKey() const { return speaker.getKey(); }

  private:
    int imageIndex;
    unsigned image = 0;
    Speaker speaker;
};
