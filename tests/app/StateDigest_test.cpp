// The state digest as a replay compares it: hashes that are the same on every machine, and the
// first entry that parts from a recording named with what it holds now.
#include "app/StateDigest.h"

#include <gtest/gtest.h>

TEST(StateDigest, HashesAreFnv1aOnEveryMachine) {
    // The published FNV-1a test values: a replay file holds these hashes.
    EXPECT_EQ(StateDigest::hash(""), 0x811c9dc5u);
    EXPECT_EQ(StateDigest::hash("a"), 0xe40c292cu);
    EXPECT_EQ(StateDigest::hash("foobar"), 0xbf9cf968u);
}

TEST(StateDigest, NamesTheFirstEntryThatDiffers) {
    StateDigest now;
    now.add("random counter", "17");
    now.add("hospital objects", "2");
    now.add("hospital object 0", "PresentPlayer at 640 400");
    now.add("hospital object 1", "Nurse at 387 721");
    now.add("hospital text", "Two lines\nof dialogue");
    const std::vector<uint32_t> same = now.hashes();

    struct Case {
        const char* what;
        std::vector<uint32_t> recorded;
        std::string difference;
    };
    auto changed = [&](std::size_t index) {
        std::vector<uint32_t> hashes = same;
        hashes[index] ^= 1;
        return hashes;
    };
    const Case cases[] = {
        {"equal", same, ""},
        {"one object", changed(2), "hospital object 0 differs, now PresentPlayer at 640 400"},
        {"the first of two",
         [&] {
             std::vector<uint32_t> hashes = changed(1);
             hashes[3] ^= 1;
             return hashes;
         }(),
         "hospital objects differs, now 2"},
        {"one entry fewer recorded",
         {same[0], same[1], same[2]},
         "hospital object 1 is new: Nurse at 387 721"},
        {"one entry more recorded",
         {same[0], same[1], same[2], same[3], same[4], 7},
         "the recording has 1 more entries"},
        {"a text of two lines, told in one", changed(4),
         "hospital text differs, now Two lines of dialogue"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(now.differenceFrom(c.recorded), c.difference) << c.what;
}
