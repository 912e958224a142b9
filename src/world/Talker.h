#pragma once

#include "platform/FilePath.h"
#include "world/EmbeddedImage.h"
#include "world/Figure.h"
#include "world/Speaker.h"

#include <string>

// A figure that talks from its dialogue file and wears one of three looks, picked at random:
// a patient of the ward or a person of the future.
class Talker : public Figure {
  public:
    static constexpr int LookCount = 3;

    // Reads the file's key and text pairs; a file that cannot be read leaves no dialogue.
    void loadDialogue(const FilePath& file) { speaker.loadDialogue(file); }
    // The look, its feet in the box.
    void draw(Drawer* drawer) override;

    int getImageIndex() const { return imageIndex; }
    // The drawer's handle for this figure's look; 0 before loadTextures.
    unsigned getImage() const { return image; }
    const std::string& getSpeakerName() const { return speaker.getName(); }
    const std::string& getDialogueKey() const { return speaker.getKey(); }

  protected:
    Talker(float x, float y, const FilePath& dialogueFile, const std::string& firstKey)
        : Figure(x, y), speaker(dialogueFile, firstKey) {}

    // Draws which look it wears. Called by the constructors, where the random draws of each
    // kind of figure come in their own order.
    void pickLook();
    // Loads all three looks, in order, and keeps the handle of the one it wears.
    void loadLook(Drawer* drawer, const EmbeddedImage::Picture (&looks)[LookCount]);
    // Interact and the dialogue keys.
    std::string reply(const std::string& word) { return speaker.reply(word); }
    bool hasLine() const { return speaker.hasLine(); }

  private:
    int imageIndex = 0;
    unsigned image = 0;
    Speaker speaker;
};
