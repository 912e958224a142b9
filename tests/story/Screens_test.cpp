// The game as a player sees it, on the test X server: the real program driven by real key
// presses and photographed, and a whole story drawn by the real drawer. The pictures are kept
// in $QW_TEST_OUTPUT/screens (or /tmp/quorlin-screens) to look at.
#include "ScriptedPlayer.h"
#include "StoryDriver.h"

#include "app/GamePlay.h"
#include "drawing/GlyphFont.h"
#include "drawing/OpenGLDrawer.h"
#include "future/FutureLocation.h"
#include "future/FuturePlayer.h"
#include "future/StaticImages.h"
#include "world/Box.h"
#include "world/Objectives.h"

#include "ChildProcess.h"
#include "DataFolder.h"
#include "Display.h"
#include "FramePixels.h"
#include "TempDir.h"
#include "XServer.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <thread>

namespace {

std::string outputFolder() {
    const char* base = getenv("QW_TEST_OUTPUT");
    std::string folder = base && *base ? std::string(base) + "/screens" : "/tmp/quorlin-screens";
    std::filesystem::create_directories(folder);
    return folder;
}

// An RGB picture, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    bool empty() const { return rgb.empty(); }
    const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * width + x) * 3];
    }

    void save(const std::string& path) const {
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<long>(rgb.size()));
    }

    // Binary PPM as ImageMagick writes it; comments are allowed between the header fields.
    static Picture load(const std::string& path) {
        Picture picture;
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        in >> magic;
        if (magic != "P6")
            return picture;
        int fields[3];
        for (int& field : fields) {
            in >> std::ws;
            while (in.peek() == '#') {
                std::string comment;
                std::getline(in, comment);
                in >> std::ws;
            }
            in >> field;
        }
        in.get();
        if (!in || fields[2] != 255)
            return picture;
        picture.width = fields[0];
        picture.height = fields[1];
        picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
        in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<long>(picture.rgb.size()));
        if (!in)
            picture.rgb.clear();
        return picture;
    }
};

// The share of the pixels of a region that differ clearly (by more than 24 in some channel)
// between two pictures of the same size.
double differingShare(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    long differing = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++total) {
            const unsigned char* p = a.at(x, y);
            const unsigned char* q = b.at(x, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(p[c] - q[c]) > 24) {
                    ++differing;
                    break;
                }
        }
    return total ? static_cast<double>(differing) / total : 0.0;
}

// How much redder than blue a picture is on average: the sandy future is warm, the ward a cool
// grey, and the white loading screen neither; the sway of either place hardly changes it.
double warmth(const Picture& picture) {
    double red = 0, blue = 0;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        red += picture.rgb[i];
        blue += picture.rgb[i + 2];
    }
    return picture.empty() ? 0.0 : (red - blue) / (picture.rgb.size() / 3);
}

double brightness(const Picture& picture) {
    double sum = 0;
    for (unsigned char value : picture.rgb)
        sum += value;
    return picture.empty() ? 0.0 : sum / picture.rgb.size();
}

// The share of the pixels of a region in the pale cream of the text box's paper.
double paperShare(const Picture& picture, int x0, int y0, int x1, int y1) {
    long paper = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++total) {
            const unsigned char* p = picture.at(x, y);
            paper += p[0] > 225 && p[1] > 222 && p[2] > 210 && p[0] >= p[2];
        }
    return total ? static_cast<double>(paper) / total : 0.0;
}

void sleepSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Hands everything to the real drawer but, while quiet, draws nothing: a story can run
// through its thousands of frames at full speed, with every image loaded where it belongs,
// and be drawn only where it is to be looked at.
class QuietDrawer : public Drawer {
  public:
    explicit QuietDrawer(Drawer& real) : real(real) {}
    bool quiet = false;

    bool initialise(unsigned short w, unsigned short h, bool f, int a) override {
        return real.initialise(w, h, f, a);
    }
    void initialiseLight(unsigned short w, unsigned short h) override {
        real.initialiseLight(w, h);
    }
    unsigned loadImage(unsigned char* p, unsigned w, unsigned h) override {
        return real.loadImage(p, w, h);
    }
    void releaseImage(unsigned handle) override { real.releaseImage(handle); }
    int loadPoly(float* points, int n) override { return real.loadPoly(points, n); }
    unsigned loadFont(const std::string& name, float size) override {
        return real.loadFont(name, size);
    }
    void beginDrawing() override {
        if (!quiet)
            real.beginDrawing();
    }
    void endDrawing() override {
        if (!quiet)
            real.endDrawing();
    }
    unsigned char* getScreenPixels() override { return real.getScreenPixels(); }
    void drawImage(unsigned h, float x, float y, float sx, float sy, float r, float g, float b,
                   float a) override {
        if (!quiet)
            real.drawImage(h, x, y, sx, sy, r, g, b, a);
    }
    void drawImageRot(unsigned h, float x, float y, float angle, float px, float py, float sx,
                      float sy, float r, float g, float b, float a) override {
        if (!quiet)
            real.drawImageRot(h, x, y, angle, px, py, sx, sy, r, g, b, a);
    }
    void drawSubImage(unsigned h, float x, float y, float fx, float fy, float fw, float fh, float r,
                      float g, float b, float a) override {
        if (!quiet)
            real.drawSubImage(h, x, y, fx, fy, fw, fh, r, g, b, a);
    }
    void drawPoly(unsigned poly, unsigned image, float x, float y, float sx, float sy, float r,
                  float g, float b, float a) override {
        if (!quiet)
            real.drawPoly(poly, image, x, y, sx, sy, r, g, b, a);
    }
    void drawText(const std::string& text, float x, float y, float size, float r, float g, float b,
                  float a) override {
        if (!quiet)
            real.drawText(text, x, y, size, r, g, b, a);
    }
    void drawText(const std::string& text, unsigned font, float x, float y, float width,
                  float scale, float r, float g, float b, float a) override {
        if (!quiet)
            real.drawText(text, font, x, y, width, scale, r, g, b, a);
    }
    void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b,
                  float a) override {
        if (!quiet)
            real.drawLine(x1, y1, x2, y2, r, g, b, a);
    }
    void fillRect(float x, float y, float w, float h, unsigned char r, unsigned char g,
                  unsigned char b, unsigned char a) override {
        if (!quiet)
            real.fillRect(x, y, w, h, r, g, b, a);
    }
    void fillGradient(float x, float y, float w, float h, unsigned char r1, unsigned char g1,
                      unsigned char b1, unsigned char a1, unsigned char r2, unsigned char g2,
                      unsigned char b2, unsigned char a2) override {
        if (!quiet)
            real.fillGradient(x, y, w, h, r1, g1, b1, a1, r2, g2, b2, a2);
    }
    void translate(float x, float y) override {
        if (!quiet)
            real.translate(x, y);
    }
    void setViewport(short x, short y, short w, short h) override { real.setViewport(x, y, w, h); }
    void resetViewport() override { real.resetViewport(); }
    short getActualWidth() override { return real.getActualWidth(); }
    short getActualHeight() override { return real.getActualHeight(); }
    void loadGlyph(Glyph glyph, unsigned char* pixels, unsigned int size) override {
        real.loadGlyph(glyph, pixels, size);
    }

  private:
    Drawer& real;
};

// The text box: where its paper shows above the line of text.
constexpr int PaperLeft = 150, PaperTop = 612, PaperRight = 1130, PaperBottom = 645;

} // namespace

// The real program in a window of its own on an X server of its own, driven with xdotool's key
// presses (XTEST, as a keyboard would) and photographed with ImageMagick's import.
TEST(Screens, TheRealGameShowsTheFutureTheWardAndALineOfDialogue) {
    if (findOnPath("xdotool").empty() || findOnPath("import").empty())
        GTEST_SKIP() << "needs xdotool and ImageMagick's import";
    if (findOnPath("Xvfb").empty())
        GTEST_SKIP() << "needs Xvfb";
    // Where the test has got to, printed at once: a run killed from outside still shows it.
    const auto started = std::chrono::steady_clock::now();
    auto stage = [&](const std::string& what) {
        std::chrono::duration<double> since = std::chrono::steady_clock::now() - started;
        std::cout << "[" << since.count() << " s] " << what << std::endl;
    };
    // No other test's window can cover the game's or take its keys on a server of its own.
    XServer server;
    const std::string display = server.display();
    ASSERT_FALSE(display.empty()) << "no X server of our own";
    const std::string onDisplay = "DISPLAY=" + display + " ";
    stage("X server " + display + "; starting the game");
    DataFolder data(true);
    data.setCues("8.0\nSlide\n120.0\nEnd\n"); // the ward about seven seconds in, for the rest
    TempDir home;
    // Seed 5 seats a patient just north of where the player starts, and the nurses far off.
    ChildProcess game({QW_GAME_BINARY, "-win", "-w", "1280", "-h", "800", "-ns"},
                      {{"HOME", home.path()},
                       {"XDG_CONFIG_HOME", ChildProcess::unset()},
                       {"DISPLAY", display},
                       {"QUORLINSWAR_SEED", "5"}});
    // Every tool gets a time limit: a stuck X call fails the test with what it saw instead of
    // hanging it.
    std::string window = server.findWindow(game.getPid());
    ASSERT_FALSE(window.empty()) << "no window\n" << game.output();

    const std::string folder = outputFolder();
    auto photograph = [&](const std::string& name) {
        std::string path = folder + "/" + name + ".ppm";
        commandOutput(onDisplay + "timeout 20 import -window " + window + " -depth 8 ppm:" + path +
                      " 2>/dev/null");
        return Picture::load(path);
    };
    auto keys = [&](const std::string& xdotoolWords) {
        commandOutput(onDisplay + "timeout 30 xdotool windowfocus --sync " + window + " " +
                      xdotoolWords + " 2>/dev/null");
    };
    // Photographs until the picture passes the test, for at most that long (by the clock: a
    // photograph of a slow game can take long itself).
    auto awaitPicture = [&](const std::string& name, const std::function<bool(const Picture&)>& ok,
                            double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            Picture picture = photograph(name);
            if (!picture.empty() && picture.width == 1280 && picture.height == 800 && ok(picture))
                return picture;
            sleepSeconds(0.25);
        }
        return Picture();
    };

    // Loaded (however long the textures take), the white veil gone, the title up; then the
    // ward at "Slide".
    stage("window " + window + "; waiting for the future");
    Picture future = awaitPicture(
        "future", [](const Picture& p) { return warmth(p) > 25 && brightness(p) < 235; }, 40);
    ASSERT_FALSE(future.empty()) << "the future never showed\n" << game.output();
    stage("waiting for the ward");
    Picture ward = awaitPicture(
        "ward", [](const Picture& p) { return warmth(p) < 10 && brightness(p) < 240; }, 40);
    ASSERT_FALSE(ward.empty()) << "the ward never showed\n" << game.output();
    sleepSeconds(0.5);
    ward = photograph("ward");
    ASSERT_FALSE(ward.empty());
    EXPECT_GT(differingShare(future, ward, 0, 0, 1280, 800), 0.5)
        << "the ward should look nothing like the future";
    EXPECT_LT(paperShare(ward, PaperLeft, PaperTop, PaperRight, PaperBottom), 0.5);

    // Space at once, facing that patient; should anything have come between, walk until
    // something stops the player and press space there, a few ways in turn: a patient, the
    // coffee machine or the cupboard answers with a line. (Nurses say nothing.)
    // The player starts in the middle facing north and walks about 50 units a second.
    const char* walks[] = {"",
                           "keydown Right sleep 9 keyup Right", // the coffee machine
                           "keydown Right sleep 3 keyup Right", // a nurse was in the way
                           "keydown Up sleep 5 keyup Up",       // a patient by the wall
                           "keydown Right sleep 9 keyup Right", // along the wall, to the next
                           // (Not to the left: the big doors would let the pair out.)
                           "keydown Down sleep 3 keyup Down keydown Right sleep 9 keyup Right"};
    bool shown = false;
    std::string tried;
    int attempt = 0;
    for (const char* walk : walks) {
        ++attempt;
        keys(walk);
        sleepSeconds(0.3);
        Picture before = photograph("before-space-" + std::to_string(attempt));
        ASSERT_FALSE(before.empty());
        stage("space after walk " + std::to_string(attempt));
        keys("key space");
        // A slow game (a sanitizer build, a loaded machine) may take a while to draw the box.
        auto boxShown = [&](const Picture& p) {
            return differingShare(before, p, PaperLeft, PaperTop, PaperRight, PaperBottom) > 0.5 &&
                   paperShare(p, PaperLeft, PaperTop, PaperRight, PaperBottom) > 0.8;
        };
        Picture after = awaitPicture("after-space-" + std::to_string(attempt), boxShown, 6);
        if (after.empty())
            after = photograph("after-space-" + std::to_string(attempt));
        ASSERT_FALSE(after.empty());
        double changed =
            differingShare(before, after, PaperLeft, PaperTop, PaperRight, PaperBottom);
        double paper = paperShare(after, PaperLeft, PaperTop, PaperRight, PaperBottom);
        tried += std::string("\n  after \"") + walk + "\": " + std::to_string(changed) +
                 " of the box changed, " + std::to_string(paper) + " paper";
        if (changed > 0.5 && paper > 0.8) {
            after.save(folder + "/dialogue.ppm");
            shown = true;
            break;
        }
        keys("key space"); // put away whatever line there may be
    }
    EXPECT_TRUE(shown) << "no text box came up" << tried;
    stage("ending the game");
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(20), 0) << game.output();
}

namespace {

// The frame just drawn by the real drawer, rows from the top.
Picture grabFrame() {
    Picture picture;
    picture.width = 1280;
    picture.height = 800;
    std::vector<unsigned char> rows(1280 * 800 * 3);
    readFramePixels(0, 0, 1280, 800, rows.data());
    picture.rgb.resize(rows.size());
    for (int y = 0; y < 800; ++y)
        std::copy_n(&rows[static_cast<size_t>(799 - y) * 1280 * 3], 1280 * 3,
                    &picture.rgb[static_cast<size_t>(y) * 1280 * 3]);
    return picture;
}

} // namespace

// A whole good game drawn by the real drawer into a real window, the scripted player at the
// keys: the future of the funeral and, once the ward has gone well, the peaceful one.
TEST(Screens, ThePeacefulFutureDrawnByTheRealDrawer) {
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        OpenGLDrawer drawer(1280, 800);
        testing::internal::CaptureStdout();
        bool opened = drawer.initialise(1280, 800, false, 0);
        std::string said = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(opened) << said;
        GlyphFont::loadInto(&drawer);

        DataFolder data(true);
        QuietDrawer quietly(drawer);
        StoryDriver driver(11, data, &quietly); // the seed of the game with every objective
        quietly.quiet = true;
        ScriptedPlayer player;
        driver.setPlayer(&player);
        int returns = 0, captureAt = -1;
        int scoreAtReturn[2] = {0, 0};
        Picture pictures[2];
        driver.onSwitch([&](const StoryDriver::Switch& change) {
            if (change.toPresent || returns >= 2)
                return;
            scoreAtReturn[returns++] = Objectives::getInstance().getObjectivesScore();
            captureAt = driver.frame() + 30; // settled, past the first frames of the return
        });
        driver.onDrawn([&] {
            if (driver.frame() == captureAt - 2)
                quietly.quiet = false; // the frame before, and the one to keep
            if (driver.frame() != captureAt)
                return;
            pictures[returns - 1] = grabFrame();
            quietly.quiet = true;
        });
        driver.run(20000, [&] { return !pictures[1].empty(); });
        ASSERT_FALSE(pictures[0].empty());
        ASSERT_FALSE(pictures[1].empty());
        const std::string folder = outputFolder();
        pictures[0].save(folder + "/funeral.ppm");
        pictures[1].save(folder + "/peaceful-future.ppm");

        EXPECT_LE(scoreAtReturn[0], 3) << "the first return is the funeral";
        EXPECT_GT(scoreAtReturn[1], 3) << "the second return is peaceful";
        EXPECT_EQ(driver.game().getFuture().getFlowers()->getPlaced().size(), 32u);
        // The same square, with different things in it: the people stand elsewhere, the
        // coffin is gone and the flowers are out.
        EXPECT_GT(differingShare(pictures[0], pictures[1], 0, 0, 1280, 800), 0.02);
        EXPECT_LT(differingShare(pictures[0], pictures[1], 0, 0, 1280, 800), 0.6);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The soldiers march in on the third return wherever the player stands. Standing where their
// block lands, the player is caught inside it, and walks out with the arrows; the pictures show
// the player under the block and beside it.
TEST(Screens, APlayerCaughtUnderTheSoldiersWalksOut) {
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        OpenGLDrawer drawer(1280, 800);
        testing::internal::CaptureStdout();
        bool opened = drawer.initialise(1280, 800, false, 0);
        std::string said = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(opened) << said;
        GlyphFont::loadInto(&drawer);

        DataFolder data(true);
        QuietDrawer quietly(drawer);
        StoryDriver driver(5, data, &quietly);
        quietly.quiet = true;
        FutureLocation& future = driver.game().getFuture();
        FuturePlayer* player = future.getPlayer();
        const Box block(870, 314, 288, 276); // where the soldiers stand
        int returns = 0, caughtAt = -1;
        bool wasCaught = false;
        Picture caught, free;
        driver.onSwitch([&](const StoryDriver::Switch& change) {
            if (change.toPresent || ++returns != 3)
                return;
            // The soldiers' scene: the player stood where the block now is.
            player->setPosition(980, 420);
            caughtAt = driver.frame();
        });
        driver.onDrawn([&] {
            if (caughtAt < 0)
                return;
            const int since = driver.frame() - caughtAt;
            quietly.quiet = since != 30 && since != 29 && since != 149 && since != 150;
            if (since == 30) {
                caught = grabFrame();
                wasCaught = Box::of(*player).overlaps(block);
                // Right, out past the block's right edge.
                future.keyDown(GameKey::Right);
            }
            if (since == 150)
                free = grabFrame();
        });
        driver.run(20000, [&] { return !free.empty(); });
        ASSERT_FALSE(caught.empty());
        ASSERT_FALSE(free.empty());
        const std::string folder = outputFolder();
        caught.save(folder + "/caught-under-soldiers.ppm");
        free.save(folder + "/walked-out-from-soldiers.ppm");
        EXPECT_TRUE(wasCaught) << "the soldiers stood on the player";
        future.keyUp(GameKey::Right);
        driver.run(1);
        EXPECT_GE(player->getX(), block.x + block.width) << "out to the right";
        EXPECT_FALSE(Box::of(*player).overlaps(block));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
