#include "hospital/CupboardDoor.h"

#include "assets/EmbeddedImages.h"
#include "world/EmbeddedImage.h"
#include "world/Words.h"

// Closed, then open.
CupboardDoor::CupboardDoor()
    : SwingingDoor(Kind::CupboardDoor, {Box(1144.0f, 570.0f, 122.0f, 124.0f), 1144.0f, 570.0f},
                   {Box(1115.0f, 689.0f, 146.0f, 33.0f), 1115.0f, 689.0f}) {}

void CupboardDoor::loadTextures(Drawer* drawer) {
    closedImage =
        EmbeddedImage::load(drawer, Images::cupboarddoor_png, Images::cupboarddoor_pngSize);
    openImage =
        EmbeddedImage::load(drawer, Images::cupboarddooropen_png, Images::cupboarddooropen_pngSize);
}

std::string CupboardDoor::message(const std::string& word) {
    if (word == Word::Unlock) {
        locked = false;
        setOpen(true);
        return Event::CupboardDoorOpen;
    }
    if (word == Word::Interact) {
        if (locked)
            return "This door is locked.";
        setOpen(!isOpen());
        return isOpen() ? Event::CupboardDoorOpen : Event::CupboardDoorClose;
    }
    return std::string();
}
