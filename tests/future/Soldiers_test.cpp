#include "future/Soldiers.h"

#include "RecordingDrawer.h"

#include <gtest/gtest.h>
#include <set>

TEST(Soldiers, AreOneBlockThatStaysPut) {
    Soldiers soldiers;
    EXPECT_EQ(soldiers.getX(), 870.0f);
    EXPECT_EQ(soldiers.getY(), 314.0f);
    EXPECT_EQ(soldiers.getWidth(), 288.0f);
    EXPECT_EQ(soldiers.getHeight(), 276.0f);
    EXPECT_FALSE(soldiers.isStatic());
    EXPECT_EQ(soldiers.getName(), "Soldiers");
    EXPECT_EQ(soldiers.message("Interact"), "");
    soldiers.move(nullptr);
    EXPECT_EQ(soldiers.getX(), 870.0f);
    soldiers.setPosition(1, 2);
    EXPECT_EQ(soldiers.getX(), 1.0f);
    EXPECT_EQ(soldiers.getY(), 2.0f);
}

TEST(Soldiers, SixteenMarchInStepOneStepPerFrame) {
    RecordingDrawer drawer;
    Soldiers soldiers;
    soldiers.loadTextures(&drawer);
    std::vector<RecordingDrawer::Call> loads = drawer.callsOf("loadImage");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].args, (std::vector<float>{214, 128}));
    EXPECT_TRUE(soldiers.getWalk().isWalking());

    std::vector<float> stepOfFrame;
    for (int frame = 0; frame < 41; ++frame) {
        drawer.clear();
        soldiers.draw(&drawer);
        ASSERT_EQ(drawer.calls.size(), 16u);
        std::set<float> steps;
        for (const RecordingDrawer::Call& call : drawer.calls) {
            EXPECT_EQ(call.op, "drawSubImage");
            EXPECT_EQ(call.handle, loads[0].handle);
            steps.insert(call.args[2]);
        }
        ASSERT_EQ(steps.size(), 1u) << "frame " << frame; // all sixteen in step
        stepOfFrame.push_back(*steps.begin());
    }
    // Ten drawn frames per step: stand, step, stand, other step, stand again.
    EXPECT_EQ(stepOfFrame[8], 0.0f);
    EXPECT_EQ(stepOfFrame[9], 0.33f);
    EXPECT_EQ(stepOfFrame[19], 0.0f);
    EXPECT_EQ(stepOfFrame[29], 0.66f);
    EXPECT_EQ(stepOfFrame[39], 0.0f);

    // Four rows of four, 80 apart across and 69 down.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(drawer.calls[i].args[0], 870.0f + 80 * (i % 4)) << i;
        EXPECT_EQ(drawer.calls[i].args[1], 314.0f + 69 * (i / 4)) << i;
    }
}
