#include "DrawerFixture.h"
#include "StdoutCapture.h"
#include "drawing/ShaderPrograms.h"

#include <algorithm>

namespace {
const std::string shaders = std::string(QW_SOURCE_DIR) + "/tests/fixtures/shaders/";
}

TEST_F(DrawerTest, ShaderChangesTheOutputThroughShaderParam) {
    ASSERT_TRUE(drawer->getShadersAreSupported());
    unsigned image = loadSolid(32, 32, 255, 255, 255);
    unsigned second = loadSolid(32, 32, 255, 0, 255);

    testing::internal::CaptureStdout();
    unsigned program = drawer->loadShader(shaders + "tint.vert", shaders + "tint.frag");
    std::string log = testing::internal::GetCapturedStdout();
    ASSERT_NE(program, 0u);
    EXPECT_EQ(log.find("OpenGLDrawer Shader InfoLog:\n----------------------------\n" + shaders +
                       "tint.vert:\n"),
              0u)
        << log;
    EXPECT_NE(log.find(shaders + "tint.frag:\n"), std::string::npos);

    drawer->beginDrawing();
    drawer->useShader(program, 0.25f);
    drawer->drawImage(image, 0, 0);
    // Until a second image is bound, "second" samples unit 0 like "base".
    EXPECT_TRUE(near(pixel(10, 10), Rgb{64, 255, 191}));
    drawer->useSecondImage(second);
    drawer->drawImage(image, 100, 0);
    EXPECT_TRUE(near(pixel(110, 10), Rgb{64, 0, 191}));
    drawer->useShader(program, 1.0f);
    drawer->drawSubImage(image, 200, 0, 0, 0, 1, 1);
    EXPECT_TRUE(near(pixel(210, 10), Rgb{255, 0, 0}));
    drawer->useShader(0, 0.0f);
    drawer->useSecondImage(0);
    drawer->drawImage(image, 300, 0);
    EXPECT_EQ(pixel(310, 10), white);
}

TEST_F(DrawerTest, ShaderCompileErrorsAreOnlyShownInTheLog) {
    testing::internal::CaptureStdout();
    unsigned program = drawer->loadShader(shaders + "tint.vert", shaders + "broken.frag");
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(program, 0u);
    const std::string fragmentHeading = shaders + "broken.frag:\n";
    size_t at = log.find(fragmentHeading);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_GT(log.size(), at + fragmentHeading.size() + 5) << "no compiler complaint: " << log;

    EXPECT_EQ(ShaderPrograms::loadShaderFile(shaders + "no-such.frag"), "");
    EXPECT_EQ(ShaderPrograms::loadShaderFile(""), "");
    EXPECT_EQ(ShaderPrograms::loadShaderFile(shaders + "broken.frag").substr(0, 11), "void main()");
}

// Forced to the do-nothing table, every call stays valid and plain drawing is unaffected.
TEST_F(DrawerTest, WithoutShadersTheFallbacksKeepEveryDrawValid) {
    delete drawer;
    drawer = new OpenGLDrawer(1280, 800);
    drawer->setShadersDisabled(true);
    StdoutCapture captured;
    ASSERT_TRUE(drawer->initialise(1280, 800, false, 0));
    std::string output = captured.take();
    EXPECT_NE(output.find("Shader support: OpenGL shaders *NOT* available.\n"), std::string::npos);
    EXPECT_EQ(output.find("Shader support: OpenGL shaders available."), std::string::npos);
    EXPECT_FALSE(drawer->getShadersAreSupported());

    EXPECT_EQ(drawer->loadShader(shaders + "tint.vert", shaders + "tint.frag"), 0u);
    unsigned image = loadSolid(32, 32, 0, 255, 0);
    float square[] = {0, 0, 20, 0, 20, 20, 0, 20};
    int polygon = drawer->loadPoly(square, 4);
    glGetError();
    drawer->beginDrawing();
    drawer->useShader(5, 0.5f);
    drawer->useSecondImage(image);
    drawer->drawImage(image, 0, 0);
    drawer->drawSubImage(image, 100, 0, 0, 0, 1, 1);
    drawer->drawPoly(polygon, image, 200, 0, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(pixel(10, 10), green);
    EXPECT_EQ(pixel(110, 10), green);
    EXPECT_EQ(pixel(210, 10), green);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const ShaderPrograms::Uniform1iFunction null1i = ShaderPrograms::nullUniform1i;
    null1i(3, 4); // the stand-ins take the real arguments and do nothing
    EXPECT_EQ(ShaderPrograms::nullCreateShaderObject(1), 0u);
    EXPECT_EQ(ShaderPrograms::nullCreateProgramObject(), 0u);
    EXPECT_EQ(ShaderPrograms::nullGetUniformLocation(1, "base"), 0);
}

// A white image, modulated by a red second image, for one frame only.
TEST_F(DrawerTest, SecondImageModulatesForOneFrameOnly) {
    unsigned image = loadSolid(32, 32, 255, 255, 255);
    unsigned tint = loadSolid(32, 32, 255, 0, 0);
    float square[] = {0, 0, 32, 0, 32, 32, 0, 32};
    int polygon = drawer->loadPoly(square, 4);

    drawer->beginDrawing();
    drawer->useSecondImage(tint);
    drawer->drawImage(image, 0, 0);
    drawer->drawSubImage(image, 100, 0, 0, 0, 1, 1);
    drawer->drawPoly(polygon, image, 200, 0, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(pixel(10, 10), red);
    EXPECT_EQ(pixel(110, 10), red);
    EXPECT_EQ(pixel(210, 20), red);
    drawer->useSecondImage(0);
    drawer->drawImage(image, 300, 0);
    EXPECT_EQ(pixel(310, 10), white);
    drawer->useSecondImage(tint);
    drawer->endDrawing();

    drawer->beginDrawing();
    drawer->drawImage(image, 0, 0);
    drawer->drawPoly(polygon, image, 200, 0, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(pixel(10, 10), white);
    EXPECT_EQ(pixel(210, 20), white);

    drawer->releaseImage(tint); // a second image that is no longer loaded is ignored
    drawer->useSecondImage(tint);
    drawer->drawImage(image, 400, 0);
    EXPECT_EQ(pixel(410, 10), white);
}

// Source (200, 100, 50) at alpha 0.5 over the background (100, 150, 200).
TEST_F(DrawerTest, BlendModesCombineSourceAndDestination) {
    unsigned image = loadSolid(16, 16, 255, 255, 255);
    const float sr = 200, sg = 100, sb = 50, sa = 0.5f;
    const float dr = 100, dg = 150, db = 200;
    auto clamp = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    struct Case {
        const char* name;
        Drawer::BlendMode mode;
        Rgb expected;
    } cases[] = {
        {"alpha", Drawer::Alpha,
         Rgb{clamp(sr * sa + dr * (1 - sa)), clamp(sg * sa + dg * (1 - sa)),
             clamp(sb * sa + db * (1 - sa))}},
        {"additive", Drawer::Additive,
         Rgb{clamp(sr * sa + dr), clamp(sg * sa + dg), clamp(sb * sa + db)}},
        {"subtractive", Drawer::Subtractive,
         Rgb{clamp(dr * sa - sr * dr / 255), clamp(dg * sa - sg * dg / 255),
             clamp(db * sa - sb * db / 255)}},
    };
    drawer->beginDrawing();
    int x = 0;
    for (const Case& c : cases) {
        drawer->setBlendMode(Drawer::Alpha);
        drawer->fillRect(x, 0, 16, 16, 100, 150, 200, 255);
        drawer->setBlendMode(c.mode);
        drawer->drawImage(image, x, 0, 1, 1, sr / 255, sg / 255, sb / 255, sa);
        EXPECT_TRUE(near(pixel(x + 8, 8), c.expected)) << c.name;
        x += 20;
    }
    // A value outside the three changes nothing: still subtractive.
    drawer->setBlendMode(Drawer::Alpha);
    drawer->fillRect(x, 0, 16, 16, 100, 150, 200, 255);
    drawer->setBlendMode(Drawer::Subtractive);
    drawer->setBlendMode(static_cast<Drawer::BlendMode>(7));
    drawer->drawImage(image, x, 0, 1, 1, sr / 255, sg / 255, sb / 255, sa);
    EXPECT_TRUE(near(pixel(x + 8, 8), cases[2].expected));
    drawer->setBlendMode(Drawer::Alpha);
}

TEST_F(DrawerTest, InitialiseStartsWithAlphaBlending) {
    unsigned image = loadSolid(16, 16, 255, 255, 255);
    drawer->beginDrawing();
    drawer->fillRect(0, 0, 16, 16, 0, 0, 200, 255);
    drawer->drawImage(image, 0, 0, 1, 1, 1, 0, 0, 0.5f);
    EXPECT_TRUE(near(pixel(8, 8), Rgb{128, 0, 100}));
}

TEST_F(DrawerTest, PolygonCentroidAndTextureCoordinates) {
    float square[] = {0, 0, 100, 0, 100, 100, 0, 100};
    int handle = drawer->loadPoly(square, 4);
    EXPECT_EQ(handle, 0);
    const OpenGLDrawer::Polygon& p = drawer->getPolygon(0);
    ASSERT_EQ(p.count, 5);
    const float x[] = {50, 0, 100, 100, 0}, y[] = {50, 0, 0, 100, 100};
    const float u[] = {0.5f, 0, 1, 1, 0}, v[] = {0.5f, 0, 0, 1, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(p.x[i], x[i]) << i;
        EXPECT_FLOAT_EQ(p.y[i], y[i]) << i;
        EXPECT_FLOAT_EQ(p.u[i], u[i]) << i;
        EXPECT_FLOAT_EQ(p.v[i], v[i]) << i;
    }

    // The first point has the largest x and still gets u = 1.
    float triangle[] = {90, 30, 0, 0, 30, 60};
    EXPECT_EQ(drawer->loadPoly(triangle, 3), 1);
    const OpenGLDrawer::Polygon& t = drawer->getPolygon(1);
    EXPECT_FLOAT_EQ(t.u[1], 1.0f);
    EXPECT_FLOAT_EQ(t.u[2], 0.0f);
    EXPECT_FLOAT_EQ(t.u[3], 30.0f / 90.0f);
    EXPECT_FLOAT_EQ(t.x[0], 40.0f);
    EXPECT_FLOAT_EQ(t.y[0], 30.0f);
    EXPECT_FLOAT_EQ(t.u[0], 40.0f / 90.0f);
    EXPECT_FLOAT_EQ(t.v[0], 0.5f);
}

// A left-red, right-green image on the triangle (100, 0), (0, 0), (0, 100) drawn at (200, 100).
TEST_F(DrawerTest, PolygonCoversItsShapeAndMapsTheImageOverItsBox) {
    unsigned char* pixels = solidPixels(64, 64, 255, 0, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 32; x < 64; ++x) {
            pixels[(y * 64 + x) * 4] = 0;
            pixels[(y * 64 + x) * 4 + 1] = 255;
        }
    unsigned image = drawer->loadImage(pixels, 64, 64);
    float triangle[] = {100, 0, 0, 0, 0, 100};
    int polygon = drawer->loadPoly(triangle, 3);
    drawer->beginDrawing();
    drawer->drawPoly(polygon, image, 200, 100, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(pixel(210, 110), red);
    EXPECT_EQ(pixel(270, 110), green);
    EXPECT_EQ(pixel(210, 180), red);
    EXPECT_EQ(pixel(290, 190), black); // beyond the hypotenuse
    EXPECT_EQ(pixel(260, 160), black);
    int covered = 0;
    std::vector<unsigned char> box = region(200, 100, 100, 100);
    for (size_t i = 0; i < box.size(); i += 3)
        covered += !(box[i] == 0 && box[i + 1] == 0 && box[i + 2] == 0);
    EXPECT_NEAR(covered, 5000, 150);

    // Scaled by 2 the triangle covers four times the area.
    drawer->beginDrawing();
    drawer->drawPoly(polygon, image, 0, 0, 2, 2, 1, 1, 1, 1);
    EXPECT_EQ(pixel(10, 180), red);
    EXPECT_EQ(pixel(190, 5), green);
}

TEST_F(DrawerTest, PolygonWithAnUnloadedImageOrHandleDrawsNothing) {
    unsigned image = loadSolid(8, 8, 255, 255, 255);
    float square[] = {0, 0, 100, 0, 100, 100, 0, 100};
    int polygon = drawer->loadPoly(square, 4);
    drawer->beginDrawing();
    drawer->drawPoly(polygon, 999, 0, 0, 1, 1, 1, 1, 1, 1);
    drawer->drawPoly(polygon + 1, image, 0, 0, 1, 1, 1, 1, 1, 1);
    drawer->drawPoly(polygon, 0, 0, 0, 1, 1, 1, 1, 1, 1);
    std::vector<unsigned char> box = region(0, 0, 120, 120);
    EXPECT_EQ(std::count(box.begin(), box.end(), 0), static_cast<long>(box.size()));
    EXPECT_EQ(drawer->loadPoly(square, 0), -1);
    EXPECT_EQ(drawer->getPolygonCount(), 1u);
}
