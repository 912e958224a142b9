#pragma once

#include <map>
#include <string>

// When the tea break comes, read from the song's cue list (time in seconds to cue word), so
// that the ward can be told ahead of the cue itself; the ward then counts steps, which a replay
// repeats exactly.
class TeaBreakForecast {
  public:
    // The steps from the start of hospital visit `visit` (1 for the first) to the tea-break cue
    // that falls in that visit, before the song turns back to the future; -1 when none does.
    static int stepsAfterVisit(const std::map<float, std::string>& cues, int visit);
};
