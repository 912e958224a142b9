#include "app/ReplayVerdict.h"

namespace {

std::string digests(int count) {
    return std::to_string(count) + (count == 1 ? " digest" : " digests");
}

} // namespace

ReplayVerdict ReplayVerdict::of(const Facts& f) {
    const std::string frame = std::to_string(f.frame);
    const std::string end = std::to_string(f.recordingEnd);
    const std::string verified = std::to_string(f.lastVerified);
    switch (f.end) {
    case End::RecordingEnd:
        return {"Replay: " + frame + " frames played back, " + digests(f.digestsEqual) +
                    " equal to the recording.",
                0};
    case End::Differed:
        return {"", 1};
    case End::RecordedQuit:
    case End::GameEnded:
        return {"Replay: the game ended at frame " + frame + ", the recording at frame " + end +
                    "; " + digests(f.digestsEqual) + " equal up to frame " + verified + ".",
                1};
    case End::Stopped:
        return {"Replay: stopped at frame " + frame + " of " + end + "; " +
                    digests(f.digestsEqual) + " equal so far.",
                0};
    case End::CutShort:
        return {"Replay: the recording is cut short after frame " + end + ": " +
                    digests(f.digestsEqual) + " equal up to frame " + verified +
                    ", the last verified.",
                1};
    case End::DisplayLost:
        return {"Replay: the display went away at frame " + frame + " of " + end + "; " +
                    digests(f.digestsEqual) + " equal up to frame " + verified + ".",
                1};
    }
    return {"", 1};
}
