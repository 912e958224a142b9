#pragma once

#include <string>
#include <vector>

// Compares what a sound server received (a WAV recording) with the decoded song the game plays,
// to tell whether the player heard the song whole: aligned on the music's start, how alike the
// two are and how much silence the stream let in.
class SongPlayback {
  public:
    struct Measure {
        bool aligned = false;
        double startSeconds = 0.0;    // where the music begins in the recording
        double comparedSeconds = 0.0; // from there to the recording's last sound
        double correlation = 0.0;     // over the compared span, both channels
        int gaps = 0;                 // runs of at least 2 ms of silence where the song sounds
        double longestGapSeconds = 0.0;
        double silentFraction = 0.0; // of the compared span
        int slips = 0;               // places where the recording lost or repeated frames
        std::string describe() const;
    };

    // The song (Ogg Vorbis, stereo) as the game plays it: from `firstFrame` on.
    SongPlayback(const std::string& songPath, long firstFrame);

    bool isLoaded() const { return !song.empty(); }
    int getRate() const { return rate; }
    Measure compare(const std::string& wavPath) const;
    // 32-bit float or 16-bit stereo WAV as interleaved floats; empty when unreadable.
    static std::vector<float> readWav(const std::string& path, int& rate);

  private:
    std::vector<float> song; // interleaved stereo, from firstFrame on
    int rate = 0;
};
