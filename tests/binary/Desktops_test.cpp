// The real game on desktops beyond one bare screen: two monitors side by side, full screen at
// sizes other than the monitor's.
#include "ChildProcess.h"
#include "DataFolder.h"
#include "GameWindow.h"
#include "Picture.h"
#include "ServerProcess.h"
#include "SmallWindowGame.h"
#include "TempDir.h"
#include "WindowManager.h"
#include "XServer.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glob.h>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// After googletest: Xlib's macros (None, Bool, True...) clash with its names.
#include <X11/Xatom.h>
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

// How the whole X screen looks, on a grid: its mean brightness (0..255) and how much redder
// than blue it is (the sandy future is warm, the ward a cool grey, black neither).
struct Look {
    double brightness = 0, warmth = 0;
    bool future() const { return warmth > 25 && brightness > 60; }
    bool ward() const { return warmth < 10 && brightness > 60; }
};

Look lookOfScreen(const std::string& displayName) {
    Look look;
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return look;
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), 0, 0, width, height, AllPlanes, ZPixmap);
    if (image) {
        int count = 0;
        for (int y = 5; y < height; y += 10)
            for (int x = 5; x < width; x += 10, ++count) {
                unsigned long pixel = XGetPixel(image, x, y);
                double r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
                look.brightness += (r + g + b) / 3;
                look.warmth += r - b;
            }
        look.brightness /= count;
        look.warmth /= count;
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return look;
}

// User and system CPU seconds of a process (all its threads) so far.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    size_t end = line.rfind(')');
    if (end == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(end + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15)
            ticks += std::stod(field);
    return ticks / sysconf(_SC_CLK_TCK);
}

// Polls until the condition holds, for at most that many seconds.
bool within(double seconds, const std::function<bool()>& condition) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return condition();
}

// The window the window manager has made active (xdotool's decimal id), empty for none.
std::string activeWindow(const std::string& display) {
    return commandOutput("DISPLAY=" + display + " xdotool getactivewindow 2>/dev/null");
}

// alt+Tab, as a player presses it, and again if the first did nothing; true once `done` holds.
bool altTabUntil(const std::string& display, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        commandOutput("DISPLAY=" + display + " xdotool key alt+Tab");
        if (within(3, done))
            return true;
    }
    return false;
}

// Whether the game's SDL 1.2 is sdl12-compat (1.2.50 and later) on SDL 2, rather than classic SDL.
bool sdl12Compat() {
    void* library = dlopen("libSDL-1.2.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    struct Version {
        unsigned char major, minor, patch;
    };
    auto linked = reinterpret_cast<const Version* (*)()>(dlsym(library, "SDL_Linked_Version"));
    const bool compat = linked && linked() && linked()->patch >= 50;
    dlclose(library);
    return compat;
}

// A Wayland desktop: sway, headless (software drawing), with one or more 1920 x 1080 outputs side
// by side (HEADLESS-1 at the left), with or without XWayland. A virtual keyboard is held for as
// long as the desktop lives: a seat without a keyboard gives no window the keyboard focus, and
// the keyboard of one short wtype may be gone before a client has taken it up.
class HeadlessSway {
  public:
    explicit HeadlessSway(int outputs = 1, bool xwayland = false) {
        chmod(runtime.path().c_str(), 0700);
        std::string lines = xwayland ? "" : "xwayland disable\n";
        for (int i = 0; i < outputs; ++i)
            lines += "output HEADLESS-" + std::to_string(i + 1) +
                     " resolution 1920x1080 position " + std::to_string(i * 1920) + " 0\n";
        const std::string config = runtime.write("config", lines);
        compositor.start({findOnPath("sway"), "-c", config}, runtime.file("sway.log"),
                         {"XDG_RUNTIME_DIR=" + runtime.path(), "HOME=" + runtime.path(),
                          "WLR_BACKENDS=headless", "WLR_RENDERER=pixman",
                          "WLR_HEADLESS_OUTPUTS=" + std::to_string(outputs),
                          "WLR_LIBINPUT_NO_DEVICES=1"});
        within(20, [&] {
            for (const auto& entry : std::filesystem::directory_iterator(runtime.path())) {
                const std::string name = entry.path().filename().string();
                if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos)
                    socket = name;
                if (name.rfind("sway-ipc.", 0) == 0)
                    ipc = entry.path().string();
            }
            return !socket.empty() && !ipc.empty();
        });
        if (!ready())
            return;
        keyboard.start({findOnPath("wtype"), "-s", "3600000"}, runtime.file("wtype.log"),
                       {"XDG_RUNTIME_DIR=" + runtime.path(), "WAYLAND_DISPLAY=" + socket});
        within(5, [&] {
            return run("swaymsg -t get_seats").find("\"keyboard\"") != std::string::npos;
        });
    }

    // The X display of its XWayland (as sway gives it to the programs it starts), empty for none.
    std::string xDisplay() const {
        const std::string file = runtime.file("xdisplay");
        run("swaymsg 'exec echo $DISPLAY > " + file + "'");
        std::string name;
        within(10, [&] {
            name = readFile(file);
            return !name.empty();
        });
        return name.substr(0, name.find('\n'));
    }

    bool ready() const { return !socket.empty() && !ipc.empty(); }
    std::string log() const { return readFile(runtime.file("sway.log")); }

    // The environment of a client: Wayland only, no X display.
    std::map<std::string, std::string> clientEnvironment() const {
        return {{"XDG_RUNTIME_DIR", runtime.path()},
                {"WAYLAND_DISPLAY", socket},
                {"DISPLAY", ChildProcess::unset()},
                {"SDL_VIDEODRIVER", ChildProcess::unset()}};
    }

    // A shell command run on this desktop (wtype, swaymsg, grim), its output.
    std::string run(const std::string& command) const {
        return commandOutput("XDG_RUNTIME_DIR=" + runtime.path() + " WAYLAND_DISPLAY=" + socket +
                             " SWAYSOCK=" + ipc + " " + command + " 2>&1");
    }

    // What an output shows.
    Picture picture(const std::string& output = "HEADLESS-1") const {
        const std::string file = runtime.file("output.ppm");
        run("grim -t ppm -o " + output + " " + file);
        return Picture::load(file);
    }

  private:
    TempDir runtime;
    ServerProcess compositor, keyboard;
    std::string socket, ipc;
};

// The columns and rows of a picture where anything is drawn (some pixel brighter than near-black
// on a grid every 8 pixels), and its mean brightness.
struct PictureLook {
    int firstColumn = -1, endColumn = -1, firstRow = -1, endRow = -1;
    double brightness = 0;
};

PictureLook lookAt(const Picture& picture) {
    PictureLook look;
    if (picture.empty())
        return look;
    double sum = 0;
    long count = 0;
    for (int y = 4; y < picture.height; y += 8)
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p = picture.at(x, y);
            const int value = p[0] + p[1] + p[2];
            if (x % 8 == 4) {
                sum += value / 3.0;
                ++count;
            }
            if (value <= 60)
                continue;
            if (look.firstColumn < 0 || x < look.firstColumn)
                look.firstColumn = x;
            look.endColumn = std::max(look.endColumn, x + 1);
            if (look.firstRow < 0)
                look.firstRow = y;
            look.endRow = y + 1;
        }
    look.brightness = count ? sum / count : 0;
    return look;
}

// Under LeakSanitizer (scripts/sanitize.sh sets LSAN_OPTIONS), for a start of the game on a
// Wayland desktop: SDL 2.32's Wayland driver loses the display-mode list of each output at exit
// (768 bytes an output, allocated by SDL's own realloc with no frame of the game), and the
// libraries it opens itself for Wayland are closed again before the leak check, so that what
// they keep is reported from "<unknown module>". For these starts only, those libraries stay
// loaded (preloaded) and SDL 2's own blocks are let pass by a rule added to the suite's.
void allowSdl2WaylandLeaks(std::map<std::string, std::string>& environment, const TempDir& dir) {
    const char* lsan = std::getenv("LSAN_OPTIONS");
    if (!lsan)
        return;
    std::string options, rules = "leak:libSDL2-2.0.so.0\n";
    std::istringstream fields(lsan);
    for (std::string field; std::getline(fields, field, ':');) {
        if (field.rfind("suppressions=", 0) == 0)
            rules = readFile(field.substr(13)) + rules;
        else if (!field.empty())
            options += field + ":";
    }
    environment["LSAN_OPTIONS"] = options + "suppressions=" + dir.write("lsan-wayland.supp", rules);
    std::string preload = std::getenv("LD_PRELOAD") ? std::getenv("LD_PRELOAD") : "";
    for (const char* pattern :
         {"/usr/lib/*/libwayland-egl.so.1", "/usr/lib/*/libwayland-cursor.so.0",
          "/usr/lib/*/libxkbcommon.so.0", "/usr/lib/*/libdecor-0.so.0",
          "/usr/lib/*/libdecor/plugins-1/*.so", "/usr/lib/*/libEGL_mesa.so.0"}) {
        glob_t found;
        if (glob(pattern, 0, nullptr, &found) == 0)
            for (size_t i = 0; i < found.gl_pathc; ++i)
                preload += (preload.empty() ? "" : ":") + std::string(found.gl_pathv[i]);
        globfree(&found);
    }
    environment["LD_PRELOAD"] = preload;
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
    // Xvfb has one RandR output; its two monitors here are RandR 1.5 monitors over it, which
    // classic SDL reads through Xinerama. SDL 2 makes its displays from outputs and CRTCs only:
    // it sees one 3840 x 1080 display, centres the full-screen window on it, and has no second
    // display to be told of. Two real outputs are two displays to SDL 2.
    if (sdl12Compat())
        GTEST_SKIP() << "sdl12-compat: SDL 2 sees Xvfb's two monitors as one display";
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

// The window carries its icon as today's desktops read it: _NET_WM_ICON, 32 x 32, with the
// picture in it (not all transparent).
TEST(Desktops, TheWindowCarriesItsIcon) {
    if (findOnPath("Xvfb").empty())
        GTEST_SKIP() << "needs Xvfb";
    SmallWindowGame start(QW_GAME_BINARY);
    ASSERT_TRUE(start.started()) << "no X server of our own";
    ChildProcess& game = start.process();
    GameWindow window(start.display());
    for (int i = 0; i < 600 && !window.find(game.getPid()) && game.running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_NE(window.id(), 0u) << game.output();

    Display* display = XOpenDisplay(start.display().c_str());
    ASSERT_NE(display, nullptr);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window.id(), XInternAtom(display, "_NET_WM_ICON", 0), 0, 4096, 0,
                       XA_CARDINAL, &type, &format, &items, &after, &data);
    std::vector<unsigned long> icon;
    if (data) {
        const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
        icon.assign(values, values + items);
        XFree(data);
    }
    XCloseDisplay(display);
    ASSERT_EQ(icon.size(), 2u + 32 * 32) << "no 32 x 32 _NET_WM_ICON";
    EXPECT_EQ(icon[0], 32u);
    EXPECT_EQ(icon[1], 32u);
    int opaque = 0;
    for (size_t i = 2; i < icon.size(); ++i)
        opaque += ((icon[i] & 0xffffffffu) >> 24) == 0xff; // Xlib gives longs, sign-extended
    EXPECT_GT(opaque, 32 * 32 / 4);
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(20), 0) << game.output();
}

// A desktop with a window manager (openbox) and another window: the game full screen, the
// player presses alt+Tab. The game does not hold the keyboard, so the window manager switches
// to the other window; the game, without the focus, stands still: no step, no song (the story's
// switch to the ward, due 8 s into the song, does not come while the player is away, nor for a
// while after), "paused" on its screen, and next to no CPU. alt+Tab again, and the game goes on
// where it was: the future first, the ward later.
TEST(Desktops, AwayFromTheFullScreenGameItStandsStill) {
    if (findOnPath("Xvfb").empty() || findOnPath("openbox").empty() ||
        findOnPath("xmessage").empty() || findOnPath("xdotool").empty())
        GTEST_SKIP() << "needs Xvfb, openbox, xmessage and xdotool";
    XServer server;
    const std::string display = server.display();
    ASSERT_FALSE(display.empty()) << "no X server of our own";
    const std::string onDisplay = "DISPLAY=" + display + " ";
    TempDir home;
    WindowManager windowManager(display, home.path());
    ASSERT_TRUE(windowManager.ready()) << "openbox did not start: " << windowManager.log();
    ServerProcess otherWindow;
    otherWindow.start({findOnPath("xmessage"), "-geometry", "300x100+40+40", "another window"},
                      home.file("xmessage.log"), {"DISPLAY=" + display});

    DataFolder data(true);
    data.setCues("8.0\nSlide\n120.0\nEnd\n");
    ChildProcess game({QW_GAME_BINARY, "-ns"}, {{"HOME", home.path()},
                                                {"XDG_CONFIG_HOME", ChildProcess::unset()},
                                                {"DISPLAY", display},
                                                {"QUORLINSWAR_SEED", "5"}});
    GameWindow window(display);
    ASSERT_TRUE(
        within(60, [&] { return window.find(game.getPid()) && lookOfScreen(display).future(); }))
        << "the future never showed\n"
        << game.output();
    auto active = [&] { return activeWindow(display); };
    const std::string gameWindow = active();
    const double playingBrightness = lookOfScreen(display).brightness;
    auto altTab = [&](const std::function<bool()>& done) { return altTabUntil(display, done); };
    ASSERT_TRUE(altTab([&] { return active() != gameWindow; })) << "alt+Tab did not leave the game";
    EXPECT_TRUE(game.running()) << game.output();

    // Away for twelve seconds: more than the song needs to reach the ward.
    bool wardShown = false, pausedShown = false;
    const double cpuBefore = cpuSeconds(game.getPid());
    const auto awaySince = std::chrono::steady_clock::now();
    within(12, [&] {
        Look look = lookOfScreen(display);
        wardShown = wardShown || look.ward();
        // The scene dimmed (or gone: classic SDL's full-screen window may leave the screen
        // black once it is not in front); sdl12-compat's stays in view, dimmed.
        pausedShown = pausedShown || look.brightness < playingBrightness / 2;
        return false;
    });
    const double away =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - awaySince).count();
    const double cpuPerSecond = (cpuSeconds(game.getPid()) - cpuBefore) / away;
    RecordProperty("PausedCpuSecondsPerSecond", std::to_string(cpuPerSecond));
    EXPECT_FALSE(wardShown) << "the story went on without the player";
    EXPECT_TRUE(pausedShown) << "no paused screen";
    EXPECT_LE(cpuPerSecond, 0.1) << "a paused game should hardly use the processor";

    ASSERT_TRUE(altTab([&] { return active() == gameWindow; })) << "alt+Tab did not come back";
    EXPECT_TRUE(within(15, [&] { return lookOfScreen(display).future(); }))
        << "the game did not go on in the future";
    EXPECT_TRUE(within(30, [&] { return lookOfScreen(display).ward(); }))
        << "the story did not go on to the ward";
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(20), 0) << game.output();
}

// A game recorded across a pause under a window manager: walking, alt+Tab away with an arrow
// still held (released while away), back after a few seconds, a key to go on, more walking, the
// song's end. Played back without pacing, every step's digest is the recording's: the pause took
// no step, and the keys that went to the other window or ended the pause are in no step either.
TEST(Desktops, AGameRecordedAcrossAPausePlaysBackEqual) {
    if (findOnPath("Xvfb").empty() || findOnPath("openbox").empty() ||
        findOnPath("xmessage").empty() || findOnPath("xdotool").empty())
        GTEST_SKIP() << "needs Xvfb, openbox, xmessage and xdotool";
    XServer server;
    const std::string display = server.display();
    ASSERT_FALSE(display.empty()) << "no X server of our own";
    TempDir home;
    WindowManager windowManager(display, home.path());
    ASSERT_TRUE(windowManager.ready()) << "openbox did not start: " << windowManager.log();
    ServerProcess otherWindow;
    otherWindow.start({findOnPath("xmessage"), "-geometry", "300x100+40+40", "another window"},
                      home.file("xmessage.log"), {"DISPLAY=" + display});

    DataFolder data(true);
    data.setCues("6.0\nSlide\n7.0\nTeaBreak\n10.0\nDrums\n11.5\nEnd\n");
    const std::string replay = home.file("game.qwr");
    const std::map<std::string, std::string> environment = {
        {"HOME", home.path()}, {"XDG_CONFIG_HOME", ChildProcess::unset()}, {"DISPLAY", display}};
    ChildProcess game({QW_GAME_BINARY, "-win", "-w", "640", "-h", "400", "-ns", "-rec", replay},
                      environment);
    GameWindow window(display);
    ASSERT_TRUE(within(60, [&] {
        return window.find(game.getPid()) && window.coloursShown() > 8 &&
               !window.showsLoadingScreen();
    })) << game.output();
    const auto shownAt = std::chrono::steady_clock::now();
    const std::string gameWindow = std::to_string(window.id());
    auto keys = [&](const std::string& words) {
        commandOutput("DISPLAY=" + display + " timeout 30 xdotool " + words + " 2>/dev/null");
    };
    keys("windowactivate --sync " + gameWindow +
         " keydown Right sleep 1 keyup Right keydown Down sleep 0.3");
    ASSERT_TRUE(altTabUntil(display, [&] { return activeWindow(display) != gameWindow + "\n"; }))
        << "alt+Tab did not leave the game";
    keys("sleep 0.3 keyup Down sleep 4");
    ASSERT_TRUE(altTabUntil(display, [&] { return activeWindow(display) == gameWindow + "\n"; }))
        << "alt+Tab did not come back";
    keys("sleep 0.3 key space sleep 0.5 keydown Left sleep 1 keyup Left keydown Up sleep 0.5 "
         "keyup Up key z");
    ASSERT_EQ(game.wait(60), 0) << game.output();
    // The song (11.5 s) stood still while the player was away (over 4 s).
    EXPECT_GT(std::chrono::duration<double>(std::chrono::steady_clock::now() - shownAt).count(),
              14.5)
        << "no pause";
    const std::string recorded = readFile(replay);
    ASSERT_FALSE(recorded.empty()) << game.output();
    EXPECT_NE(recorded.find(" End\n"), std::string::npos) << "the song's end was recorded";

    ChildProcess fast(
        {QW_GAME_BINARY, "-win", "-w", "640", "-h", "400", "-ns", "-play", replay, "-fast"},
        environment);
    ASSERT_EQ(fast.wait(60), 0) << fast.output();
    EXPECT_NE(fast.output().find(" digests equal to the recording.\n"), std::string::npos)
        << fast.output();
}

// A Wayland desktop: weston, headless, with XWayland (started by weston when the first X client
// connects). The game in a window there starts at its size, plays and ends at the window's
// close control, without a GLEW complaint. (Full screen under this weston 10 headless crashes its
// Xwayland 22.1 as soon as SDL 1.2 grabs the pointer, with or without the game's own changes: not
// tried here.)
TEST(Desktops, AWindowOnXWaylandUnderWeston) {
    if (findOnPath("weston").empty() || findOnPath("Xwayland").empty())
        GTEST_SKIP() << "needs weston and Xwayland";
    TempDir runtime;
    ASSERT_EQ(chmod(runtime.path().c_str(), 0700), 0);
    ServerProcess weston;
    const std::string log = runtime.file("weston.log");
    weston.start({findOnPath("weston"), "--backend=headless-backend.so", "--xwayland",
                  "--socket=wayland-quorlin", "--width=1920", "--height=1080", "--use-pixman"},
                 log, {"XDG_RUNTIME_DIR=" + runtime.path()});
    std::string display;
    ASSERT_TRUE(within(20, [&] {
        std::string text = readFile(log);
        size_t at = text.find("xserver listening on display ");
        if (at == std::string::npos)
            return false;
        display = text.substr(at + 29, text.find('\n', at) - at - 29);
        return true;
    })) << readFile(log);

    TempDir home;
    ChildProcess game({QW_GAME_BINARY, "-win", "-w", "1280", "-h", "720", "-ns"},
                      {{"HOME", home.path()},
                       {"XDG_CONFIG_HOME", ChildProcess::unset()},
                       {"XDG_RUNTIME_DIR", runtime.path()},
                       {"WAYLAND_DISPLAY", "wayland-quorlin"},
                       {"DISPLAY", display},
                       {"SDL_VIDEODRIVER", ChildProcess::unset()}});
    // Rootless XWayland keeps no picture in its root window, where GameWindow reads it: the
    // window is found, the game gets past its loading into play, and then closes.
    GameWindow window(display);
    ASSERT_TRUE(within(60, [&] { return window.find(game.getPid()); })) << "no window\n"
                                                                        << game.output();
    ASSERT_TRUE(within(60, [&] {
        return game.output().find("vorbisfile: Loaded") != std::string::npos;
    })) << game.output();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(game.running()) << game.output();
    EXPECT_EQ(window.width(), 1280);
    EXPECT_EQ(window.height(), 720);
    window.requestClose();
    EXPECT_EQ(game.wait(20), 0) << game.output();
    EXPECT_EQ(game.output().find("GLEW error"), std::string::npos) << game.output();
}

// A Wayland desktop without X (sway, headless): the game goes to SDL 2's Wayland driver through
// sdl12-compat. Full screen, asked for no size or for 1024 x 768, it covers the output with the
// whole scene in its middle at the output's height (1728 x 1080), and Escape, a key from the
// desktop's keyboard, ends it at once with status 0. In a window, another window taking the focus
// pauses it (next to no CPU); with the focus back, a key goes on.
TEST(Desktops, NativelyOnWaylandWithoutX) {
    if (findOnPath("sway").empty() || findOnPath("wtype").empty() || findOnPath("grim").empty() ||
        findOnPath("swaymsg").empty())
        GTEST_SKIP() << "needs sway, swaymsg, wtype and grim";
    if (!sdl12Compat())
        GTEST_SKIP() << "classic SDL 1.2 has no Wayland driver";
    // A desktop of its own for each start: SDL 2.32's Wayland keyboard crashes (in
    // xkb_keymap_key_get_syms_by_level) once a few of wtype's keyboards have come and gone on one
    // desktop, each with a keymap of its own, which a player's keyboard does not do.
    auto environment = [](const HeadlessSway& desktop, const TempDir& home) {
        std::map<std::string, std::string> words = desktop.clientEnvironment();
        words["HOME"] = home.path();
        words["XDG_CONFIG_HOME"] = ChildProcess::unset();
        words["QUORLINSWAR_SEED"] = "5";
        allowSdl2WaylandLeaks(words, home);
        return words;
    };

    const std::vector<std::string> sizes[] = {{}, {"-w", "1024", "-h", "768"}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.empty() ? "no size asked for" : "1024 x 768 asked for");
        HeadlessSway desktop;
        ASSERT_TRUE(desktop.ready()) << "sway did not start: " << desktop.log();
        TempDir home;
        std::vector<std::string> words = {QW_GAME_BINARY, "-ns"};
        words.insert(words.end(), size.begin(), size.end());
        ChildProcess game(words, environment(desktop, home));
        PictureLook look;
        EXPECT_TRUE(within(60,
                           [&] {
                               look = lookAt(desktop.picture());
                               return (look.brightness > 60 && look.brightness < 200) ||
                                      !game.running();
                           }))
            << "no scene drawn\n"
            << game.output();
        EXPECT_NEAR(look.firstColumn, 96, 1) << "the scene's left edge";
        EXPECT_NEAR(look.endColumn, 1824, 1) << "the scene's right edge";
        EXPECT_EQ(look.firstRow, 4);
        EXPECT_EQ(look.endRow, 1077);
        desktop.run("wtype -k Escape");
        EXPECT_EQ(game.wait(5), 0) << game.output();
        EXPECT_EQ(game.output().find("GLEW error"), std::string::npos) << game.output();
    }

    if (findOnPath("weston-flower").empty())
        GTEST_SKIP() << "needs weston-flower for another window";
    HeadlessSway desktop;
    ASSERT_TRUE(desktop.ready()) << "sway did not start: " << desktop.log();
    TempDir home;
    ChildProcess game({QW_GAME_BINARY, "-ns", "-win", "-w", "1280", "-h", "800"},
                      environment(desktop, home));
    double playing = 0;
    ASSERT_TRUE(within(60, [&] {
        playing = lookAt(desktop.picture()).brightness;
        return playing > 30 || !game.running();
    })) << game.output();
    ASSERT_TRUE(game.running()) << game.output();
    ServerProcess otherWindow;
    std::vector<std::string> otherEnvironment;
    for (const auto& [name, value] : desktop.clientEnvironment())
        if (value != ChildProcess::unset())
            otherEnvironment.push_back(name + "=" + value);
    otherWindow.start({findOnPath("weston-flower")}, home.file("flower.log"), otherEnvironment);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double cpuBefore = cpuSeconds(game.getPid());
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const double cpuPerSecond = (cpuSeconds(game.getPid()) - cpuBefore) / 4;
    RecordProperty("PausedCpuSecondsPerSecond", std::to_string(cpuPerSecond));
    EXPECT_LE(cpuPerSecond, 0.1) << "away from the game it should pause";
    otherWindow.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    desktop.run("swaymsg '[pid=" + std::to_string(game.getPid()) + "] focus'");
    desktop.run("wtype -s 300 -k space");
    EXPECT_TRUE(within(10, [&] {
        const double cpu = cpuSeconds(game.getPid());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return cpuSeconds(game.getPid()) - cpu > 0.1;
    })) << "the game did not go on";
    desktop.run("wtype -k Escape");
    EXPECT_EQ(game.wait(5), 0) << game.output();
}

// Two monitors side by side under SDL 2 (sdl12-compat): a headless sway with two 1920 x 1080
// outputs, which SDL 2 sees as two displays both natively and on sway's XWayland (one RandR
// output each, where Xvfb has one for its whole screen). Full screen covers one of them, with the
// whole scene in its middle at the monitor's height (1728 x 1080), whatever size was asked for;
// the other monitor stays black, and the settings file's first start takes one monitor's size.
TEST(Desktops, FullScreenOnTwoMonitorsUnderSdl2CoversOne) {
    if (findOnPath("sway").empty() || findOnPath("wtype").empty() || findOnPath("grim").empty() ||
        findOnPath("swaymsg").empty() || findOnPath("Xwayland").empty())
        GTEST_SKIP() << "needs sway, swaymsg, wtype, grim and Xwayland";
    if (!sdl12Compat())
        GTEST_SKIP() << "classic SDL 1.2: its two monitors are those of one split X screen";
    HeadlessSway desktop(2, true);
    ASSERT_TRUE(desktop.ready()) << "sway did not start: " << desktop.log();
    const std::string xDisplay = desktop.xDisplay();
    ASSERT_FALSE(xDisplay.empty()) << "no XWayland: " << desktop.log();

    const struct {
        const char* what;
        bool onX;
        std::vector<std::string> size;
    } cases[] = {
        {"natively, the settings file's first start", false, {}},
        {"on XWayland, the settings file's first start", true, {}},
        {"on XWayland, 1280 x 800 asked for", true, {"-w", "1280", "-h", "800"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir home;
        std::map<std::string, std::string> environment = desktop.clientEnvironment();
        environment["HOME"] = home.path();
        environment["XDG_CONFIG_HOME"] = ChildProcess::unset();
        environment["QUORLINSWAR_SEED"] = "5";
        if (c.onX)
            environment["DISPLAY"] = xDisplay;
        allowSdl2WaylandLeaks(environment, home);
        std::vector<std::string> words = {QW_GAME_BINARY, "-ns"};
        words.insert(words.end(), c.size.begin(), c.size.end());
        ChildProcess game(words, environment);
        PictureLook left, right;
        within(60, [&] {
            left = lookAt(desktop.picture("HEADLESS-1"));
            right = lookAt(desktop.picture("HEADLESS-2"));
            auto drawn = [](const PictureLook& look) {
                return look.brightness > 60 && look.brightness < 200;
            };
            return drawn(left) || drawn(right) || !game.running();
        });
        const bool onLeft = left.brightness > right.brightness;
        const PictureLook& shown = onLeft ? left : right;
        const PictureLook& other = onLeft ? right : left;
        EXPECT_NEAR(shown.firstColumn, 96, 1) << "the scene's left edge\n" << game.output();
        EXPECT_NEAR(shown.endColumn, 1824, 1) << "the scene's right edge";
        EXPECT_EQ(shown.firstRow, 4);
        EXPECT_EQ(shown.endRow, 1077);
        EXPECT_EQ(other.endColumn, -1) << "the other monitor is black";
        if (c.size.empty()) {
            const std::string settings = readFile(home.file(".config/Hollowmere/Hollowmere.conf"));
            EXPECT_NE(settings.find("w 1920\nh 1080\n"), std::string::npos) << settings;
        }
        game.signal(SIGTERM);
        EXPECT_EQ(game.wait(20), 0) << game.output();
        // Its window gone from both outputs before the next start is looked at.
        EXPECT_TRUE(within(10, [&] {
            return lookAt(desktop.picture("HEADLESS-1")).endColumn < 0 &&
                   lookAt(desktop.picture("HEADLESS-2")).endColumn < 0;
        }));
    }
}
