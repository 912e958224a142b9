#include "app/Application.h"

#include "app/ConfigLoader.h"
#include "app/DrawCadence.h"
#include "app/FocusPause.h"
#include "app/FrameStep.h"
#include "app/GamePlay.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/Settings.h"
#include "app/StepSchedule.h"
#include "app/WindowSystemChoice.h"
#include "drawing/GlyphFont.h"
#include "drawing/LogicalScreen.h"
#include "drawing/OpenGLDrawer.h"
#include "platform/FatalError.h"
#include "platform/FilePath.h"
#include "platform/KeyboardGrab.h"
#include "platform/QuitSignal.h"
#include "platform/Random.h"
#include "platform/ScreenResolution.h"
#include "platform/WindowIcon.h"

#include <SDL/SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <thread>
#include <unistd.h>

Application::Application(const std::vector<std::string>& allWords)
    : dispatcher(LogicalScreen::Width, LogicalScreen::Height) {
    // A start with only replay options still takes its settings from the file.
    Settings::ReplayOptions replayOptions;
    std::vector<std::string> words = Settings::takeReplayOptions(allWords, replayOptions);

    // The help text needs no window system, and asking for it changes nothing on disk.
    if (!words.empty() && Settings::wantsHelp(words)) {
        Settings::printHelp();
        throw FatalError("\n", 0);
    }

    // A replay that will not play is refused before a window opens.
    std::unique_ptr<ReplayPlayer> replayPlayer;
    if (!replayOptions.playFile.empty()) {
        std::string error;
        replayPlayer =
            ReplayPlayer::open(replayOptions.playFile, FilePath::getDataFilesDir(), error);
        if (!replayPlayer)
            throw FatalError(error);
        Random::getGlobal().setCounter(replayPlayer->getReplay().seed);
        fast = replayOptions.fast;
    }

    // A recording is refused where it would replace the game's own files.
    if (!replayOptions.recordFile.empty()) {
        std::string refusal =
            ReplayRecorder::refusal(replayOptions.recordFile, FilePath::getDataFilesDir().getPath(),
                                    ConfigLoader::settingsFile());
        if (!refusal.empty())
            throw FatalError(refusal);
    }

    // A server that takes the connection and never answers would hold the start for ever,
    // first in the desktop size the settings file wants, then in the window system.
    if (!ScreenResolution::displayAnswers())
        throw FatalError(std::string("Could not initialise SDL: the display ") +
                         (getenv("DISPLAY") ? getenv("DISPLAY") : "") + " does not answer.");

    ConfigLoader config;

    WindowSystemChoice::apply();
    OpenGLDrawer::prepareWindowSystem();

    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0)
        throw FatalError(std::string("Could not initialise SDL: ") + SDL_GetError());
    // The timer's thread starting shows that threads can start at all (without them the
    // window's software renderer would wait for ever for its own); then it goes. The game sets
    // no SDL timer, and the thread would wake hundreds of times a second for nothing.
    // SDL_GetTicks and SDL_Delay work without it.
    SDL_QuitSubSystem(SDL_INIT_TIMER);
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
        if (data.getPath().empty())
            throw FatalError("Could not find the data folder: the program's own folder cannot "
                             "be named (QUORLINSWAR_DATA names another).");
        if (!data.isDirectory())
            throw FatalError("Could not find the data folder " + data.getPath() +
                             " (QUORLINSWAR_DATA names another).");

        openWindow(settings.fullScreen, settings.antialias);

        game = std::make_unique<GamePlay>(this);
        frameStep = std::make_unique<FrameStep>(*game);
        if (replayPlayer)
            frameStep->playBack(std::move(replayPlayer));
        else if (!replayOptions.recordFile.empty())
            frameStep->record(std::make_unique<ReplayRecorder>(replayOptions.recordFile));

        joysticks.watch(SDL_GetTicks(), dispatcher, game.get());

        sound.setEffects(&game->getEffects());
        sound.start(&game->getMusic(), !noSound, !noMusic, audioApi);

        SDL_ShowCursor(0);
    } catch (...) {
        shutdown();
        throw;
    }
}

void Application::openWindow(bool fullScreen, int antialias) {
    this->fullScreen = fullScreen;
    openGL = new OpenGLDrawer(LogicalScreen::Width, LogicalScreen::Height);
    drawer = openGL;
    // Full screen is the monitor's own mode, never another: the scene is scaled to it and
    // letterboxed, whatever size was asked for.
    if (fullScreen) {
        const ScreenResolution::Monitor monitor = ScreenResolution::getMonitor();
        const SDL_VideoInfo* info = SDL_GetVideoInfo();
        if (monitor.width > 0 && monitor.height > 0) {
            width = monitor.width;
            height = monitor.height;
        } else if (info && info->current_w > 0 && info->current_h > 0) {
            width = info->current_w;
            height = info->current_h;
        }
        dispatcher.setWindowSize(width, height);
    }
    unsigned short w = static_cast<unsigned short>(width);
    unsigned short h = static_cast<unsigned short>(height);
    auto withoutAntialiasing = [antialias] {
        std::cout << "Could not set video mode with " << antialias
                  << "x antialiasing, trying without." << std::endl;
    };
    const std::string icon = FilePath::getDataFilesDir().getPath() + "/icon.png";
    auto open = [&](int samples) {
        // The icon before the mode is set, as SDL 1.2 asks; a missing picture leaves the window
        // without one.
        WindowIcon::load(icon);
        if (!openGL->initialise(w, h, fullScreen, samples))
            return false;
        WindowIcon::publish();
        return true;
    };
    if (open(antialias)) {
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
        if (open(0))
            return;
    }
    throw FatalError(std::string("Could not set video mode: ") + SDL_GetError());
}

Application::~Application() {
    shutdown();
}

void Application::shutdown() {
    sound.quit();
    joysticks.close();
    delete drawer;
    drawer = nullptr;
    openGL = nullptr;
    if (frameStep)
        exitStatus = frameStep->end();
    frameStep.reset();
    game.reset();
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

void Application::loadGlyphs() {
    GlyphFont::loadInto(drawer);
}

namespace {

int64_t microsecondsNow() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

bool Application::standStill(bool wasPaused, StepSchedule& schedule) {
    const uint32_t now = SDL_GetTicks();
    focus.resumeIfDue(now);
    if (!focus.paused()) {
        // The steps start again from now, not from the pause (the song's clock does so by
        // itself).
        if (wasPaused) {
            sound.pause(false);
            schedule.start(microsecondsNow());
        }
        return false;
    }
    if (focus.frameDue(now)) {
        // The scene as the last step left it, dimmed, and the words over it.
        drawer->beginDrawing();
        if (game)
            game->draw(drawer);
        drawer->fillRect(0, 0, LogicalScreen::Width, LogicalScreen::Height, 0, 0, 0, 160);
        const char* line = focus.focusBack() ? "a key goes on" : "paused";
        const float size = focus.focusBack() ? 32.0f : 64.0f;
        // The glyph font's characters are square and advance by their size.
        drawer->drawText(line, (LogicalScreen::Width - size * std::strlen(line)) / 2,
                         (LogicalScreen::Height - size) / 2, size, 1, 1, 1, 1);
        drawer->endDrawing();
    }
    // Events are looked at ten times a second; nothing else runs.
    SDL_Delay(100);
    return true;
}

// Each pass takes the steps due by the wall clock (StepSchedule) and draws a frame once the step
// it shows is taken: every step when the machine draws fast enough, else every second (third...)
// one (DrawCadence); a frame so late that the next one's step has passed leaves that step
// undrawn. Otherwise the pass sleeps until the next step is due, an absolute moment, so the time
// a pass takes does not shift the ones after it. Each frame is shown at the same delay after
// its step's moment (about the longest a frame has taken of late), so frames reach the display
// as evenly as the steps come, however much each costs to draw. A fast playback takes one step
// a pass and draws each at once.
void Application::eventLoop() {
    loadGlyphs();
    StepSchedule schedule;
    DrawCadence cadence(StepSchedule::momentOf(1));
    bool firstPass = true;
    // For the benchmarks: QW_FRAME_LOG names a file that gets a line per frame shown, the
    // moment after its endDrawing in microseconds and the count of steps taken.
    // Opened without waiting: a FIFO that no one reads gives no log rather than a game that
    // never starts.
    const char* logPath = getenv("QW_FRAME_LOG");
    int logFd =
        logPath && *logPath
            ? open(logPath, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666)
            : -1;
    FILE* logFile = logFd >= 0 ? fdopen(logFd, "w") : nullptr;
    if (logFd >= 0 && !logFile)
        close(logFd);
    std::unique_ptr<FILE, int (*)(FILE*)> frameLog(logFile,
                                                   [](FILE* f) { return f ? fclose(f) : 0; });
    while (true) {
        SDL_Event event;
        const bool wasPaused = focus.paused();
        while (SDL_PollEvent(&event))
            if (!focus.handle(event, SDL_GetTicks()) && dispatcher.dispatch(event, game.get()))
                quitRequested = true;
        if (QuitSignal::requested() || (game && game->hasQuit()))
            quitRequested = true;
        if (quitRequested) {
            if (frameStep)
                exitStatus = frameStep->end();
            return;
        }

        KeyboardGrab::keepReleased(fullScreen);
        joysticks.watch(SDL_GetTicks(), dispatcher, game.get());
        // A paused game's song waits where it is: silence, and none of it pulled.
        sound.pause(focus.paused());
        if (standStill(wasPaused, schedule))
            continue;
        sound.pass();

        int due = fast || firstPass ? 1 : schedule.due(microsecondsNow());
        for (int i = 0; i < due; ++i)
            if (!frameStep->step())
                break;
        const bool paced = !fast && !firstPass;
        if (paced && !game->hasQuit() && !schedule.frameDue()) {
            std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
                std::chrono::microseconds(schedule.nextDue())));
            continue;
        }
        const int64_t slot = schedule.lastDue();
        const int64_t delay = cadence.presentDelay();
        if (paced)
            openGL->presentAt(std::chrono::steady_clock::time_point(
                std::chrono::microseconds(schedule.showAt(delay))));
        const int64_t begun = microsecondsNow();
        frameStep->draw(drawer);
        const int64_t shown = microsecondsNow();
        if (paced) {
            const auto waited =
                std::chrono::duration_cast<std::chrono::microseconds>(openGL->lastPresentWait());
            cadence.drawn(shown - begun - waited.count(), begun - slot);
            schedule.shown(shown, cadence.stepsPerFrame(), delay);
        }
        if (frameLog)
            fprintf(frameLog.get(), "%lld %d\n", static_cast<long long>(shown), game->getFrame());
        // The first pass is the loading frame, which takes as long as it takes: the steps'
        // schedule starts after it, and from here a quit signal is a quit request.
        if (firstPass) {
            schedule.start(microsecondsNow());
            QuitSignal::setStarting(false);
            firstPass = false;
        }
    }
}
