#include "app/TeaBreakForecast.h"

#include "app/StepSchedule.h"

#include <gtest/gtest.h>

TEST(TeaBreakForecast, CountsFromTheStartOfTheVisitItFallsIn) {
    // The shape of the song: the tea break in the second visit, 25 s after it begins.
    const std::map<float, std::string> song = {
        {35, "Slide"},  {85, "Drums"},  {105, "Vocals"}, {130, "TeaBreak"},
        {155, "Drums"}, {175, "Slide"}, {225, "Drums"},  {395, "End"},
    };
    const int perSecond = StepSchedule::StepsPerSecond;
    EXPECT_EQ(TeaBreakForecast::stepsAfterVisit(song, 2), 25 * perSecond);
    for (int visit : {0, 1, 3, 4})
        EXPECT_EQ(TeaBreakForecast::stepsAfterVisit(song, visit), -1) << visit;

    // A word the game does not answer counts for nothing; a tea break while in the future, or
    // no visit before it, has no visit to fall in.
    const std::map<float, std::string> odd = {
        {10, "TeaBreak"}, {20, "Slide"}, {21, "Whistle"},  {22.5f, "Vocals"},
        {30, "TeaBreak"}, {40, "Drums"}, {50, "TeaBreak"},
    };
    EXPECT_EQ(TeaBreakForecast::stepsAfterVisit(odd, 1), 10 * perSecond)
        << "a second present cue is the same visit";
    EXPECT_EQ(TeaBreakForecast::stepsAfterVisit(odd, 2), -1);
    EXPECT_EQ(TeaBreakForecast::stepsAfterVisit({}, 1), -1);
}
