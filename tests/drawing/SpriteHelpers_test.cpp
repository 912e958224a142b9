#include "drawing/WalkAnimation.h"

#include "RecordingDrawer.h"

#include <gtest/gtest.h>

namespace {

// The frame drawn by each call, read back from its drawSubImage.
std::vector<float> drawnFrames(WalkAnimation& walk, RecordingDrawer& drawer, int draws,
                               bool advance = true) {
    std::vector<float> starts;
    for (int i = 0; i < draws; ++i) {
        drawer.clear();
        walk.draw(&drawer, 10, 20, advance);
        starts.push_back(drawer.calls.at(0).args[2]);
    }
    return starts;
}

std::vector<float> repeat(float value, int times) {
    return std::vector<float>(times, value);
}

std::vector<float> join(std::initializer_list<std::vector<float>> parts) {
    std::vector<float> all;
    for (const std::vector<float>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

TEST(WalkAnimation, DrawsOneThirdOfTheStripAtItsPixelSize) {
    RecordingDrawer drawer;
    WalkAnimation walk;
    walk.setImage(7);
    walk.draw(&drawer, 10, 20, true);
    ASSERT_EQ(drawer.calls.size(), 1u);
    const RecordingDrawer::Call& call = drawer.calls[0];
    EXPECT_EQ(call.op, "drawSubImage");
    EXPECT_EQ(call.handle, 7u);
    EXPECT_EQ(call.args, (std::vector<float>{10, 20, 0.0f, 0, 0.33f, 1, 1, 1, 1, 1}));
}

// The countdown is taken before the frame is drawn, so after start the first stand shows for
// nine draws, then step, stand, other step for ten each; the 40th and 41st draws stand again.
TEST(WalkAnimation, WalkingCyclesStandStepStandOtherStep) {
    RecordingDrawer drawer;
    WalkAnimation walk;
    walk.start();
    std::vector<int> frames;
    std::vector<float> starts;
    for (int i = 0; i < 41; ++i) {
        drawer.clear();
        walk.draw(&drawer, 0, 0, true);
        frames.push_back(walk.getFrame());
        starts.push_back(drawer.calls[0].args[2]);
    }
    std::vector<int> expectedFrames;
    for (int i = 0; i < 41; ++i)
        expectedFrames.push_back(i < 9 ? 0 : i < 19 ? 1 : i < 29 ? 2 : i < 39 ? 3 : 0);
    EXPECT_EQ(frames, expectedFrames);
    EXPECT_EQ(starts, join({repeat(0.0f, 9), repeat(0.33f, 10), repeat(0.0f, 10), repeat(0.66f, 10),
                            repeat(0.0f, 2)}));
}

TEST(WalkAnimation, StartRestartsTheCountdownAndStopStands) {
    RecordingDrawer drawer;
    WalkAnimation walk;
    EXPECT_EQ(drawnFrames(walk, drawer, 30), repeat(0.0f, 30)) << "not walking: no advance";

    walk.start();
    drawnFrames(walk, drawer, 15); // frame 1, five draws into it
    ASSERT_EQ(walk.getFrame(), 1);
    walk.start(); // keeps the frame, ten more draws before the next
    EXPECT_EQ(drawnFrames(walk, drawer, 10), join({repeat(0.33f, 9), repeat(0.0f, 1)}));
    EXPECT_EQ(walk.getFrame(), 2);

    drawnFrames(walk, drawer, 10);
    ASSERT_EQ(walk.getFrame(), 3);
    EXPECT_EQ(drawnFrames(walk, drawer, 25, false), repeat(0.66f, 25)) << "advance false";
    walk.stop();
    EXPECT_FALSE(walk.isWalking());
    EXPECT_EQ(drawnFrames(walk, drawer, 12), repeat(0.0f, 12));
}
