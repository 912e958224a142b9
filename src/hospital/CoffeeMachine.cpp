#include "hospital/CoffeeMachine.h"

#include "assets/EmbeddedImages.h"
#include "world/EmbeddedImage.h"
#include "world/Words.h"

CoffeeMachine::CoffeeMachine()
    : Fixture(Kind::CoffeeMachine, {Box(1108.0f, 443.0f, 140.0f, 100.0f), 1108.0f, 420.0f}) {}

void CoffeeMachine::loadTextures(Drawer* drawer) {
    image = EmbeddedImage::load(drawer, Images::coffeemachine_png, Images::coffeemachine_pngSize);
}

void CoffeeMachine::draw(Drawer* drawer) {
    if (image == 0)
        loadTextures(drawer);
    drawPicture(drawer, image);
}

std::string CoffeeMachine::message(const std::string& word) {
    if (word == Word::Interact)
        return "Coffee Machine:\n  Coffee: 50p; Tea 50p; Hot Chocolate 80p";
    if (word == Word::Poison)
        poisoned = true;
    else if (word == Word::GetCoffee && poisoned)
        return Word::Poison;
    return std::string();
}
