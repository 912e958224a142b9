// The scene drawn by the real drawer at the window sizes players have, scaled from its 1280 x 800
// units: both places drawn in, no column of the picture standing out from its neighbours down
// most of its height, as a picture's edge sampled outside the picture would (the backgrounds
// are two halves side by side, so such a seam runs down the middle).
#include "StoryDriver.h"

#include "drawing/GlyphFont.h"
#include "drawing/OpenGLDrawer.h"

#include "DataFolder.h"
#include "FramePixels.h"
#include "XServer.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Brightness (the sum of the three channels) of a window's frame, rows from the bottom.
struct Frame {
    int width = 0, height = 0;
    std::vector<int> light;

    static Frame read(int width, int height) {
        Frame frame;
        frame.width = width;
        frame.height = height;
        std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
        readFramePixels(0, 0, width, height, rgb.data());
        frame.light.resize(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < frame.light.size(); ++i)
            frame.light[i] = rgb[i * 3] + rgb[i * 3 + 1] + rgb[i * 3 + 2];
        return frame;
    }
    int at(int x, int y) const { return light[static_cast<size_t>(y) * width + x]; }
};

// The columns brighter or darker than both neighbours (by more than 4 of 765) in more than
// half of the rows.
std::vector<int> standingColumns(const Frame& frame) {
    std::vector<int> columns;
    for (int x = 1; x + 1 < frame.width; ++x) {
        int standing = 0;
        for (int y = 0; y < frame.height; ++y) {
            int left = frame.at(x, y) - frame.at(x - 1, y);
            int right = frame.at(x, y) - frame.at(x + 1, y);
            standing += (left > 4 && right > 4) || (left < -4 && right < -4);
        }
        if (standing * 2 > frame.height)
            columns.push_back(x);
    }
    return columns;
}

// The 1:1 frame scaled, as a picture's own pixels sampled linearly, to the scaled frame's size:
// the scene fills the height, letterboxed left and right in a band of whole pixels.
Frame resampled(const Frame& unscaled, int width, int height) {
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.light.assign(static_cast<size_t>(width) * height, 0);
    const int band = 1280 * height / 800;
    const int left = static_cast<int>((width - 1280.0 * height / 800) / 2); // as the drawer
    const double scaleX = band / 1280.0, scaleY = height / 800.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double u = (x + 0.5 - left) / scaleX - 0.5, v = (y + 0.5) / scaleY - 0.5;
            if (u < -0.5 || u > 1279.5)
                continue; // a black bar
            u = std::min(std::max(u, 0.0), 1279.0);
            v = std::min(std::max(v, 0.0), 799.0);
            int u0 = std::min(static_cast<int>(u), 1278), v0 = std::min(static_cast<int>(v), 798);
            double fu = u - u0, fv = v - v0;
            double top = unscaled.at(u0, v0) * (1 - fu) + unscaled.at(u0 + 1, v0) * fu;
            double bottom = unscaled.at(u0, v0 + 1) * (1 - fu) + unscaled.at(u0 + 1, v0 + 1) * fu;
            frame.light[static_cast<size_t>(y) * width + x] =
                static_cast<int>(top * (1 - fv) + bottom * fv + 0.5);
        }
    return frame;
}

// The columns of a scaled frame that stand out where the same place drawn 1:1 and scaled here
// has none near (a thin upright line of the art stands out at every size); empty for none.
std::string seams(const Frame& scaled, const Frame& unscaled) {
    const std::vector<int> art = standingColumns(resampled(unscaled, scaled.width, scaled.height));
    std::string found;
    for (int x : standingColumns(scaled)) {
        bool inTheArt = false;
        for (int column : art)
            inTheArt = inTheArt || std::abs(column - x) <= 1;
        if (!inTheArt)
            found += " " + std::to_string(x);
    }
    return found;
}

} // namespace

TEST(ScaledScene, NoColumnStandsOutAtTheSizesPlayersHave) {
    if (findOnPath("Xvfb").empty())
        GTEST_SKIP() << "needs Xvfb";
    // A screen of our own that holds the largest window whole.
    XServer server("2560x1600x24");
    ASSERT_FALSE(server.display().empty()) << "no X server of our own";
    ScopedEnv display("DISPLAY", server.display().c_str());
    DataFolder data(true);
    data.setCues("1.0\nSlide\n120.0\nEnd\n"); // the future first, the ward a second in

    // 1:1 first: what the art itself looks like.
    const struct {
        int width, height;
    } sizes[] = {{1280, 800}, {1920, 1080}, {2560, 1600}, {1366, 768}};
    Frame unscaledFuture, unscaledWard;
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        {
            OpenGLDrawer drawer(1280, 800);
            testing::internal::CaptureStdout();
            bool opened = drawer.initialise(static_cast<unsigned short>(size.width),
                                            static_cast<unsigned short>(size.height), false, 0);
            std::string said = testing::internal::GetCapturedStdout();
            ASSERT_TRUE(opened) << said;
            GlyphFont::loadInto(&drawer);
            StoryDriver driver(5, data, &drawer);
            Frame future, ward;
            driver.onDrawn([&] {
                if (driver.frame() == 20)
                    future = Frame::read(size.width, size.height);
                if (driver.inPresent() && ward.light.empty())
                    ward = Frame::read(size.width, size.height);
            });
            driver.run(600, [&] { return !ward.light.empty(); }); // the ward at step 300
            ASSERT_FALSE(future.light.empty());
            ASSERT_FALSE(ward.light.empty()) << "the ward never came";
            if (size.width == 1280) {
                unscaledFuture = future;
                unscaledWard = ward;
            }
            EXPECT_EQ(seams(future, unscaledFuture), "") << "in the future";
            EXPECT_EQ(seams(ward, unscaledWard), "") << "in the ward";
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}
