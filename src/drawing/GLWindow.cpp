#include "drawing/GLWindow.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <SDL/SDL.h>

#include <cstdlib>
#include <iostream>

namespace {

void setAttribute(SDL_GLattr attribute, int value, const char* failure) {
    if (SDL_GL_SetAttribute(attribute, value) < 0)
        std::cout << failure << std::endl;
}

} // namespace

void GLWindow::prepareWindowSystem() {
    // sdl12-compat (SDL 1.2 on SDL 2) draws a full-screen mode that is not the desktop's size
    // into a framebuffer of its own that it scales onto the desktop, and there the drawing comes
    // out enlarged with its top cut off. Without the scaling the mode is set as classic SDL sets
    // it, the scene letterboxed in the middle of the screen. A choice in the environment stands.
    setenv("SDL12COMPAT_OPENGL_SCALING", "0", 0);
}

void GLWindow::forgetRefusedMode() {
    // sdl12-compat (which calls itself SDL 1.2.50 and later) goes on asking for the refused
    // multisampling whatever the attributes say, until its video is started again. Classic SDL
    // needs no restart and cannot take one after a refused OpenGL mode.
    const SDL_version* linked = SDL_Linked_Version();
    if (!linked || linked->patch < 50)
        return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
}

bool GLWindow::is16Bit() {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    return info && info->vfmt && info->vfmt->BitsPerPixel == 16;
}

int GLWindow::getSamples() const {
    if (!haveContext)
        return 0;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    return samples;
}

bool GLWindow::open(unsigned short windowWidth, unsigned short windowHeight, bool fullscreen,
                    int antialias) {
    width = windowWidth;
    height = windowHeight;

    if (is16Bit()) {
        std::cout << "OpenGLDrawer: Display is 16bit." << std::endl;
        setAttribute(SDL_GL_RED_SIZE, 5, "OpenGLDrawer: Could not set red pixel size to 5...");
        setAttribute(SDL_GL_GREEN_SIZE, 5, "OpenGLDrawer: Could not set green pixel size to 5...");
        setAttribute(SDL_GL_BLUE_SIZE, 5, "OpenGLDrawer: Could not set blue pixel size to 5...");
    } else {
        std::cout << "OpenGLDrawer: Display is 32bit." << std::endl;
        setAttribute(SDL_GL_RED_SIZE, 8, "OpenGLDrawer: Could not set red pixel size to 8...");
        setAttribute(SDL_GL_GREEN_SIZE, 8, "OpenGLDrawer: Could not set green pixel size to 8...");
        setAttribute(SDL_GL_BLUE_SIZE, 8, "OpenGLDrawer: Could not set blue pixel size to 8...");
        setAttribute(SDL_GL_ALPHA_SIZE, 8, "OpenGLDrawer: Could not set alpha pixel size to 8...");
    }
    // Nothing is depth tested: no depth buffer to keep and clear.
    setAttribute(SDL_GL_DEPTH_SIZE, 0, "OpenGLDrawer: Could not set depth size to 0...");
    setAttribute(SDL_GL_DOUBLEBUFFER, 1, "OpenGLDrawer: Could not set double buffering...");
    setAttribute(SDL_GL_SWAP_CONTROL, 1, "OpenGLDrawer: Could not set vertical sync...");
    if (antialias > 0) {
        setAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1,
                     "OpenGLDrawer: Could not set multi sample buffers...");
        setAttribute(SDL_GL_MULTISAMPLESAMPLES, antialias,
                     "OpenGLDrawer: Could not set multi sample samples...");
    } else {
        // SDL keeps attributes between calls: a retry without antialiasing after a failed
        // attempt with it must not ask for multisampling again.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    }

    Uint32 flags = SDL_OPENGL;
    if (fullscreen)
        flags |= SDL_FULLSCREEN;
    else
        setenv("SDL_VIDEO_CENTERED", "1", 1);
    bool modeSet = SDL_SetVideoMode(width, height, 0, flags) != nullptr;
    haveContext = modeSet;

    GLenum glewError = glewInit();
    // On a Wayland window the context is EGL's: GLEW loads the GL entry points and then finds no
    // GLX display for its GLX ones, which the game does not use.
    if (glewError == GLEW_ERROR_NO_GLX_DISPLAY && modeSet && glGetString(GL_VERSION))
        glewError = GLEW_OK;
    if (glewError != GLEW_OK)
        std::cout << "GLEW error: " << glewGetErrorString(glewError) << std::endl;
    else
        std::cout << "Using GLEW version: " << glewGetString(GLEW_VERSION) << std::endl;
    return modeSet;
}

void GLWindow::adopt(unsigned short windowWidth, unsigned short windowHeight) {
    width = windowWidth;
    height = windowHeight;
}

void GLWindow::clear() {
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLWindow::letterbox(short logicalWidth, short logicalHeight) {
    const float logicalAspect = static_cast<float>(logicalHeight) / logicalWidth;
    const float windowAspect = static_cast<float>(height) / width;
    if (logicalAspect == windowAspect) {
        // The viewport of an earlier, letterboxed window must not survive.
        viewport = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
        glViewport(0, 0, width, height);
        return;
    }
    if (logicalAspect > windowAspect) {
        viewport.width = static_cast<float>(logicalWidth) / logicalHeight * height;
        viewport.height = height;
        viewport.y = 0.0f;
        viewport.x = (width - viewport.width) * 0.5f;
    } else {
        viewport.width = width;
        viewport.x = 0.0f;
        viewport.height = width * logicalAspect;
        viewport.y = (height - viewport.height) * 0.5f;
    }
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
               static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
}

void GLWindow::setupProjectionAndState(short logicalWidth, short logicalHeight) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, logicalWidth, logicalHeight, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
}

void GLWindow::beginFrame() {
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
}

void GLWindow::swap() {
    SDL_GL_SwapBuffers();
}

unsigned char* GLWindow::readPixels() {
    SDL_GL_SwapBuffers();
    const size_t bytes = static_cast<size_t>(width) * height * 3;
    unsigned char* pixels = new unsigned char[bytes]();
    // Rows of three-byte pixels are not padded to four bytes in the caller's array.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    return pixels;
}

void GLWindow::setViewport(short x, short y, short w, short h, short logicalWidth,
                           short logicalHeight) {
    const float sx = viewport.width / logicalWidth;
    const float sy = viewport.height / logicalHeight;
    const int pixelWidth = static_cast<int>(w * sx);
    const int pixelHeight = static_cast<int>(h * sy);
    const int left = static_cast<int>(viewport.x) + static_cast<int>(x * sx);
    const int topOffset = static_cast<int>(y * sy);
    const float lower = height - viewport.y - (topOffset + pixelHeight);
    glViewport(left, static_cast<GLint>(lower), pixelWidth, pixelHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, w, h, 0);
    glMatrixMode(GL_MODELVIEW);
}

void GLWindow::resetViewport(short logicalWidth, short logicalHeight) {
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
               static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, logicalWidth, logicalHeight, 0);
    glMatrixMode(GL_MODELVIEW);
}
