// The drawer's shortcuts (no blending for what is opaque, nothing drawn at alpha 0 or outside an
// image's visible part, fills as clears, nearest sampling pixel for pixel) against the same
// drawing with every layer a blended, filtered quad: small pictures, each where a shortcut could
// go wrong, must come out the same.
#include "DrawerFixture.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

// A 9 x 7 image, transparent but for one half-transparent pixel near a corner.
unsigned char* speck() {
    unsigned char* pixels = solidPixels(9, 7, 0, 0, 0, 0);
    unsigned char* pixel = pixels + (5 * 9 + 7) * 4;
    pixel[0] = 40;
    pixel[1] = 200;
    pixel[2] = 90;
    pixel[3] = 160;
    return pixels;
}

} // namespace

TEST_F(DrawerTest, ShortcutsDrawWhatEveryLayerBlendedAndFilteredDraws) {
    struct Case {
        const char* what;
        std::function<void(OpenGLDrawer&)> draw;
    };
    unsigned opaque = 0, seeThrough = 0, empty = 0, small = 0;
    const Case cases[] = {
        {"an opaque image, whole and scaled",
         [&](OpenGLDrawer& d) {
             d.drawImage(opaque, 10, 10);
             d.drawImage(opaque, 50.5f, 10.25f, 2.5f, 1.5f);
         }},
        {"an opaque image at alpha below 1 blends",
         [&](OpenGLDrawer& d) { d.drawImage(opaque, 10, 10, 1, 1, 1, 1, 1, 0.4f); }},
        {"a half-transparent image is blended",
         [&](OpenGLDrawer& d) { d.drawImage(seeThrough, 12, 14, 1.7f, 1.7f); }},
        {"a wholly transparent image changes nothing",
         [&](OpenGLDrawer& d) { d.drawImage(empty, 5, 5, 3, 3); }},
        {"an image with one visible pixel, scaled, filtered past its edge",
         [&](OpenGLDrawer& d) {
             d.drawImage(small, 20, 20, 6.5f, 5.25f);
             d.drawImage(small, 90.5f, 20, 1, 1);
             d.drawImage(small, 120, 40);
         }},
        {"images moved by whole and part pixels",
         [&](OpenGLDrawer& d) {
             d.translate(3, 0.5f);
             d.drawImage(seeThrough, 10, 10);
             d.translate(-3, -0.5f);
             d.drawImage(seeThrough, 60, 10);
         }},
        {"fills: whole screen, part, see-through, invisible",
         [&](OpenGLDrawer& d) {
             d.fillRect(0, 0, 1280, 800, 30, 60, 90, 255);
             d.fillRect(20, 20, 50, 30, 200, 10, 10, 255);
             d.fillRect(40, 30, 50, 30, 10, 200, 10, 100);
             d.fillRect(0, 0, 1280, 800, 255, 255, 255, 0);
         }},
        {"a whole-screen fill moved off the screen's corner is a quad",
         [&](OpenGLDrawer& d) {
             d.translate(0, 24);
             d.fillRect(0, 0, 1280, 800, 90, 60, 30, 255);
             d.translate(0, -24);
         }},
        {"additive blending at alpha 0 and 1",
         [&](OpenGLDrawer& d) {
             d.fillRect(0, 0, 200, 100, 60, 60, 60, 255);
             d.setBlendMode(Drawer::Additive);
             d.drawImage(opaque, 10, 10, 1, 1, 1, 1, 1, 0);
             d.drawImage(opaque, 30, 30);
             d.setBlendMode(Drawer::Alpha);
         }},
        {"subtractive blending at alpha 0 still darkens",
         [&](OpenGLDrawer& d) {
             d.fillRect(0, 0, 200, 100, 200, 200, 200, 255);
             d.setBlendMode(Drawer::Subtractive);
             d.fillRect(10, 10, 60, 40, 100, 100, 100, 0);
             d.setBlendMode(Drawer::Alpha);
         }},
    };
    // The logical space as the window, and letterboxed between bars above and below.
    for (const auto& size : {std::make_pair(1280, 800), std::make_pair(1000, 800)}) {
        open(static_cast<unsigned short>(size.first), static_cast<unsigned short>(size.second));
        opaque = loadSolid(30, 20, 200, 40, 10);
        seeThrough = loadSolid(30, 20, 10, 40, 200, 120);
        empty = loadSolid(16, 16, 250, 250, 250, 0);
        small = drawer->loadImage(speck(), 9, 7);
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.what) + " in a " + std::to_string(size.first) + " x " +
                         std::to_string(size.second) + " window");
            std::vector<unsigned char> pictures[2];
            for (bool shortcuts : {false, true}) {
                drawer->setShortcuts(shortcuts);
                drawer->beginDrawing();
                drawer->fillRect(0, 0, 1280, 800, 120, 110, 100, 255);
                test.draw(*drawer);
                pictures[shortcuts] = region(0, 0, size.first, 200);
                drawer->endDrawing();
            }
            int largest = 0;
            for (size_t i = 0; i < pictures[0].size(); ++i)
                largest = std::max(largest, std::abs(pictures[0][i] - pictures[1][i]));
            EXPECT_LE(largest, 1);
        }
    }
}
