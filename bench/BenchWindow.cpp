#include "BenchWindow.h"

#include "TallyingDrawer.h"

#include <GL/gl.h>
#include <SDL/SDL.h>
#include <stdexcept>

TallyingDrawer* BenchWindow::drawer() {
    static TallyingDrawer* window = nullptr;
    if (!window) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("no X display for the window: ") + SDL_GetError());
        window = new TallyingDrawer(1280, 800);
        if (!window->initialise(1280, 800, false, 0))
            throw std::runtime_error(std::string("no 1280 x 800 OpenGL window: ") + SDL_GetError());
    }
    return window;
}

std::string BenchWindow::renderer() {
    drawer();
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(name ? name : "?") + ", OpenGL " + (version ? version : "?");
}
