#include "hospital/Socket.h"

#include "assets/EmbeddedImages.h"
#include "world/EmbeddedImage.h"
#include "world/Words.h"

Socket::Socket() : Fixture(Kind::Socket, {Box(100.0f, 325.0f, 17.0f, 23.0f), 100.0f, 325.0f}) {}

void Socket::loadTextures(Drawer* drawer) {
    image = EmbeddedImage::load(drawer, Images::socket_png, Images::socket_pngSize);
}

std::string Socket::message(const std::string& word) {
    if (word == Word::PlugIn)
        pluggedIn = true;
    else if (word == Word::Poke && !pluggedIn)
        return Event::Electrocute;
    return std::string();
}
