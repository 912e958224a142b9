#pragma once

#include <string>

// What the end of a playback says: one line and the program's status. Success (status 0) is
// only a playback that went the recording's whole way with every digest equal, or one that the
// player stopped on purpose; every other end says where the playback stopped and how much of
// the recording it checked.
struct ReplayVerdict {
    enum class End {
        RecordingEnd, // the recording's end reached, its last digest equal
        Differed,     // a digest differed: that line was said when it was found
        RecordedQuit, // the recording's own keys ended the game before its end record
        GameEnded,    // the game ended by itself (its song's end) before the recording did
        Stopped,      // stopped by the player (a live Escape, the window closed, a signal)
        CutShort,     // the last digest of a recording that has no end record reached
        DisplayLost,  // the display went away during the playback
    };
    struct Facts {
        End end = End::Stopped;
        int frame = 0;        // frames drawn when the playback ended
        int recordingEnd = 0; // the recording's last frame
        int digestsEqual = 0; // digests compared, all equal
        int lastVerified = 0; // the frame of the last digest compared
    };

    std::string line; // empty when it was said already
    int status = 0;

    static ReplayVerdict of(const Facts& facts);
};
