#pragma once

#include "app/Replay.h"

#include <memory>
#include <string>

class FilePath;
class GamePlay;

// Plays a recorded game back into a GamePlay built from the replay's seed: the recorded keys
// and cues at their frames, the recorded envelope, and after each frame that has a digest a
// comparison with the state the game is in. The first difference is told in one line naming the
// frame and what differs, and the game is stopped.
class ReplayPlayer {
  public:
    explicit ReplayPlayer(Replay replay);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Reads the file and checks that it was recorded on this data folder; null with the line to
    // show in error when it cannot be played back.
    static std::unique_ptr<ReplayPlayer> open(const std::string& path, const FilePath& data,
                                              std::string& error);

    const Replay& getReplay() const { return replay; }

    // Before the game's draw of that frame: the keys it received. False when the recording
    // ended before that frame: the game is then ended instead of drawn.
    bool beginFrame(GamePlay& game, int frame);
    // In a moving frame, where live cues would be applied: the cues recorded up to it.
    void applyCues(GamePlay& game, int frame);
    // The envelope the recording used in that frame, in 1024ths.
    int envelopeAt(int frame);
    // After a frame is drawn. Compares the digest recorded for that count of frames, if any;
    // at the recording's last frame applies that frame's keys, compares the last digest and
    // ends the game.
    void frameDrawn(GamePlay& game, int framesDrawn);

    bool hasFailed() const { return failed; }
    // Reached the recording's end with every digest equal.
    bool isComplete() const { return complete; }
    int getDigestsChecked() const { return digestsChecked; }
    // The line that told the difference; empty while there is none.
    const std::string& getDifference() const { return difference; }

    // One line for the end of a playback (ReplayVerdict); a non-zero status unless it went the
    // recording's whole way with every digest equal, or was stopped by the player.
    int report(GamePlay& game, int framesDrawn);

  private:
    void applyKeys(GamePlay& game, int frame);
    bool compare(GamePlay& game, int framesDrawn, const std::vector<uint32_t>& hashes);
    void finish(GamePlay& game, int framesDrawn);

    Replay replay;
    std::size_t nextKey = 0;
    std::size_t nextCue = 0;
    std::size_t nextEnvelope = 0;
    std::size_t nextDigest = 0;
    int envelope = 0;
    int digestsChecked = 0;
    int lastVerified = 0;  // the frame of the last digest found equal
    int recordedQuit = -1; // the frame at which the recording's own keys ended the game
    int framesSeen = 0;
    int farewell = 0;
    bool failed = false;
    bool complete = false;
    bool cutShortReached = false;
    bool reported = false;
    std::string difference;
};
