// The real game as a player sees it: the program in a window of its own, driven by real key
// presses and photographed. The pictures are kept in $QW_TEST_OUTPUT/screens (or
// /tmp/quorlin-screens) to look at.
#include "ChildProcess.h"
#include "DataFolder.h"
#include "Picture.h"
#include "TempDir.h"
#include "XServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

namespace {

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

// The text box: where its paper shows above the line of text.
constexpr int PaperLeft = 150, PaperTop = 612, PaperRight = 1130, PaperBottom = 645;

} // namespace

// The real program in a window of its own on an X server of its own, driven with xdotool's key
// presses (XTEST, as a keyboard would) and photographed with ImageMagick's import.
TEST(GameScreens, TheRealGameShowsTheFutureTheWardAndALineOfDialogue) {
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

    const std::string folder = screensFolder();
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
        // A line may come up late: on a loaded machine the space that puts the last attempt's
        // line away can be the one that reaches the patient, once a nurse walking by has gone.
        if (paperShare(before, PaperLeft, PaperTop, PaperRight, PaperBottom) > 0.8) {
            tried += std::string("\n  before \"") + walk + "\": a line already up";
            before.save(folder + "/dialogue.ppm");
            shown = true;
            break;
        }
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
