#include "future/StaticImages.h"
#include "platform/Random.h"

#include "RecordingDrawer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(StaticImages, CoordOkayKeepsClearOfTwoRectangles) {
    struct Case {
        float x, y;
        bool okay;
    } cases[] = {
        {148, 100, true},     {300, 400, true},     {149, 0, false},      {500, 346, false},
        {500, 400, false},    {938, 100, true},     {937.9f, 100, false}, {500, -1, true},
        {500, -0.5f, false},  {500, 345.9f, false}, {316, 400, true},     {784, 400, true},
        {317, 344.1f, false}, {500, 344, false},    {500, 530, true},     {500, 529.9f, false},
        {0, 0, true},         {1280, 800, true},    {100, 450, true},     {900, 450, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StaticImages::coordOkay(c.x, c.y), c.okay) << c.x << ", " << c.y;
}

// One draw for the picture, then pairs for x and y until the place is allowed.
TEST(StaticImages, AddImagesDrawsFromTheSharedSourceInOrder) {
    Random& random = Random::getGlobal();
    const int32_t seed = 424242;
    random.setCounter(seed);
    struct Expected {
        unsigned image;
        float x, y;
    };
    std::vector<Expected> expected;
    const unsigned handles[] = {11, 12, 13};
    for (int i = 0; i < 200; ++i) {
        unsigned image = handles[static_cast<int>(random.nextUnit() * 2.999f)];
        float x, y;
        do {
            x = random.nextUnit() * 1280.0f;
            y = random.nextUnit() * 800.0f;
        } while (!StaticImages::coordOkay(x, y));
        expected.push_back(Expected{image, x, y});
    }
    const int32_t after = random.getCounter();

    random.setCounter(seed);
    StaticImages images(11, 12, 13);
    images.addImages(0);
    EXPECT_EQ(random.getCounter(), seed) << "addImages(0) draws nothing";
    EXPECT_TRUE(images.getPlaced().empty());
    images.addImages(150);
    images.addImages(50);
    EXPECT_EQ(random.getCounter(), after);
    ASSERT_EQ(images.getPlaced().size(), 200u);
    int used[3] = {0, 0, 0};
    for (size_t i = 0; i < expected.size(); ++i) {
        const StaticImages::Image& placed = images.getPlaced()[i];
        EXPECT_EQ(placed.image, expected[i].image) << i;
        EXPECT_EQ(placed.x, expected[i].x) << i;
        EXPECT_EQ(placed.y, expected[i].y) << i;
        EXPECT_GE(placed.x, 0.0f);
        EXPECT_LE(placed.x, 1280.0f);
        EXPECT_GE(placed.y, 0.0f);
        EXPECT_LE(placed.y, 800.0f);
        EXPECT_TRUE(StaticImages::coordOkay(placed.x, placed.y));
        ++used[placed.image - 11];
    }
    EXPECT_GT(after - seed, 3 * 200) << "some places were refused and drawn again";
    for (int count : used)
        EXPECT_GT(count, 30);
}

TEST(StaticImages, DrawsEveryPlacedImageInOrderAndClearEmpties) {
    Random::getGlobal().setCounter(99);
    StaticImages images(5, 6, 7);
    images.addImages(4);
    RecordingDrawer drawer;
    images.draw(&drawer);
    ASSERT_EQ(drawer.calls.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const StaticImages::Image& placed = images.getPlaced()[i];
        EXPECT_EQ(drawer.calls[i].op, "drawImage");
        EXPECT_EQ(drawer.calls[i].handle, placed.image);
        EXPECT_EQ(drawer.calls[i].args, (std::vector<float>{placed.x, placed.y, 1, 1, 1, 1, 1, 1}));
    }
    images.clear();
    drawer.clear();
    images.draw(&drawer);
    EXPECT_TRUE(drawer.calls.empty());
}
