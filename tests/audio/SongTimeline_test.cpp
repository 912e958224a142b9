// The real song and its cue file: the cues must tell the story's shape, on the song's own
// clock (a cue written for time T fires at song position T - 5 s).
#include "audio/Music.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

const float startDelay = 5.0f;

double songLength(const std::string& path) {
    OggVorbis_File vorbis;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    if (ov_open(file, &vorbis, nullptr, 0) != 0) {
        fclose(file);
        return 0;
    }
    double seconds = ov_time_total(&vorbis, 0);
    ov_clear(&vorbis);
    return seconds;
}

} // namespace

TEST(SongTimeline, CuesTellTheWholeStory) {
    std::string sounds = std::string(QW_SOURCE_DIR) + "/data/sounds/";
    std::map<float, std::string> cues = Music::readCues(sounds + "times.txt");
    double length = songLength(sounds + "music.ogg");
    ASSERT_GT(length, 300.0) << "five to seven minutes";
    ASSERT_LT(length, 420.0);

    const std::set<std::string> names = {"Slide", "Vocals", "Drums", "TeaBreak", "End"};
    struct Visit {
        float start, end;
        std::string opener;
    };
    std::vector<Visit> visits;
    std::vector<float> teaBreaks;
    bool inHospital = false;
    float lastTime = 0;
    for (const auto& [time, name] : cues) {
        ASSERT_TRUE(names.count(name)) << "unknown cue " << name;
        float position = time - startDelay;
        EXPECT_GE(position, 0.0f);
        EXPECT_LE(position, length) << name << " lies beyond the song";
        ASSERT_NE(lastTime, -1.0f) << "nothing may follow End";
        if (name == "Slide" || name == "Vocals") {
            ASSERT_FALSE(inHospital) << name << " at " << time << " while already in the ward";
            if (!visits.empty()) {
                EXPECT_NE(visits.back().opener, name) << "Slide and Vocals take turns";
                EXPECT_GE(position - visits.back().end, 15.0f) << "a future stretch too short";
            } else {
                EXPECT_GE(position, 25.0f) << "time for the title and the veil first";
            }
            visits.push_back({position, 0, name});
            inHospital = true;
        } else if (name == "Drums") {
            ASSERT_TRUE(inHospital) << "Drums at " << time << " outside a visit";
            visits.back().end = position;
            EXPECT_GE(visits.back().end - visits.back().start, 40.0f) << "a visit too short";
            inHospital = false;
        } else if (name == "TeaBreak") {
            ASSERT_TRUE(inHospital) << "the tea break belongs to a visit";
            EXPECT_GE(visits.size(), 2u) << "not in the first visit";
            teaBreaks.push_back(position);
        } else if (name == "End") {
            EXPECT_FALSE(inHospital);
            lastTime = -1.0f;
        }
    }
    EXPECT_EQ(lastTime, -1.0f) << "the song ends with End";
    EXPECT_GE(visits.size(), 5u);
    ASSERT_EQ(teaBreaks.size(), 1u);
    for (const Visit& visit : visits)
        if (teaBreaks[0] > visit.start && teaBreaks[0] < visit.end) {
            EXPECT_GE(visit.end - teaBreaks[0], 10.0f)
                << "the nurses need time to reach the machine";
        }
}
