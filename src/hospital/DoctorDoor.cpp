#include "hospital/DoctorDoor.h"

#include "assets/EmbeddedImages.h"
#include "world/EmbeddedImage.h"
#include "world/Words.h"

namespace {

constexpr Box ClosedBox(1146.0f, 252.0f, 120.0f, 149.0f);
// The barred door keeps the closed box; its picture, with the plank across, starts further left.
constexpr Fixture::Placement Barred = {ClosedBox, 1098.0f, 252.0f};

} // namespace

// The open door swings up against the wall; its picture stands above its thin box.
DoctorDoor::DoctorDoor()
    : SwingingDoor(Kind::DoctorDoor, {ClosedBox, 1146.0f, 252.0f},
                   {Box(1072.0f, 250.0f, 194.0f, 40.0f), 1072.0f, 218.0f}) {}

void DoctorDoor::loadTextures(Drawer* drawer) {
    closedImage = EmbeddedImage::load(drawer, Images::doctordoor_png, Images::doctordoor_pngSize);
    openImage =
        EmbeddedImage::load(drawer, Images::doctordooropen_png, Images::doctordooropen_pngSize);
    barredImage =
        EmbeddedImage::load(drawer, Images::doctordoorbarred_png, Images::doctordoorbarred_pngSize);
}

void DoctorDoor::draw(Drawer* drawer) {
    drawPicture(drawer, isOpen() ? openImage : barred ? barredImage : closedImage);
}

std::string DoctorDoor::message(const std::string& word) {
    if (word == Word::Interact) {
        if (barred)
            return std::string();
        setOpen(!isOpen());
        return isOpen() ? Event::DoctorDoorOpen : Event::DoctorDoorClose;
    }
    if (word == Word::Open) {
        if (barred)
            return Word::Barred;
        setOpen(true);
        return std::string();
    }
    if (word == Word::Bar && !isOpen()) {
        barred = true;
        setClosed(Barred);
        return Event::DoctorDoorBarred;
    }
    return std::string();
}
