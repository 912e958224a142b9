#include "drawing/TTFSingleton.h"

#include <SDL/SDL_ttf.h>

#include <iostream>

TTFSingleton& TTFSingleton::getInstance() {
    static TTFSingleton instance; // initialised once, thread-safe
    return instance;
}

TTFSingleton::TTFSingleton() {
    if (TTF_Init() < 0)
        std::cout << "OpenGLFont: Could not initialise SDL_ttf." << std::flush;
}

TTFSingleton::~TTFSingleton() {
    if (TTF_WasInit())
        TTF_Quit();
}
