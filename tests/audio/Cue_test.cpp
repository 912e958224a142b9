#include "audio/Cue.h"

#include <gtest/gtest.h>

#include <string>

// The cue file and a replay each have their own words; a word of one is not a word of the
// other, and a misspelt word names no cue rather than some other one.
TEST(Cue, EachWordNamesItsCueAndNoOther) {
    struct Case {
        std::string word;
        std::optional<Cue> inReplay;
        std::optional<Cue> inCueFile;
    };
    const Case cases[] = {
        {"Present", Cue::Present, std::nullopt},    {"Future", Cue::Future, std::nullopt},
        {"TeaBreak", Cue::TeaBreak, Cue::TeaBreak}, {"End", Cue::End, Cue::End},
        {"Slide", std::nullopt, Cue::Present},      {"Vocals", std::nullopt, Cue::Present},
        {"Drums", std::nullopt, Cue::Future},       {"present", std::nullopt, std::nullopt},
        {"End ", std::nullopt, std::nullopt},       {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cueNamed(c.word), c.inReplay) << '"' << c.word << '"';
        EXPECT_EQ(cueOfFileWord(c.word), c.inCueFile) << '"' << c.word << '"';
    }
    for (Cue cue : {Cue::Present, Cue::Future, Cue::TeaBreak, Cue::End})
        EXPECT_EQ(cueNamed(cueName(cue)), cue) << cueName(cue);
}
