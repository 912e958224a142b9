#include "drawing/DrawerCache.h"

#include "assets/EmbeddedImages.h"

#include "PngBytes.h"
#include "RecordingDrawer.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <memory>

TEST(DrawerCache, EachEmbeddedImageBecomesOneTexturePerDrawer) {
    RecordingDrawer first;
    RecordingDrawer second;
    const unsigned exclaim =
        DrawerCache::embeddedImage(&first, Images::exclaim_png, Images::exclaim_pngSize);
    const unsigned blood =
        DrawerCache::embeddedImage(&first, Images::blood2_png, Images::blood2_pngSize);
    EXPECT_NE(exclaim, 0u);
    EXPECT_NE(exclaim, blood);
    EXPECT_EQ(DrawerCache::embeddedImage(&first, Images::exclaim_png, Images::exclaim_pngSize),
              exclaim);
    EXPECT_EQ(first.callsOf("loadImage").size(), 2u);

    // Another drawer has textures of its own.
    DrawerCache::embeddedImage(&second, Images::blood2_png, Images::blood2_pngSize);
    EXPECT_EQ(second.callsOf("loadImage").size(), 1u);
    EXPECT_EQ(first.callsOf("loadImage").size(), 2u);
}

TEST(DrawerCache, AGoneDrawerLeavesNothingForTheNextOne) {
    // The next drawer is often built where the last one was: it must not inherit its handles.
    for (int round = 0; round < 3; ++round) {
        auto drawer = std::make_unique<RecordingDrawer>();
        drawer->nextHandle = 10u * (round + 1);
        EXPECT_EQ(
            DrawerCache::embeddedImage(drawer.get(), Images::exclaim_png, Images::exclaim_pngSize),
            10u * (round + 1));
        EXPECT_EQ(drawer->callsOf("loadImage").size(), 1u);
    }
}

namespace {

// Refuses every image while told to, as a drawer out of texture memory would.
class RefusingDrawer : public RecordingDrawer {
  public:
    bool refuse = true;
    int asked = 0;
    unsigned loadImage(unsigned char* pixels, unsigned width, unsigned height) override {
        ++asked;
        if (!refuse)
            return RecordingDrawer::loadImage(pixels, width, height);
        delete[] pixels;
        return 0;
    }
};

} // namespace

TEST(DrawerCache, RefusalsAreAskedForAgain) {
    RefusingDrawer drawer;
    EXPECT_EQ(DrawerCache::embeddedImage(&drawer, Images::exclaim_png, Images::exclaim_pngSize),
              0u);
    drawer.refuse = false;
    EXPECT_EQ(DrawerCache::embeddedImage(&drawer, Images::exclaim_png, Images::exclaim_pngSize),
              1u);
    EXPECT_EQ(drawer.asked, 2);

    const unsigned char notAnImage[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    EXPECT_EQ(DrawerCache::embeddedImage(&drawer, notAnImage, sizeof notAnImage), 0u);
    EXPECT_EQ(DrawerCache::embeddedImage(&drawer, notAnImage, sizeof notAnImage), 0u);
    EXPECT_EQ(drawer.asked, 4) << "bytes that do not decode are decoded again";

    drawer.fontsSucceed = false;
    EXPECT_EQ(DrawerCache::font(&drawer, "Georgia.ttf", 32), 0u);
    drawer.fontsSucceed = true;
    EXPECT_EQ(DrawerCache::font(&drawer, "Georgia.ttf", 32), 1u);
    EXPECT_EQ(drawer.callsOf("loadFont").size(), 2u);
}

TEST(DrawerCache, EachPictureFileBecomesOneTexturePerDrawerWithItsSize) {
    TempDir dir;
    const std::string pills = dir.write(
        "Pills.png", PngBytes::encode(3, 2, PngBytes::Rgba, std::vector<unsigned char>(24, 128)));
    const std::string broken = dir.write("Broken.png", "not a picture");

    RecordingDrawer first;
    RecordingDrawer second;
    second.nextHandle = 50;
    for (int copy = 0; copy < 6; ++copy) { // the six items of a heap
        const DrawerCache::Picture picture = DrawerCache::pictureFile(&first, pills);
        EXPECT_EQ(picture.handle, 1u);
        EXPECT_EQ(picture.width, 3u);
        EXPECT_EQ(picture.height, 2u);
    }
    EXPECT_EQ(first.callsOf("loadImage").size(), 1u);
    EXPECT_EQ(DrawerCache::pictureFile(&second, pills).handle, 50u);
    EXPECT_EQ(second.callsOf("loadImage").size(), 1u);

    // A file that does not decode is tried (and reported) again each time.
    EXPECT_EQ(DrawerCache::pictureFile(&first, broken).handle, 0u);
    EXPECT_EQ(DrawerCache::pictureFile(&first, broken).handle, 0u);
    EXPECT_EQ(first.callsOf("loadImage").size(), 1u);

    // A refused upload is asked for again, and keeps the size the file has.
    RefusingDrawer refusing;
    const DrawerCache::Picture refused = DrawerCache::pictureFile(&refusing, pills);
    EXPECT_EQ(refused.handle, 0u);
    EXPECT_EQ(refused.width, 3u);
    refusing.refuse = false;
    EXPECT_EQ(DrawerCache::pictureFile(&refusing, pills).handle, 1u);
    EXPECT_EQ(refusing.asked, 2);
}

TEST(DrawerCache, EachFontFileAndSizeIsOpenedOnce) {
    RecordingDrawer drawer;
    const unsigned georgia32 = DrawerCache::font(&drawer, "Georgia.ttf", 32);
    EXPECT_EQ(DrawerCache::font(&drawer, "Georgia.ttf", 32), georgia32);
    EXPECT_NE(DrawerCache::font(&drawer, "Georgia.ttf", 24), georgia32);
    EXPECT_NE(DrawerCache::font(&drawer, "Other.ttf", 32), georgia32);
    EXPECT_EQ(drawer.callsOf("loadFont").size(), 3u);
}
