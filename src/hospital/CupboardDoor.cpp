#include "hospital/CupboardDoor.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "world/EmbeddedImage.h"
#include "world/Words.h"

void CupboardDoor::loadTextures(Drawer* drawer) {
    closedImage =
        EmbeddedImage::load(drawer, Images::cupboarddoor_png, Images::cupboarddoor_pngSize);
    openImage =
        EmbeddedImage::load(drawer, Images::cupboarddooropen_png, Images::cupboarddooropen_pngSize);
}

void CupboardDoor::draw(Drawer* drawer) {
    if (open)
        drawer->drawImage(openImage, 1115.0f, 689.0f);
    else
        drawer->drawImage(closedImage, 1144.0f, 570.0f);
}

std::string CupboardDoor::message(const std::string& word) {
    if (word == Word::Unlock) {
        locked = false;
        open = true;
        return Event::CupboardDoorOpen;
    }
    if (word == Word::Interact) {
        if (locked)
            return "This door is locked.";
        open = !open;
        return open ? Event::CupboardDoorOpen : Event::CupboardDoorClose;
    }
    return std::string();
}
