/*
 * Holds the door's open and barred flags and answers requests to change them. The two are never
 * true together: barring needs a shut door, and both ways of opening refuse a barred one.
 */
#include "hospital/DoctorDoor.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "world/EmbeddedImage.h"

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
    if (word == "Interact") {
        // The empty reply means no event, so the location's own door flag stays as it was.
        if (barred)
            return std::string();
        open = !open;
        return open ? "*DoctorDoorOpen" : "*DoctorDoorClose";
    }
    if (word == "Open") {
        // Unlike "Interact", this refusal is spelled out: the location reads it to take back its
        // assumption that the door opened.
        if (barred)
            return "Barred";
        open = true;
        return std::string();
    }
    if (word == "Bar" && !open) {
        barred = true;
        return "*DoctorDoorBarred";
    }
    return std::string();
}
