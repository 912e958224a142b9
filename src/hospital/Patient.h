#pragma once

#include "platform/FilePath.h"
#include "world/Talker.h"
#include "world/Words.h"

#include <string>

// One of the ward's patients. It trembles with its drug level, and talks from its dialogue file
// (named after the patient): it starts at key "1" and moves on to any key it is sent, such as
// the visit number the hospital sends on each return.
class Patient : public Talker {
  public:
    Patient(float x, float y, const FilePath& dialogueFile);

    // The tremble: a random jitter on each axis, up to 4 units times the drug level.
    void move(Location* location) override;
    void loadTextures(Drawer* drawer) override;
    // The look, and the mark of a line not heard yet this visit.
    void draw(Drawer* drawer) override;
    std::string getName() const override { return Kind::Patient; }
    // "Drug" drugs it further; "Interact" answers with its name and the text of the current key;
    // any other word that is one of its keys becomes the current key. A visit number, or a
    // word that changes the key, gives it something not heard yet (if the key has words);
    // Interact is hearing it.
    std::string message(const std::string& word) override;

    float getDrugLevel() const { return drugLevel; }
    bool hasUnheardLine() const { return unheard; }

  private:
    float drugLevel;
    bool unheard = false;
};
