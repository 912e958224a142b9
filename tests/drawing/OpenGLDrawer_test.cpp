#include "DrawerFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>

TEST_F(DrawerTest, InitialiseReportsDisplayGlewAndShaders) {
    EXPECT_NE(initialiseOutput.find("OpenGLDrawer: Display is 32bit.\n"), std::string::npos)
        << initialiseOutput;
    EXPECT_NE(initialiseOutput.find("Using GLEW version: "), std::string::npos);
    EXPECT_NE(initialiseOutput.find("Shader support: OpenGL shaders available.\n"),
              std::string::npos);
    EXPECT_EQ(initialiseOutput.find("Could not set"), std::string::npos);
}

// A 100 x 140 image goes into a 128 x 256 texture: the padding repeats each row's last pixel
// to the right and the last row downwards, and the image still covers exactly 100 x 140 units.
TEST_F(DrawerTest, NonPowerOfTwoImageIsPaddedAndDrawnAtItsOwnSize) {
    const unsigned w = 100, h = 140;
    unsigned char* pixels = new unsigned char[w * h * 4];
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            unsigned char* p = pixels + (y * w + x) * 4;
            p[0] = 200;
            p[1] = static_cast<unsigned char>(x);
            p[2] = static_cast<unsigned char>(y);
            p[3] = static_cast<unsigned char>(x == w - 1 ? 100 + y % 100 : 255);
        }
    unsigned handle = drawer->loadImage(pixels, w, h);
    const OpenGLDrawer::Image* image = drawer->getImage(handle);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 100);
    EXPECT_EQ(image->height, 140);
    EXPECT_FLOAT_EQ(image->maxU, 0.78125f);
    EXPECT_FLOAT_EQ(image->maxV, 0.546875f);

    glBindTexture(GL_TEXTURE_2D, image->texture);
    GLint tw = 0, th = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
    EXPECT_EQ(tw, 128);
    EXPECT_EQ(th, 256);
    std::vector<unsigned char> texels(128 * 256 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    auto texel = [&](int x, int y) { return &texels[(y * 128 + x) * 4]; };
    EXPECT_EQ(texel(37, 20)[1], 37);
    EXPECT_EQ(texel(37, 20)[2], 20);
    for (int y : {0, 20, 139}) {
        const unsigned char last[] = {200, 99, static_cast<unsigned char>(y),
                                      static_cast<unsigned char>(100 + y % 100)};
        for (int x : {100, 101, 127})
            ASSERT_EQ(0, std::memcmp(texel(x, y), last, 4)) << x << "," << y;
    }
    for (int y : {140, 200, 255})
        for (int x : {0, 50, 99, 100, 127})
            ASSERT_EQ(0, std::memcmp(texel(x, y), texel(x, 139), 4)) << x << "," << y;

    drawer->beginDrawing();
    drawer->drawImage(handle, 200, 100);
    const Rgb inside = pixel(250, 150);
    EXPECT_EQ(inside.r, 200);
    EXPECT_EQ(inside.g, 50);
    EXPECT_EQ(inside.b, 50);
    auto lit = [](const std::vector<unsigned char>& px) {
        int count = 0;
        for (size_t i = 0; i < px.size(); i += 3)
            if (px[i] > 0)
                ++count;
        return count;
    };
    EXPECT_EQ(lit(region(190, 150, 130, 1)), 100);
    EXPECT_EQ(lit(region(250, 90, 1, 170)), 140);
}

TEST_F(DrawerTest, HandlesAreGivenOutInOrderAndReusedOnlyAboveTheNextCandidate) {
    EXPECT_EQ(OpenGLDrawer::lineImage, 1u);
    ASSERT_NE(drawer->getImage(1), nullptr);
    EXPECT_EQ(drawer->getImage(1)->width, 8);
    EXPECT_EQ(drawer->loadImage(nullptr, 4, 4), 0u);

    EXPECT_EQ(loadSolid(4, 4, 1, 2, 3), 2u);
    EXPECT_EQ(loadSolid(4, 4, 1, 2, 3), 3u);
    drawer->releaseImage(3);
    EXPECT_EQ(drawer->getImage(3), nullptr);
    EXPECT_EQ(loadSolid(4, 4, 1, 2, 3), 3u); // 3 is not below the next candidate
    drawer->releaseImage(2);
    EXPECT_EQ(loadSolid(4, 4, 1, 2, 3), 4u); // 2 is below it and stays unused
    drawer->releaseImage(77);                // not loaded: ignored
    EXPECT_NE(drawer->getImage(4), nullptr);
}

TEST_F(DrawerTest, LetterboxKeepsTheLogicalShapeWithBlackBars) {
    struct Case {
        unsigned short width, height;
        int x, y, w, h;
    } cases[] = {{1024, 768, 0, 64, 1024, 640},
                 {1920, 1080, 96, 0, 1728, 1080},
                 {1440, 900, 0, 0, 1440, 900},
                 {1280, 800, 0, 0, 1280, 800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        open(c.width, c.height);
        GLint view[4];
        glGetIntegerv(GL_VIEWPORT, view);
        EXPECT_EQ(view[0], c.x);
        EXPECT_EQ(view[1], c.y);
        EXPECT_EQ(view[2], c.w);
        EXPECT_EQ(view[3], c.h);
        EXPECT_EQ(drawer->getActualWidth(), c.w);
        EXPECT_EQ(drawer->getActualHeight(), c.h);

        drawer->beginDrawing();
        drawer->fillRect(0, 0, 1280, 800, 255, 255, 255, 255);
        drawer->fillRect(0, 0, 20, 20, 255, 0, 0, 255); // logical top-left corner
        // y of the band's top in rows from the window's top equals the bar height here.
        const int top = c.y;
        EXPECT_EQ(pixel(c.x + 2, top + 2), red);
        EXPECT_EQ(pixel(c.x + c.w - 2, top + c.h - 2), white);
        if (c.x > 0) {
            EXPECT_EQ(pixel(c.x / 2, c.height / 2), black);
            EXPECT_EQ(pixel(c.width - c.x / 2, c.height / 2), black);
        }
        if (c.y > 0) {
            EXPECT_EQ(pixel(c.width / 2, c.y / 2), black);
            EXPECT_EQ(pixel(c.width / 2, c.height - c.y / 2), black);
        }
        EXPECT_EQ(pixel(c.x - 1 < 0 ? 0 : c.x - 1, top + c.h / 2), c.x > 0 ? black : white);
        drawer->endDrawing();
    }
}

// The left half of the image is red and the right half green.
TEST_F(DrawerTest, ImageLandsAtItsPositionAndNegativeScaleMirrorsItToTheLeft) {
    unsigned char* pixels = solid(40, 20, 255, 0, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x) {
            pixels[(y * 40 + x) * 4] = 0;
            pixels[(y * 40 + x) * 4 + 1] = 255;
        }
    unsigned handle = drawer->loadImage(pixels, 40, 20);
    drawer->beginDrawing();
    drawer->drawImage(handle, 300, 200);
    EXPECT_EQ(pixel(299, 210), black);
    EXPECT_EQ(pixel(302, 210), red);
    EXPECT_EQ(pixel(337, 210), green);
    EXPECT_EQ(pixel(341, 210), black);
    EXPECT_EQ(pixel(310, 199), black);
    EXPECT_EQ(pixel(310, 218), red);
    EXPECT_EQ(pixel(310, 221), black);

    drawer->beginDrawing();
    drawer->drawImage(handle, 300, 200, -1.0f, 1.0f, 1, 1, 1, 1);
    EXPECT_EQ(pixel(302, 210), black);
    EXPECT_EQ(pixel(297, 210), red);
    EXPECT_EQ(pixel(262, 210), green);
    EXPECT_EQ(pixel(258, 210), black);

    drawer->beginDrawing();
    drawer->drawImage(handle, 100, 100, 2.0f, 0.5f, 1.0f, 1.0f, 1.0f, 0.5f);
    EXPECT_TRUE(near(pixel(110, 104), Rgb{128, 0, 0}, 2)); // half alpha over black
    EXPECT_EQ(pixel(181, 104), black);
    EXPECT_EQ(pixel(110, 111), black);
}

// A walking strip of three 87-pixel frames: red, green, blue.
TEST_F(DrawerTest, SubImageDrawsTheMiddleThirdOfAStrip) {
    unsigned char* pixels = solid(261, 128, 255, 0, 0);
    for (int y = 0; y < 128; ++y)
        for (int x = 87; x < 261; ++x) {
            unsigned char* p = pixels + (y * 261 + x) * 4;
            p[0] = 0;
            p[1] = x < 174 ? 255 : 0;
            p[2] = x < 174 ? 0 : 255;
        }
    drawer->setTexInterp(false);
    unsigned handle = drawer->loadImage(pixels, 261, 128);
    drawer->beginDrawing();
    drawer->drawSubImage(handle, 100, 100, 0.33f, 0.0f, 0.33f, 1.0f);
    std::vector<unsigned char> row = region(90, 150, 120, 1);
    int drawn = 0, greens = 0, blues = 0;
    for (int i = 0; i < 120; ++i) {
        Rgb c{row[i * 3], row[i * 3 + 1], row[i * 3 + 2]};
        if (!(c == black))
            ++drawn;
        if (c == green)
            ++greens;
        if (c.b > 0)
            ++blues;
    }
    EXPECT_EQ(drawn, 86);  // 261 x 0.33 = 86.13 units, pixel centres 100.5 ... 185.5
    EXPECT_GE(greens, 85); // the first column may still catch the red frame's last texel
    EXPECT_EQ(blues, 0);
    EXPECT_EQ(pixel(150, 99), black);
    EXPECT_EQ(pixel(150, 227), green);
    EXPECT_EQ(pixel(150, 228), black);
}

TEST_F(DrawerTest, RotationTurnsClockwiseAboutThePivot) {
    unsigned handle = loadSolid(40, 20, 255, 0, 0);
    drawer->beginDrawing();
    drawer->drawImageRot(handle, 300, 200, 0.0f, 20, 10, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(pixel(301, 201), red);
    EXPECT_EQ(pixel(338, 218), red);
    EXPECT_EQ(pixel(299, 210), black);

    // 90 degrees about the top-left corner: the top edge now points down the screen.
    drawer->beginDrawing();
    drawer->drawImageRot(handle, 300, 200, 90.0f, 0, 0, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(pixel(290, 220), red);
    EXPECT_EQ(pixel(282, 238), red);
    EXPECT_EQ(pixel(310, 210), black);
    EXPECT_EQ(pixel(290, 195), black);

    // About the centre with scale 2 x 1: the scale applies on screen after the turn, so the
    // 20 x 40 upright image becomes the square (320, 190) to (360, 230).
    drawer->beginDrawing();
    drawer->drawImageRot(handle, 300, 200, 90.0f, 20, 10, 2, 1, 1, 1, 1, 1);
    EXPECT_EQ(pixel(322, 192), red);
    EXPECT_EQ(pixel(358, 228), red);
    EXPECT_EQ(pixel(318, 210), black);
    EXPECT_EQ(pixel(362, 210), black);
    EXPECT_EQ(pixel(340, 188), black);
    EXPECT_EQ(pixel(340, 232), black);
}

TEST_F(DrawerTest, DrawingAHandleThatIsNotLoadedDrawsNothing) {
    unsigned handle = loadSolid(64, 64, 255, 255, 255);
    drawer->releaseImage(handle);
    drawer->beginDrawing();
    drawer->drawImage(handle, 0, 0, 10, 10, 1, 1, 1, 1);
    drawer->drawImage(0, 0, 0, 10, 10, 1, 1, 1, 1);
    drawer->drawSubImage(999, 0, 0, 0, 0, 1, 1);
    drawer->drawImageRot(12345, 0, 0, 0, 0, 0, 20, 20, 1, 1, 1, 1);
    std::vector<unsigned char> all = region(0, 0, 1280, 800);
    EXPECT_EQ(std::count(all.begin(), all.end(), 0), static_cast<long>(all.size()));
}

TEST_F(DrawerTest, RectanglesGradientsAndLines) {
    drawer->beginDrawing();
    drawer->fillRect(10, 10, 100, 50, 255, 128, 0, 255);
    EXPECT_EQ(pixel(50, 30), (Rgb{255, 128, 0}));
    EXPECT_EQ(pixel(110, 30), black);

    // The rectangle's colour stays current, but an image sets its own.
    unsigned handle = loadSolid(8, 8, 255, 255, 255);
    drawer->drawImage(handle, 200, 10);
    EXPECT_EQ(pixel(204, 14), white);

    drawer->fillGradient(300, 0, 50, 101, 255, 0, 0, 255, 0, 0, 255, 255);
    EXPECT_TRUE(near(pixel(320, 0), Rgb{255, 0, 0}, 3));
    EXPECT_TRUE(near(pixel(320, 100), Rgb{0, 0, 255}, 3));
    EXPECT_TRUE(near(pixel(320, 50), Rgb{128, 0, 128}, 3));

    // A band 8 units wide centred on the segment.
    drawer->drawLine(400, 300, 600, 300, 1, 1, 1, 1);
    EXPECT_GT(pixel(500, 299).r, 0);
    EXPECT_GT(pixel(500, 300).r, 0);
    EXPECT_EQ(pixel(500, 294), black);
    EXPECT_EQ(pixel(500, 305), black);
    EXPECT_EQ(pixel(395, 300), black);
    drawer->drawLine(700, 100, 700, 300, 1, 1, 1, 1);
    EXPECT_GT(pixel(700, 200).r, 0);
    EXPECT_EQ(pixel(690, 200), black);
}

TEST_F(DrawerTest, TranslationAccumulatesUntilTheNextFrame) {
    drawer->beginDrawing();
    drawer->translate(100, 0);
    drawer->translate(100, 50);
    drawer->fillRect(0, 0, 10, 10, 255, 0, 0, 255);
    EXPECT_EQ(pixel(205, 55), red);
    EXPECT_EQ(pixel(5, 5), black);
    drawer->endDrawing();
    drawer->beginDrawing();
    drawer->fillRect(0, 0, 10, 10, 0, 255, 0, 255);
    EXPECT_EQ(pixel(5, 5), green);
    EXPECT_EQ(pixel(205, 55), black);
}

TEST_F(DrawerTest, ViewportConfinesDrawingToItsOwnCoordinates) {
    open(1024, 768); // scale 0.8, band from row 64
    drawer->beginDrawing();
    drawer->setViewport(640, 400, 320, 200);
    drawer->fillRect(0, 0, 1280, 800, 255, 255, 255, 255); // clipped to the viewport
    drawer->fillRect(0, 0, 10, 10, 255, 0, 0, 255);
    // Logical (640, 400) is window pixel (512, 64 + 320); the rectangle is 256 x 160 pixels.
    EXPECT_EQ(pixel(513, 385), red);
    EXPECT_EQ(pixel(511, 450), black);
    EXPECT_EQ(pixel(767, 450), white);
    EXPECT_EQ(pixel(768, 450), black);
    EXPECT_EQ(pixel(600, 383), black);
    EXPECT_EQ(pixel(600, 543), white);
    EXPECT_EQ(pixel(600, 544), black);

    drawer->resetViewport();
    drawer->fillRect(0, 0, 10, 10, 0, 255, 0, 255);
    EXPECT_EQ(pixel(2, 66), green);
    GLint view[4];
    glGetIntegerv(GL_VIEWPORT, view);
    EXPECT_EQ(view[1], 64);
    EXPECT_EQ(view[3], 640);

    drawer->setViewport(0, 0, 1280, 800);
    glGetIntegerv(GL_VIEWPORT, view);
    EXPECT_EQ(view[0], 0);
    EXPECT_EQ(view[1], 64);
    EXPECT_EQ(view[2], 1024);
    EXPECT_EQ(view[3], 640);
}

TEST_F(DrawerTest, NearestFilteringKeepsTexelsSharp) {
    unsigned char* pixels = solid(2, 1, 255, 0, 0);
    pixels[4] = 0;
    pixels[6] = 255;
    drawer->setTexInterp(false);
    unsigned sharp = drawer->loadImage(pixels, 2, 1);
    drawer->setTexInterp(true);
    unsigned char* again = solid(2, 1, 255, 0, 0);
    again[4] = 0;
    again[6] = 255;
    unsigned smooth = drawer->loadImage(again, 2, 1);
    drawer->beginDrawing();
    drawer->drawImage(sharp, 0, 0, 100, 10, 1, 1, 1, 1);
    drawer->drawImage(smooth, 0, 20, 100, 10, 1, 1, 1, 1);
    EXPECT_EQ(pixel(99, 5), red);
    EXPECT_EQ(pixel(100, 5), blue);
    Rgb middle = pixel(100, 25);
    EXPECT_GT(middle.r, 60);
    EXPECT_GT(middle.b, 60);
}

TEST_F(DrawerTest, ScreenPixelsAreTheWindowBottomRowFirst) {
    drawer->beginDrawing();
    drawer->fillRect(0, 0, 10, 10, 255, 0, 0, 255);
    drawer->fillRect(1270, 790, 10, 10, 0, 0, 255, 255);
    std::unique_ptr<unsigned char[]> shot(drawer->getScreenPixels());
    auto at = [&](int x, int rowFromBottom) {
        const unsigned char* p = &shot[(static_cast<size_t>(rowFromBottom) * 1280 + x) * 3];
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(5, 795), red);
    EXPECT_EQ(at(1275, 5), blue);
    EXPECT_EQ(at(640, 400), black);
}

// The application retries without antialiasing when the first mode is refused, as here. SDL
// keeps the first window's OpenGL visual for later calls, so this runs in a process of its own
// that has not opened a window yet (the death-test machinery re-runs the program for just this
// test).
static void refuseThenRetry() {
    auto fail = [](const std::string& why) {
        std::cerr << why << std::endl;
        std::exit(1);
    };
    OpenGLDrawer::prepareWindowSystem();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        fail(std::string("no display: ") + SDL_GetError());
    OpenGLDrawer drawer(1280, 800);
    testing::internal::CaptureStdout();
    bool opened = drawer.initialise(1280, 800, false, 64);
    std::string output = testing::internal::GetCapturedStdout();
    if (opened) {
        std::cerr << "64 samples accepted" << std::endl;
        std::exit(0);
    }
    if (output.find("OpenGLDrawer: Display is 32bit.") == std::string::npos ||
        output.find("GLEW error: ") == std::string::npos)
        fail("first call said: " + output);

    OpenGLDrawer::forgetRefusedMode();
    testing::internal::CaptureStdout();
    opened = drawer.initialise(1280, 800, false, 0);
    output = testing::internal::GetCapturedStdout();
    if (!opened)
        fail("second call failed: " + output);
    if (output.find("Using GLEW version: ") == std::string::npos ||
        !drawer.getShadersAreSupported())
        fail("second call said: " + output);
    if (!drawer.getImage(OpenGLDrawer::lineImage))
        fail("no line image");

    unsigned handle = drawer.loadImage(solidPixels(16, 16, 0, 255, 0), 16, 16);
    drawer.beginDrawing();
    drawer.drawImage(handle, 100, 100);
    drawer.drawLine(300, 300, 400, 300, 1, 1, 1, 1);
    drawer.drawText("A", 500, 100, 32, 1, 1, 1, 1);
    unsigned char px[3][3];
    readFramePixels(108, 800 - 1 - 108, 1, 1, px[0]);
    readFramePixels(350, 800 - 1 - 300, 1, 1, px[1]);
    readFramePixels(516, 800 - 1 - 116, 1, 1, px[2]);
    if (px[0][0] != 0 || px[0][1] != 255 || px[0][2] != 0)
        fail("image not drawn");
    if (px[1][0] == 0)
        fail("line not drawn");
    if (px[2][0] != 255 || px[2][1] != 255 || px[2][2] != 255)
        fail("blank glyph not drawn");
    std::cerr << "first call refused, second call opened|64 samples accepted" << std::endl;
    std::exit(0);
}

TEST(DrawerFirstWindow, RefusedVideoModeReturnsFalseAndASecondCallOpensTheWindow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(refuseThenRetry(), testing::ExitedWithCode(0),
                "first call refused, second call opened|64 samples accepted");
}

// For a window that already exists: the viewport and state are redone, the glyphs go blank
// again, and nothing about the window or OpenGL itself is asked for.
TEST_F(DrawerTest, InitialiseLightRedoesTheViewportAndBlanksTheGlyphs) {
    drawer->loadGlyph(Drawer::GlyphA, solid(64, 64, 255, 0, 0), 64);
    const unsigned line = OpenGLDrawer::lineImage;
    testing::internal::CaptureStdout();
    drawer->initialiseLight(1024, 768);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    GLint view[4];
    glGetIntegerv(GL_VIEWPORT, view);
    EXPECT_EQ(view[1], 64);
    EXPECT_EQ(view[3], 640);
    EXPECT_EQ(drawer->getActualHeight(), 640);
    EXPECT_EQ(drawer->getGlyphImage(Drawer::GlyphA).width, 16);
    EXPECT_EQ(OpenGLDrawer::lineImage, line);

    drawer->initialiseLight(1280, 800);
    glGetIntegerv(GL_VIEWPORT, view);
    EXPECT_EQ(view[1], 0);
    EXPECT_EQ(view[3], 800);
    drawer->beginDrawing();
    drawer->drawText("A", 100, 100, 32, 1, 1, 1, 1);
    EXPECT_EQ(pixel(116, 116), white);
}

// A frame given a moment is finished and then held back until that moment before it is
// shown; the next frame, given none, is shown at once, and so is one whose moment has gone.
TEST_F(DrawerTest, AFrameGivenAMomentIsShownNoSooner) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point moment = Clock::now() + std::chrono::milliseconds(60);
    drawer->presentAt(moment);
    drawer->beginDrawing();
    drawer->fillRect(0, 0, 1280, 800, 255, 0, 0, 255);
    drawer->endDrawing();
    EXPECT_GE(Clock::now(), moment);
    EXPECT_GT(drawer->lastPresentWait(), Clock::duration::zero());

    for (const char* what : {"no moment", "a moment gone by"}) {
        if (std::string(what) == "a moment gone by")
            drawer->presentAt(Clock::now() - std::chrono::milliseconds(5));
        drawer->beginDrawing();
        drawer->endDrawing();
        EXPECT_EQ(drawer->lastPresentWait(), Clock::duration::zero()) << what;
    }
}
