// What the end of a playback says, for each way a playback can end: only the whole recording
// played with every digest equal, or a stop the player asked for, ends with status 0.
#include "app/ReplayVerdict.h"

#include <gtest/gtest.h>

namespace {

using End = ReplayVerdict::End;

struct Case {
    const char* what;
    ReplayVerdict::Facts facts;
    std::string line;
    int status;
};

} // namespace

TEST(ReplayVerdict, EachEndSaysWhereItStoppedAndWhatWasCompared) {
    const Case cases[] = {
        {"the whole recording",
         {End::RecordingEnd, 628, 628, 21, 628},
         "Replay: 628 frames played back, 21 digests equal to the recording.",
         0},
        {"a digest differed (said when found)", {End::Differed, 90, 628, 2, 60}, "", 1},
        {"the recording's Escape long before its end",
         {End::RecordedQuit, 62, 628, 2, 60},
         "Replay: the game ended at frame 62, the recording at frame 628; 2 digests equal up to "
         "frame 60.",
         1},
        {"the song ended first",
         {End::GameEnded, 500, 628, 16, 480},
         "Replay: the game ended at frame 500, the recording at frame 628; 16 digests equal up "
         "to frame 480.",
         1},
        {"the player stopped it",
         {End::Stopped, 61, 628, 2, 60},
         "Replay: stopped at frame 61 of 628; 2 digests equal so far.",
         0},
        {"a recording cut short",
         {End::CutShort, 360, 360, 12, 360},
         "Replay: the recording is cut short after frame 360: 12 digests equal up to frame 360, "
         "the last verified.",
         1},
        {"the display went away",
         {End::DisplayLost, 75, 628, 1, 30},
         "Replay: the display went away at frame 75 of 628; 1 digest equal up to frame 30.",
         1},
    };
    for (const Case& c : cases) {
        ReplayVerdict verdict = ReplayVerdict::of(c.facts);
        EXPECT_EQ(verdict.line, c.line) << c.what;
        EXPECT_EQ(verdict.status, c.status) << c.what;
    }
}
