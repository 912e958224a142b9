// The game as a player sees it, on the test X server: whole stories drawn by the real drawer and
// photographed (the real program driven by real key presses: tests/binary/GameScreens_test.cpp).
// The pictures are kept in $QW_TEST_OUTPUT/screens (or /tmp/quorlin-screens) to look at.
#include "ScriptedPlayer.h"
#include "StoryDriver.h"

#include "app/GamePlay.h"
#include "drawing/GlyphFont.h"
#include "drawing/ImageLoader.h"
#include "drawing/OpenGLDrawer.h"
#include "future/Deeds.h"
#include "future/EndingCard.h"
#include "future/FutureLocation.h"
#include "future/FuturePlayer.h"
#include "future/StaticImages.h"
#include "hospital/PresentLocation.h"
#include "hospital/PresentPlayer.h"
#include "world/Authority.h"
#include "world/Box.h"
#include "world/Item.h"
#include "world/Objectives.h"

#include "DataFolder.h"
#include "Display.h"
#include "FramePixels.h"
#include "Picture.h"
#include "RelayDrawer.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Hands everything to the real drawer but, while quiet, draws nothing: a story can run
// through its thousands of frames at full speed, with every image loaded where it belongs,
// and be drawn only where it is to be looked at.
class QuietDrawer : public RelayDrawer {
  public:
    explicit QuietDrawer(Drawer& real) : RelayDrawer(real) {}
    bool quiet = false;

    void beginDrawing() override {
        if (!quiet)
            real.beginDrawing();
    }
    void endDrawing() override {
        if (!quiet)
            real.endDrawing();
    }
    // The viewport is the window's state, not the frame's: kept while quiet too.
    void setViewport(short x, short y, short w, short h) override { real.setViewport(x, y, w, h); }
    void resetViewport() override { real.resetViewport(); }

  protected:
    void paint(std::function<void()> call) override {
        if (!quiet)
            call();
    }
};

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
        // A seed whose scripted game comes back to the funeral first and to the flowers next.
        StoryDriver driver(12, data, &quietly);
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
        driver.run(StoryDriver::StorySteps, [&] { return !pictures[1].empty(); });
        ASSERT_FALSE(pictures[0].empty());
        ASSERT_FALSE(pictures[1].empty());
        const std::string folder = screensFolder();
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
        driver.run(StoryDriver::StorySteps, [&] { return !free.empty(); });
        ASSERT_FALSE(caught.empty());
        ASSERT_FALSE(free.empty());
        const std::string folder = screensFolder();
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

// A whole scripted game drawn by the real drawer: the frame a little after each new caption
// comes up, and one of the first visit with its patients' marks. The caption stands in its band
// at the top or the bottom, and never over Quorlin.
TEST(Screens, TheCaptionsAndTheMarksDrawnByTheRealDrawer) {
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
        StoryDriver driver(12, data, &quietly);
        quietly.quiet = true;
        ScriptedPlayer player;
        driver.setPlayer(&player);
        constexpr int Wanted = 16;
        std::vector<Picture> pictures;
        std::vector<std::string> texts;
        std::string lastText;
        int captureAt = -1, visitFrame = -1;
        bool markShot = false;
        Picture marks;
        driver.onSwitch([&](const StoryDriver::Switch& change) {
            if (change.toPresent && visitFrame < 0)
                visitFrame = driver.frame() + 90;
        });
        driver.onDrawn([&] {
            const int frame = driver.frame();
            if (frame == captureAt) {
                pictures.push_back(grabFrame());
                texts.push_back(driver.game().getCaptions().getText());
                std::vector<Box> keep;
                driver.game().getPresent().keepClear(keep);
                const Box band = driver.game().getCaptions().placeFor(keep);
                EXPECT_FALSE(band.overlaps(keep.front())) << "over Quorlin: " << texts.back();
                quietly.quiet = true;
                captureAt = -1;
            }
            if (frame == visitFrame && !markShot) {
                marks = grabFrame();
                markShot = true;
                quietly.quiet = true;
            }
            const std::string& text = driver.game().getCaptions().getText();
            if (!text.empty() && text != lastText && captureAt < 0 &&
                static_cast<int>(pictures.size()) < Wanted && driver.inPresent())
                captureAt = frame + 12;
            lastText = text;
            if (frame == captureAt - 2 || frame == visitFrame - 2)
                quietly.quiet = false;
        });
        driver.run(30000, [&] { return static_cast<int>(pictures.size()) >= Wanted; });
        const std::string folder = screensFolder();
        ASSERT_TRUE(markShot);
        marks.save(folder + "/patients-marks.ppm");
        ASSERT_GE(pictures.size(), 4u) << "a good game does several deeds";
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "/caption-%02zu.ppm", i + 1);
            pictures[i].save(folder + name);
            std::printf("caption %02zu: %s\n", i + 1, texts[i].c_str());
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The start line under the title, the marks of the deeds on the square and the card at the
// song's end, drawn by the real drawer: a good whole game, and a short bad one.
TEST(Screens, TheStartLineTheDeedsOnTheSquareAndBothEndingCards) {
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

        struct Story {
            const char* name;
            int32_t seed;
            const char* cues; // null: the song's own
            bool peaceful;
        };
        // Seed 12 comes back to the funeral first and to the flowers next; the short story has
        // one visit to the ward, too short for more than three deeds, after a first stretch in
        // the future long enough for the title to have gone.
        const Story stories[] = {{"good", 12, nullptr, true},
                                 {"bad", 12, "36.0\nSlide\n70.0\nDrums\n78.0\nEnd\n", false}};
        for (const Story& story : stories) {
            SCOPED_TRACE(story.name);
            DataFolder data(true);
            if (story.cues)
                data.setCues(story.cues);
            QuietDrawer quietly(drawer);
            StoryDriver driver(story.seed, data, &quietly);
            quietly.quiet = true;
            ScriptedPlayer player;
            driver.setPlayer(&player);
            Picture start, marked, card;
            bool shownThen[Deeds::Count] = {};
            int markAt = -1, cardAt = -1;
            driver.onSwitch([&](const StoryDriver::Switch& change) {
                if (!change.toPresent && Objectives::getInstance().getObjectivesScore() > 0 &&
                    markAt < 0)
                    markAt = driver.frame() + 30;
            });
            driver.onDrawn([&] {
                const int frame = driver.frame();
                if (cardAt < 0 && driver.game().getEndingCard().isShowing())
                    cardAt = frame + EndingCard::FadeSteps + 5;
                const bool keep = frame == 120 || frame == markAt || frame == cardAt;
                quietly.quiet =
                    !(keep || frame + 1 == 120 || frame + 1 == markAt || frame + 1 == cardAt);
                if (frame == 120)
                    start = grabFrame();
                if (frame == markAt) {
                    marked = grabFrame();
                    for (int i = 0; i < Deeds::Count; ++i)
                        shownThen[i] = driver.game().getFuture().showsDeed(i);
                }
                if (frame == cardAt)
                    card = grabFrame();
            });
            driver.run(StoryDriver::StorySteps);
            ASSERT_FALSE(start.empty());
            ASSERT_FALSE(marked.empty()) << "no deed before a return";
            ASSERT_FALSE(card.empty());
            const std::string folder = screensFolder();
            const std::string name = story.name;
            if (name == "good")
                start.save(folder + "/start-line.ppm");
            marked.save(folder + "/deeds-on-the-square-" + name + ".ppm");
            card.save(folder + "/ending-card-" + name + ".ppm");
            EXPECT_EQ(driver.game().getEndingCard().isPeaceful(), story.peaceful);

            // The start line's strip of paper under the title; gone by the first return.
            EXPECT_GT(differingShare(start, marked, 60, 210, 1220, 290), 0.2);
            // Each deed shown marks its own place.
            for (int i = 0; i < Deeds::Count; ++i)
                if (shownThen[i]) {
                    ImageLoader::ImageData image = ImageLoader().loadImage(
                        data.file("future/" + std::string(Deeds::Goals[i]) + ".png"));
                    std::unique_ptr<unsigned char[]> pixels(image.pixels);
                    ASSERT_TRUE(pixels) << Deeds::Goals[i];
                    const int x = static_cast<int>(FutureLocation::progressX[i]);
                    const int y = static_cast<int>(FutureLocation::progressY[i]);
                    EXPECT_GT(
                        differingShare(start, marked, x, y, x + image.width, y + image.height),
                        0.05)
                        << Deeds::Goals[i];
                }
            // The card: paper over nearly everything.
            int paper = 0;
            for (int y = 0; y < 800; y += 4)
                for (int x = 0; x < 1280; x += 4) {
                    const unsigned char* p = card.at(x, y);
                    paper += p[0] > 200 && p[1] > 195 && p[2] > 185;
                }
            EXPECT_GT(paper, 320 * 200 * 8 / 10);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {

// Turns the player to face that way, as the arrows would, and puts it at (x, y).
void standAt(PresentPlayer& player, float x, float y, Direction::Value facing) {
    static const bool Keys[Direction::Count][4] = {
        {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 1, 0},
        {0, 0, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 1}, {1, 0, 0, 1},
    };
    player.moveUp(Keys[facing][0]);
    player.moveRight(Keys[facing][1]);
    player.moveDown(Keys[facing][2]);
    player.moveLeft(Keys[facing][3]);
    player.move(nullptr);
    player.releaseKeys();
    player.setPosition(x, y);
}

// Picks the first of the named items that the ward holds into slot z; false when none.
bool pickUp(PresentLocation& ward, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        for (GameObject* object : ward.getObjects()) {
            auto* item = dynamic_cast<Item*>(object);
            if (!item || item->getName() != name)
                continue;
            standAt(*ward.getPlayer(), 640, 400, Direction::South);
            item->setPosition(640, 480);
            ward.pickupItem(0);
            return ward.getPlayer()->getItemZ() != nullptr;
        }
    }
    return false;
}

// Uses what slot z holds on what the player faces from (x, y).
void useAt(PresentLocation& ward, float x, float y, Direction::Value facing) {
    standAt(*ward.getPlayer(), x, y, facing);
    ward.useItem(0);
}

} // namespace

// One deed of each kind staged in the first visit, each photographed as its caption shows:
// a throw, an item that does nothing, the tape (or what else bars) on the office door, the
// television, being seen, the tea break foretold, the poison too late.
TEST(Screens, EachKindOfCaptionDrawnByTheRealDrawer) {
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
        StoryDriver driver(12, data, &quietly);
        quietly.quiet = true;
        PresentLocation& ward = driver.game().getPresent();
        auto parkNurses = [&] {
            for (Authority* watcher : ward.getAuthorities())
                if (watcher->getName() == "Nurse")
                    watcher->setPosition(-600, -600);
        };
        struct Stage {
            const char* name;
            const char* said;          // words of the caption it brings
            std::function<bool()> act; // false: this ward cannot stage it
        };
        const std::vector<Stage> stages = {
            {"throw", "thrown away",
             [&] {
                 if (!pickUp(ward, {"Key", "Note", "Badge", "Syringe", "Scalpel", "Tape"})) {
                     std::printf("no item to throw\n");
                     return false;
                 }
                 useAt(ward, 640, 300, Direction::North);
                 return true;
             }},
            {"no-use", "does nothing",
             [&] {
                 if (!pickUp(ward, {"Syringe", "Note", "Badge", "Scalpel", "Key", "Plank"}))
                     return false;
                 useAt(ward, 300, 220, Direction::West);
                 return true;
             }},
            {"office-door", "across the office door",
             [&] {
                 if (!pickUp(ward, {"Tape", "Plank", "Cord"}))
                     return false;
                 useAt(ward, 1070, 300, Direction::East);
                 return true;
             }},
            {"television", "television blares",
             [&] {
                 if (!pickUp(ward, {"Cord", "Fuse"}))
                     return false;
                 useAt(ward, 300, 220, Direction::West);
                 return true;
             }},
            {"spotted", "Seen!",
             [&] {
                 Authority* nurse = ward.getAuthorities().front();
                 nurse->setPosition(700, 420);
                 const Box sight = PresentLocation::getSightBox(*nurse);
                 standAt(*ward.getPlayer(), sight.x + sight.width / 2, sight.y + sight.height / 2,
                         Direction::South);
                 ward.checkPlayerWasSeen();
                 return true;
             }},
            {"tea-soon", "Tea soon",
             [&] {
                 parkNurses();
                 ward.expectTeaBreak(PresentLocation::TeaBreakWarningSteps + 1);
                 return true;
             }},
            {"tea-break-and-deaths", "does not get up",
             [&] {
                 ward.teaBreak();
                 for (Authority* watcher : ward.getAuthorities())
                     if (watcher->getName() == "Nurse")
                         watcher->message("Kill");
                 return true;
             }},
            {"too-late", "Too late",
             [&] {
                 if (!pickUp(ward, {"Pills", "Bleach", "Syringe"}))
                     return false;
                 useAt(ward, 1040, 460, Direction::East);
                 return true;
             }},
        };
        std::size_t next = 0;
        int actAt = -1, captureAt = -1;
        std::vector<std::pair<std::string, Picture>> pictures;
        std::vector<std::string> texts;
        driver.onSwitch([&](const StoryDriver::Switch& change) {
            if (change.toPresent && actAt < 0 && next == 0)
                actAt = driver.frame() + 30;
        });
        driver.onDrawn([&] {
            const int frame = driver.frame();
            if (frame == captureAt) {
                pictures.emplace_back(stages[next].name, grabFrame());
                texts.push_back(driver.game().getCaptions().getText());
                EXPECT_NE(texts.back().find(stages[next].said), std::string::npos)
                    << stages[next].name << ": " << texts.back();
                quietly.quiet = true;
                captureAt = -1;
                ++next;
                actAt = frame + 5;
            }
            if (frame == actAt && next < stages.size()) {
                parkNurses();
                // The patients stand aside, out of reach of the staged deeds.
                for (GameObject* object : ward.getObjects())
                    if (object->getName() == "Patient")
                        object->setPosition(-900, -900);
                while (next < stages.size() && !stages[next].act())
                    ++next;
                if (next < stages.size())
                    captureAt = frame + 12;
            }
            if (frame == captureAt - 2)
                quietly.quiet = false;
        });
        driver.run(20000, [&] { return next >= stages.size(); });
        const std::string folder = screensFolder();
        ASSERT_GE(pictures.size(), 5u) << "most kinds can be staged in this ward";
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            pictures[i].second.save(folder + "/caption-kind-" + pictures[i].first + ".ppm");
            std::printf("%s: %s\n", pictures[i].first.c_str(), texts[i].c_str());
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
