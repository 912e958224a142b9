#include "hospital/Computer.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "world/EmbeddedImage.h"
#include "world/Objectives.h"
#include "world/Words.h"

void Computer::loadTextures(Drawer* drawer) {
    image = EmbeddedImage::load(drawer, Images::computer_png, Images::computer_pngSize);
}

void Computer::draw(Drawer* drawer) {
    drawer->drawImage(image, 624.0f, 550.0f);
}

std::string Computer::message(const std::string& word) {
    if (word == Word::Interact) {
        if (!loggedIn)
            return "Computer:\n  Enter password to login";
        Objectives::getInstance().objectiveAchieved(Goal::UpdateRecords);
        return "Computer:\n  Records updated.";
    }
    if (word == Word::LogIn) {
        loggedIn = true;
        return "Computer:\n  Welcome to the hospital records database.";
    }
    return std::string();
}
