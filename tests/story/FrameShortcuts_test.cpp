// The drawer leaves out work that cannot change the picture (blending of opaque layers, fills
// under what covers them, layers at alpha 0, filtering of pictures drawn pixel for pixel). Here
// the very same frames of both places are drawn twice by the real drawer, once with its
// shortcuts and once with every layer a blended, filtered quad, and the pictures must agree.
#include "app/FrameStep.h"
#include "app/GamePlay.h"
#include "audio/Cue.h"
#include "drawing/GlyphFont.h"
#include "drawing/OpenGLDrawer.h"
#include "platform/Random.h"

#include "DataFolder.h"
#include "Display.h"
#include "FramePixels.h"
#include "RelayDrawer.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// Hands loading to the real drawer and keeps every drawing call of a frame, to be drawn again
// as often as wanted.
class FrameTape : public RelayDrawer {
  public:
    explicit FrameTape(OpenGLDrawer& real) : RelayDrawer(real) {}

    std::vector<std::function<void()>> calls;

    void play() {
        for (const auto& call : calls)
            call();
    }

    void beginDrawing() override { calls.clear(); }
    void endDrawing() override {}

  protected:
    void paint(std::function<void()> call) override { calls.push_back(std::move(call)); }
};

// The whole window's pixels of the frame drawn by the tape, shifted by (0, shift) logical units.
std::vector<unsigned char> drawn(OpenGLDrawer& drawer, FrameTape& tape, bool shortcuts,
                                 float shift) {
    drawer.setShortcuts(shortcuts);
    drawer.beginDrawing();
    drawer.translate(0.0f, shift);
    tape.play();
    std::vector<unsigned char> rgb(static_cast<size_t>(drawer.getWindowWidth()) *
                                   drawer.getWindowHeight() * 3);
    readFramePixels(0, 0, drawer.getWindowWidth(), drawer.getWindowHeight(), rgb.data());
    drawer.endDrawing();
    drawer.setShortcuts(true);
    return rgb;
}

// Where two pictures of one size differ: the largest difference in any channel and how many
// pixels differ by more than one step.
struct Difference {
    int largest = 0;
    long pixels = 0;
};

Difference compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    Difference difference;
    for (size_t i = 0; i + 2 < a.size(); i += 3) {
        int pixel = 0;
        for (size_t c = 0; c < 3; ++c)
            pixel = std::max(pixel, std::abs(a[i + c] - b[i + c]));
        difference.largest = std::max(difference.largest, pixel);
        difference.pixels += pixel > 1;
    }
    return difference;
}

} // namespace

// Each place a few frames in and later (the future's white veil and title over it, then the
// square alone; the ward with its grain), in a window the size of the logical space (pictures
// drawn pixel for pixel, the fill a clear), the same moved by a fraction of a pixel, and in a
// wider window (scaled, letterboxed between black bars).
TEST(FrameShortcuts, BothPlacesLookAsWithEveryLayerBlendedAndFiltered) {
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    struct Window {
        unsigned short width, height;
    };
    for (Window window : {Window{1280, 800}, Window{1920, 1080}}) {
        OpenGLDrawer drawer(1280, 800);
        testing::internal::CaptureStdout();
        bool opened = drawer.initialise(window.width, window.height, false, 0);
        std::string said = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(opened) << said;
        GlyphFont::loadInto(&drawer);

        DataFolder data(true);
        Random::getGlobal().setCounter(7);
        FrameTape tape(drawer);
        testing::internal::CaptureStdout();
        auto game = std::make_unique<GamePlay>(nullptr);
        FrameStep steps(*game);
        int frames = 0;
        auto frameUntil = [&](int last) {
            while (frames < last) {
                ASSERT_TRUE(steps.advance(&tape));
                ++frames;
            }
        };
        frameUntil(2); // the loading frames, which say what they load
        testing::internal::GetCapturedStdout();
        struct Moment {
            const char* place;
            int frame;
        };
        for (Moment moment : {Moment{"future", 40}, Moment{"future", 160}, Moment{"ward", 200}}) {
            if (std::string(moment.place) == "ward" &&
                game->getActiveLocation() != &game->getPresent())
                game->cue(Cue::Present); // carried out at the start of the next frame
            frameUntil(moment.frame);
            ASSERT_EQ(game->getActiveLocation() == &game->getPresent(),
                      std::string(moment.place) == "ward");
            for (float shift : {0.0f, 0.375f}) {
                std::ostringstream where;
                where << moment.place << " at frame " << moment.frame << " in a " << window.width
                      << " x " << window.height << " window, moved by " << shift;
                SCOPED_TRACE(where.str());
                ASSERT_FALSE(tape.calls.empty());
                const std::vector<unsigned char> plain = drawn(drawer, tape, false, shift);
                const std::vector<unsigned char> quick = drawn(drawer, tape, true, shift);
                const Difference difference = compare(plain, quick);
                EXPECT_LE(difference.largest, 2);
                EXPECT_LE(difference.pixels, static_cast<long>(plain.size() / 3 / 1000));
                // The bars of a letterboxed window stay black.
                if (window.width == 1920) {
                    const unsigned char* corner = quick.data();
                    EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
                }
            }
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
