#include "hospital/Computer.h"

#include "assets/EmbeddedImages.h"
#include "world/EmbeddedImage.h"
#include "world/Happenings.h"
#include "world/Objectives.h"
#include "world/Words.h"

Computer::Computer()
    : Fixture(Kind::Computer, {Box(624.0f, 590.0f, 110.0f, 65.0f), 624.0f, 550.0f}) {}

void Computer::loadTextures(Drawer* drawer) {
    image = EmbeddedImage::load(drawer, Images::computer_png, Images::computer_pngSize);
}

std::string Computer::message(const std::string& word) {
    if (word == Word::Interact) {
        if (!loggedIn)
            return "Computer:\n  Enter password to login";
        Objectives::getInstance().objectiveAchieved(Goal::UpdateRecords);
        Happenings::getInstance().sound(SoundEffect::Done);
        Happenings::getInstance().caption(CaptionKey::RecordsUpdated);
        return "Computer:\n  Records updated.";
    }
    if (word == Word::LogIn) {
        loggedIn = true;
        return "Computer:\n  Welcome to the hospital records database.";
    }
    return std::string();
}
