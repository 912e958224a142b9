// Full screen at a size that is not the desktop's: the whole scene, unscaled, in the middle of
// the screen with black around it, as classic SDL 1.2 shows it and sdl12-compat does once the
// drawer has told it not to scale.
#include "drawing/OpenGLDrawer.h"

#include "TempDir.h"
#include "XServer.h"

#include <SDL/SDL.h>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Screen {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // Binary PPM as ImageMagick's import writes it.
    static Screen load(const std::string& path) {
        Screen screen;
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        int maximum = 0;
        in >> magic >> screen.width >> screen.height >> maximum;
        in.get();
        if (magic != "P6" || maximum != 255 || screen.width <= 0 || screen.height <= 0)
            return Screen();
        screen.rgb.resize(static_cast<size_t>(screen.width) * screen.height * 3);
        in.read(reinterpret_cast<char*>(screen.rgb.data()), static_cast<long>(screen.rgb.size()));
        return in ? screen : Screen();
    }

    std::string colourAt(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        std::ostringstream out;
        out << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
        return out.str();
    }
};

// On an X server of its own (1920 x 1200): the drawer full screen at 1280 x 800 draws the scene
// blue with its top-left quarter red and its bottom-right quarter green; the screen is
// photographed. Returns what is wrong, empty when nothing is.
std::string photographTheScene() {
    XServer server;
    if (server.display().empty())
        return "no X server of our own";
    setenv("DISPLAY", server.display().c_str(), 1);
    OpenGLDrawer::prepareWindowSystem();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return std::string("SDL_Init: ") + SDL_GetError();
    std::string problems;
    {
        OpenGLDrawer drawer(1280, 800);
        if (!drawer.initialise(1280, 800, true, 0)) {
            problems = std::string("no full-screen mode: ") + SDL_GetError();
        } else {
            for (int frame = 0; frame < 3; ++frame) {
                drawer.beginDrawing();
                drawer.fillRect(0, 0, 1280, 800, 0, 0, 255, 255);
                drawer.fillRect(0, 0, 640, 400, 255, 0, 0, 255);
                drawer.fillRect(640, 400, 640, 400, 0, 255, 0, 255);
                drawer.endDrawing();
            }
        }
    }
    TempDir dir;
    const std::string path = dir.file("screen.ppm");
    if (problems.empty())
        commandOutput("timeout 30 import -window root -depth 8 ppm:" + path + " 2>&1");
    SDL_Quit();
    if (!problems.empty())
        return problems;

    Screen screen = Screen::load(path);
    if (screen.width != 1920 || screen.height != 1200)
        return "no photograph of the 1920 x 1200 screen";
    // The scene's corner is at (320, 200); each point lies one pixel inside its area.
    const struct {
        int x, y;
        const char* colour;
        const char* where;
    } points[] = {
        {319, 600, "0,0,0", "the bar on the left"},
        {1600, 600, "0,0,0", "the bar on the right"},
        {960, 199, "0,0,0", "the bar above"},
        {960, 1000, "0,0,0", "the bar below"},
        {321, 201, "255,0,0", "the scene's top-left corner"},
        {958, 598, "255,0,0", "the inner corner of its top-left quarter"},
        {1598, 201, "0,0,255", "its top-right corner"},
        {321, 998, "0,0,255", "its bottom-left corner"},
        {962, 602, "0,255,0", "the inner corner of its bottom-right quarter"},
        {1598, 998, "0,255,0", "its bottom-right corner"},
    };
    for (const auto& point : points) {
        std::string seen = screen.colourAt(point.x, point.y);
        if (seen != point.colour)
            problems += std::string(point.where) + " at (" + std::to_string(point.x) + ", " +
                        std::to_string(point.y) + ") is " + seen + ", not " + point.colour + "\n";
    }
    return problems;
}

void showTheSceneFullScreen() {
    std::string problems = photographTheScene();
    std::cerr << problems << std::endl;
    std::exit(problems.empty() ? 0 : 1);
}

} // namespace

// SDL keeps the first window's video settings for the process, and the scaling choice is read
// when SDL starts: this runs in a process of its own (the death-test machinery re-runs the
// program for just this test).
TEST(FullScreen, AtAnotherSizeThanTheDesktopsTheWholeSceneIsLetterboxed) {
    if (findOnPath("Xvfb").empty() || findOnPath("import").empty())
        GTEST_SKIP() << "needs Xvfb and ImageMagick's import";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(showTheSceneFullScreen(), testing::ExitedWithCode(0), "");
}
