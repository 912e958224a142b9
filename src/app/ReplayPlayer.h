#pragma once

#include "app/FrameSource.h"
#include "app/Replay.h"

#include <memory>
#include <string>

class FilePath;
class StateDigest;

// A recorded game as a source of steps: the recorded keys and cues at their steps and the
// recorded envelope, handed over as data; it knows no game. After a step, the one who runs the
// game asks whether a digest is due and has the state compared with it (FrameStep does). The
// first difference is told in one line naming the step and what differs.
class ReplayPlayer : public FrameSource {
  public:
    explicit ReplayPlayer(Replay replay);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Reads the file and checks that it was recorded on this data folder; null with the line to
    // show in error when it cannot be played back.
    static std::unique_ptr<ReplayPlayer> open(const std::string& path, const FilePath& data,
                                              std::string& error);

    const Replay& getReplay() const { return replay; }

    // The keys of that step, the cues recorded up to it (from step 1 on) and its envelope.
    // False once the recording has ended before that step, or a digest differed.
    bool next(int step, FrameInput& input) override;
    // Whether a digest was recorded once that many steps were taken.
    bool digestDue(int steps) const;
    // Compares the state once that many steps are taken with the digest recorded then. False
    // on a difference.
    bool check(int steps, const StateDigest& state);
    // At the recording's end: the keys of its last step, which no step followed, and then the
    // comparison with the last digest, taken after them.
    void lastKeys(FrameInput& input);
    bool checkLast(int steps, const StateDigest& state);
    bool atEnd(int steps) const { return steps >= replay.lastFrame; }

    bool hasFailed() const { return failed; }
    // Reached the recording's end with every digest equal.
    bool isComplete() const { return complete; }
    int getDigestsChecked() const { return digestsChecked; }
    // The line that told the difference; empty while there is none.
    const std::string& getDifference() const { return difference; }

    // One line for the end of a playback (ReplayVerdict): status 0 only when it went the
    // recording's whole way with every digest equal, or was stopped by the player; 1 when a
    // digest differed, the recording is cut short, or the game ended (on its own, songEnded, or
    // by the recording's Escape) before the recording did.
    int report(int steps, bool songEnded);

  private:
    void takeKeys(int step, FrameInput& input);
    bool compare(int steps, const StateDigest& state, const std::vector<uint32_t>& hashes);

    Replay replay;
    std::size_t nextKey = 0;
    std::size_t nextCue = 0;
    std::size_t nextEnvelope = 0;
    std::size_t nextDigest = 0;
    int envelope = 0;
    int digestsChecked = 0;
    int lastVerified = 0;  // the step of the last digest found equal
    int recordedQuit = -1; // the step whose recorded Escape ends the game
    int stepsSeen = 0;
    int farewell = 0;
    bool failed = false;
    bool complete = false;
    bool cutShortReached = false;
    bool reported = false;
    std::string difference;
};
