#pragma once

#include "platform/FilePath.h"
#include "world/Talker.h"
#include "world/Words.h"

#include <string>

// Someone of the future: stands where it is put and talks from its dialogue file (named after
// the speaker). It starts at key "First" and moves on to any key it is sent, such as the scene
// words the future sends on each return.
class Person : public Talker {
  public:
    Person(float x, float y, const FilePath& dialogueFile);

    void move(Location* location) override { (void)location; }
    // Takes this person's look from the drawer, which makes each of the three looks once.
    void loadTextures(Drawer* drawer) override;
    std::string getName() const override { return Kind::Person; }
    // Interact answers with its name and the text of the current key; any other word that is
    // one of its keys becomes the current key.
    std::string message(const std::string& word) override { return reply(word); }
};
