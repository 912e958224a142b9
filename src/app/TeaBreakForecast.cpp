#include "app/TeaBreakForecast.h"

#include "app/StepSchedule.h"
#include "audio/Cue.h"

#include <cmath>

int TeaBreakForecast::stepsAfterVisit(const std::map<float, std::string>& cues, int visit) {
    int visits = 0;
    float visitStart = 0.0f;
    bool inVisit = false;
    for (const auto& [time, word] : cues) {
        const std::optional<Cue> cue = cueOfFileWord(word);
        if (!cue)
            continue;
        if (*cue == Cue::Present && !inVisit) {
            inVisit = true;
            visitStart = time;
            ++visits;
        } else if (*cue == Cue::Future || *cue == Cue::End) {
            inVisit = false;
        } else if (*cue == Cue::TeaBreak && inVisit && visits == visit) {
            return static_cast<int>(std::lround((time - visitStart) *
                                                static_cast<float>(StepSchedule::StepsPerSecond)));
        }
    }
    return -1;
}
