// The real game on desktops beyond one bare screen: two monitors side by side, full screen at
// sizes other than the monitor's.
#include "ChildProcess.h"
#include "GameWindow.h"
#include "TempDir.h"
#include "XServer.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <thread>
#include <vector>

// After googletest: Xlib's macros (None, Bool, True...) clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The columns of the X screen where anything is drawn (some pixel brighter than near-black on
// rows every 8 pixels down): the first and the one after the last, both -1 for none.
struct LitSpan {
    int first = -1, end = -1;
};

LitSpan litColumns(const std::string& displayName) {
    LitSpan span;
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return span;
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), 0, 0, width, height, AllPlanes, ZPixmap);
    if (image) {
        for (int x = 0; x < width; ++x) {
            bool lit = false;
            for (int y = 4; y < height && !lit; y += 8) {
                unsigned long pixel = XGetPixel(image, x, y);
                lit = ((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff) > 60;
            }
            if (lit && span.first < 0)
                span.first = x;
            if (lit)
                span.end = x + 1;
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return span;
}

// Starts the game full screen with those words and environment on that display, waits for a
// drawn scene (at most a minute) and gives the window's place and size and what is lit.
struct FullScreenStart {
    int x = -1, y = -1, width = 0, height = 0;
    LitSpan lit;
    std::string output;
};

FullScreenStart startFullScreen(const std::string& display, std::vector<std::string> words,
                                std::map<std::string, std::string> environment) {
    FullScreenStart start;
    TempDir home;
    words.insert(words.begin(), QW_GAME_BINARY);
    words.push_back("-ns");
    environment["HOME"] = home.path();
    environment["XDG_CONFIG_HOME"] = ChildProcess::unset();
    environment["DISPLAY"] = display;
    environment["QUORLINSWAR_SEED"] = "5";
    ChildProcess game(words, environment);
    GameWindow window(display);
    bool drawn = false;
    for (int i = 0; i < 600 && !drawn && game.running(); ++i) {
        drawn =
            window.find(game.getPid()) && window.coloursShown() > 8 && !window.showsLoadingScreen();
        if (!drawn)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (drawn) {
        // A frame or two more, so that the whole screen shows the scene.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        start.width = window.width();
        start.height = window.height();
        Display* x = XOpenDisplay(display.c_str());
        Window child = 0;
        if (x && window.find(game.getPid()))
            XTranslateCoordinates(x, window.id(), DefaultRootWindow(x), 0, 0, &start.x, &start.y,
                                  &child);
        if (x)
            XCloseDisplay(x);
        start.lit = litColumns(display);
    }
    game.signal(SIGTERM);
    game.wait(20);
    start.output = game.output();
    return start;
}

} // namespace

// One 3840 x 1080 screen made two 1920 x 1080 monitors, as a laptop with a monitor beside it:
// the X server's Xinerama reports heads at 0,0 and 1920,0. Full screen covers one monitor,
// the first unless SDL_VIDEO_FULLSCREEN_HEAD names another, with the scene whole at the
// monitor's height (1728 x 1080) in its middle, whatever size was asked for; the other monitor
// stays black.
TEST(Desktops, FullScreenOnTwoMonitorsCoversOneWithTheWholeScene) {
    if (findOnPath("Xvfb").empty() || findOnPath("xrandr").empty())
        GTEST_SKIP() << "needs Xvfb and xrandr";
    XServer server("3840x1080x24");
    ASSERT_FALSE(server.display().empty()) << "no X server of our own";
    const std::string onDisplay = "DISPLAY=" + server.display() + " ";
    commandOutput(onDisplay + "xrandr --setmonitor left 1920/508x1080/286+0+0 screen 2>&1");
    commandOutput(onDisplay + "xrandr --setmonitor right 1920/508x1080/286+1920+0 none 2>&1");
    ASSERT_NE(commandOutput(onDisplay + "xrandr --listmonitors").find("Monitors: 2"),
              std::string::npos);

    const struct {
        const char* what;
        std::vector<std::string> words;
        std::map<std::string, std::string> environment;
        int monitorX;
    } cases[] = {
        {"the settings file's first start", {}, {}, 0},
        {"asked for 1280 x 800", {"-w", "1280", "-h", "800"}, {}, 0},
        {"asked for 1024 x 768", {"-w", "1024", "-h", "768"}, {}, 0},
        {"the second monitor named", {}, {{"SDL_VIDEO_FULLSCREEN_HEAD", "1"}}, 1920},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FullScreenStart start = startFullScreen(server.display(), c.words, c.environment);
        ASSERT_GT(start.width, 0) << "no scene drawn\n" << start.output;
        EXPECT_EQ(start.x, c.monitorX);
        EXPECT_EQ(start.y, 0);
        EXPECT_EQ(start.width, 1920);
        EXPECT_EQ(start.height, 1080);
        EXPECT_NEAR(start.lit.first, c.monitorX + 96, 1) << "the scene's left edge";
        EXPECT_NEAR(start.lit.end, c.monitorX + 1824, 1) << "the scene's right edge";
    }
}
