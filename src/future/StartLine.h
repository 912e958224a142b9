#pragma once

#include "platform/FilePath.h"

#include <string>

class Drawer;

// The lines under the title while the song is still silent: the keys, and what the game is
// about, in the words of the future's "start.txt" (keys "Keys" and "About"). They come and go
// with the title.
class StartLine {
  public:
    // Reads the file; one that cannot be read is said in one line and shows nothing.
    explicit StartLine(const FilePath& dataFolder);

    void loadTextures(Drawer* drawer);
    // Under the title, at the title's opacity.
    void draw(Drawer* drawer, float alpha) const;

    const std::string& getKeys() const { return keys; }
    const std::string& getAbout() const { return about; }

  private:
    std::string keys;
    std::string about;
    unsigned font = 0;
};
