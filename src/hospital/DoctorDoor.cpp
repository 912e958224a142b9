#include "hospital/DoctorDoor.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "world/EmbeddedImage.h"
#include "world/Words.h"

void DoctorDoor::loadTextures(Drawer* drawer) {
    closedImage = EmbeddedImage::load(drawer, Images::doctordoor_png, Images::doctordoor_pngSize);
    openImage =
        EmbeddedImage::load(drawer, Images::doctordooropen_png, Images::doctordooropen_pngSize);
    barredImage =
        EmbeddedImage::load(drawer, Images::doctordoorbarred_png, Images::doctordoorbarred_pngSize);
}

void DoctorDoor::draw(Drawer* drawer) {
    if (open)
        drawer->drawImage(openImage, 1072.0f, 218.0f);
    else if (barred)
        drawer->drawImage(barredImage, 1098.0f, 252.0f);
    else
        drawer->drawImage(closedImage, 1146.0f, 252.0f);
}

std::string DoctorDoor::message(const std::string& word) {
    if (word == Word::Interact) {
        if (barred)
            return std::string();
        open = !open;
        return open ? Event::DoctorDoorOpen : Event::DoctorDoorClose;
    }
    if (word == Word::Open) {
        if (barred)
            return Word::Barred;
        open = true;
        return std::string();
    }
    if (word == Word::Bar && !open) {
        barred = true;
        return Event::DoctorDoorBarred;
    }
    return std::string();
}
