#include "hospital/Socket.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "world/EmbeddedImage.h"
#include "world/Words.h"

void Socket::loadTextures(Drawer* drawer) {
    image = EmbeddedImage::load(drawer, Images::socket_png, Images::socket_pngSize);
}

void Socket::draw(Drawer* drawer) {
    drawer->drawImage(image, 100.0f, 325.0f);
}

std::string Socket::message(const std::string& word) {
    if (word == Word::PlugIn)
        pluggedIn = true;
    else if (word == Word::Poke && !pluggedIn)
        return Event::Electrocute;
    return std::string();
}
