#include "future/StartLine.h"

#include "drawing/Drawer.h"
#include "drawing/DrawerCache.h"
#include "world/DialogueFile.h"

#include <iostream>
#include <map>

StartLine::StartLine(const FilePath& dataFolder) {
    FilePath file = dataFolder.getChild("future").getChild("start.txt");
    std::map<std::string, std::string> words;
    if (!DialogueFile::read(file, words))
        std::cout << "StartLine: Could not read " << file.getPath() << "." << std::endl;
    keys = words["Keys"];
    about = words["About"];
}

void StartLine::loadTextures(Drawer* drawer) {
    font = DrawerCache::font(drawer, "Georgia.ttf", 32);
}

void StartLine::draw(Drawer* drawer, float alpha) const {
    if (alpha <= 0.0f || (keys.empty() && about.empty()))
        return;
    // A strip of paper across the ruin's front, so the ink reads over the stones.
    drawer->fillRect(40, 204, 1200, 136, 244, 241, 232, static_cast<unsigned char>(225 * alpha));
    drawer->drawText(keys, font, 60, 236, 1160, 0.66f, 0.114f, 0.114f, 0.141f, alpha);
    drawer->drawText(about, font, 60, 272, 1160, 0.66f, 0.294f, 0.498f, 0.478f, alpha);
}
