#include "app/Application.h"

#include "app/ConfigLoader.h"
#include "app/GamePlay.h"
#include "app/GameState.h"
#include "app/Settings.h"
#include "drawing/GlyphFont.h"
#include "drawing/OpenGLDrawer.h"
#include "platform/FatalError.h"
#include "platform/FilePath.h"

#include <SDL/SDL.h>
#include <cstdlib>
#include <cstring>
#include <iostream>

Application::Application(const std::vector<std::string>& words) : dispatcher(1280, 800) {
    ConfigLoader config;

    // The help text needs no window system.
    if (!words.empty() && Settings::wantsHelp(words)) {
        Settings::printHelp();
        throw FatalError("\n", 0);
    }

    // Without a display Debian's SDL falls back to text-mode video drivers; ask for X11 unless
    // the user chose a driver.
    const char* driver = getenv("SDL_VIDEODRIVER");
    if (!driver || !*driver)
        setenv("SDL_VIDEODRIVER", "x11", 1);
    OpenGLDrawer::prepareWindowSystem();

    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0)
        throw FatalError(std::string("Could not initialise SDL: ") + SDL_GetError());
    sdlStarted = true;

    try {
        SDL_WM_SetCaption("Quorlin's War", nullptr);

        Settings settings =
            words.empty() ? Settings::fromFile(config) : Settings::fromOptions(words);
        width = settings.width;
        height = settings.height;
        noSound = settings.noSound;
        noMusic = settings.noMusic;
        audioApi = settings.audioApi;
        dispatcher.setWindowSize(width, height);

        // Say so plainly when the data folder is not there at all, rather than through the
        // first folder inside it that the game misses.
        FilePath data = FilePath::getDataFilesDir();
        if (!data.isDirectory())
            throw FatalError("Could not find the data folder " + data.getPath() +
                             " (QUORLINSWAR_DATA names another).");

        openWindow(settings.fullScreen, settings.antialias);

        state = new GamePlay(this);

        if (SDL_NumJoysticks() > 0) {
            joystick = SDL_JoystickOpen(0);
            SDL_JoystickEventState(SDL_ENABLE);
        }

        audio.setCallback(this);
        audio.setNumChannels(0, 2);
        audio.setSamplerate(44100.0);
        audio.setAPI(audioApi);
        if (!noSound)
            audioRunning = audio.start();

        SDL_ShowCursor(0);
    } catch (...) {
        shutdown();
        throw;
    }
}

void Application::openWindow(bool fullScreen, int antialias) {
    OpenGLDrawer* openGL = new OpenGLDrawer(1280, 800);
    drawer = openGL;
    unsigned short w = static_cast<unsigned short>(width);
    unsigned short h = static_cast<unsigned short>(height);
    auto withoutAntialiasing = [antialias] {
        std::cout << "Could not set video mode with " << antialias
                  << "x antialiasing, trying without." << std::endl;
    };
    if (openGL->initialise(w, h, fullScreen, antialias)) {
        // A library may set the mode and quietly leave the multisampling out (sdl12-compat does
        // when it has no such framebuffer): the window then already is the one without.
        if (antialias > 0 && openGL->getSamples() == 0)
            withoutAntialiasing();
        return;
    }
    if (antialias > 0) {
        withoutAntialiasing();
        OpenGLDrawer::forgetRefusedMode();
        SDL_WM_SetCaption("Quorlin's War", nullptr);
        if (openGL->initialise(w, h, fullScreen, 0))
            return;
    }
    throw FatalError(std::string("Could not set video mode: ") + SDL_GetError());
}

Application::~Application() {
    shutdown();
}

void Application::shutdown() {
    if (audioRunning) {
        audio.stop();
        audioRunning = false;
    }
    if (joystick) {
        SDL_JoystickClose(joystick);
        joystick = nullptr;
    }
    delete drawer;
    drawer = nullptr;
    delete state;
    state = nullptr;
    if (sdlStarted) {
        SDL_Quit();
        sdlStarted = false;
    }
}

void Application::nextState(const std::string& name, const std::string& argument) {
    // The game has one screen; there is no other state to go to.
    (void)name;
    (void)argument;
}

void Application::getAudio(float* in, float* out, int frames) {
    (void)in;
    size_t samples = 2 * static_cast<size_t>(frames);
    std::memset(out, 0, sizeof(float) * samples);
    if (state)
        state->getAudio(out, frames);
    // Without music the song still runs the story, it is just not heard.
    if (noMusic)
        std::memset(out, 0, sizeof(float) * samples);
}

// Without an audio stream the song's blocks are pulled here, in real time, into a buffer nobody
// hears, so its cues still fire and the view still sways.
void Application::pullSilently() {
    static float scratch[2 * 512];
    int due = silentClock.framesDue(SDL_GetTicks());
    while (due > 0) {
        int frames = due < 512 ? due : 512;
        getAudio(nullptr, scratch, frames);
        due -= frames;
    }
}

void Application::keyDown(const SDL_keysym& key) {
    if (state)
        state->keyDown(key);
}

void Application::keyUp(const SDL_keysym& key) {
    if (state)
        state->keyUp(key);
}

void Application::mouseMove(int x, int y) {
    if (state)
        state->mouseMove(dispatcher.toLogicalX(x), dispatcher.toLogicalY(y));
}

void Application::mouseDown(int button, int x, int y) {
    if (state)
        state->mouseDown(button, dispatcher.toLogicalX(x), dispatcher.toLogicalY(y));
}

void Application::mouseUp(int button, int x, int y) {
    if (state)
        state->mouseUp(button, dispatcher.toLogicalX(x), dispatcher.toLogicalY(y));
}

uint32_t Application::frameDelay(uint32_t now, uint32_t lastFrameTicks) {
    uint32_t elapsed = now - lastFrameTicks;
    return elapsed < 30 ? 30 - elapsed : 0;
}

void Application::loadGlyphs() {
    GlyphFont::loadInto(drawer);
}

void Application::eventLoop() {
    loadGlyphs();
    while (true) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (dispatcher.dispatch(event, state))
                quitRequested = true;
        if (quitRequested)
            return;

        uint32_t now = SDL_GetTicks();
        uint32_t delay = frameDelay(now, lastFrameTicks);
        lastFrameTicks = now;
        if (delay > 0)
            SDL_Delay(delay);

        if (!audioRunning)
            pullSilently();

        drawer->beginDrawing();
        if (state)
            state->draw(drawer);
        drawer->endDrawing();
    }
}
