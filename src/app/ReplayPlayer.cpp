#include "app/ReplayPlayer.h"

#include "app/DataFingerprint.h"
#include "app/ReplayReader.h"
#include "app/StateDigest.h"

#include <iostream>

ReplayPlayer::ReplayPlayer(Replay replay) : replay(std::move(replay)) {}

std::unique_ptr<ReplayPlayer> ReplayPlayer::open(const std::string& path, const FilePath& data,
                                                 std::string& error) {
    Replay replay;
    if (!ReplayReader::read(path, replay, error))
        return nullptr;
    std::string here = DataFingerprint::of(data);
    if (here != replay.fingerprint) {
        error = "Replay: " + path + " was recorded on other game data (fingerprint " +
                replay.fingerprint + ", this data folder " + here + "); it cannot be played here.";
        return nullptr;
    }
    return std::make_unique<ReplayPlayer>(std::move(replay));
}

bool ReplayPlayer::next(int step, FrameInput& input) {
    if (failed || complete || atEnd(step))
        return false;
    takeKeys(step, input);
    if (step == 0)
        return true;
    while (nextCue < replay.cues.size() && replay.cues[nextCue].frame <= step)
        input.cues.push_back(replay.cues[nextCue++].cue);
    while (nextEnvelope < replay.envelopes.size() && replay.envelopes[nextEnvelope].frame <= step)
        envelope = replay.envelopes[nextEnvelope++].units;
    input.envelopeUnits = envelope;
    return true;
}

void ReplayPlayer::takeKeys(int step, FrameInput& input) {
    while (nextKey < replay.keys.size() && replay.keys[nextKey].frame <= step) {
        const Replay::Key& key = replay.keys[nextKey++];
        input.keys.push_back({static_cast<SDLKey>(key.sym), key.down});
    }
}

void ReplayPlayer::lastKeys(FrameInput& input) {
    takeKeys(replay.lastFrame, input);
}

bool ReplayPlayer::digestDue(int steps) const {
    if (failed || complete)
        return false;
    for (std::size_t i = nextDigest; i < replay.digests.size(); ++i)
        if (replay.digests[i].frame >= steps)
            return replay.digests[i].frame == steps;
    return false;
}

bool ReplayPlayer::compare(int steps, const StateDigest& state,
                           const std::vector<uint32_t>& hashes) {
    std::string what = state.differenceFrom(hashes);
    if (what.empty()) {
        ++digestsChecked;
        return true;
    }
    failed = true;
    difference = "Replay: frame " + std::to_string(steps) + " parts from the recording: " + what;
    std::cout << difference << std::endl;
    return false;
}

bool ReplayPlayer::check(int steps, const StateDigest& state) {
    if (failed || complete)
        return !failed;
    while (nextDigest < replay.digests.size() && replay.digests[nextDigest].frame <= steps) {
        const Replay::Digest& digest = replay.digests[nextDigest++];
        if (digest.frame == steps && !compare(steps, state, digest.hashes))
            return false;
    }
    return true;
}

bool ReplayPlayer::checkLast(int steps, const StateDigest& state) {
    if (failed || complete)
        return !failed;
    if (!compare(steps, state, replay.finalHashes))
        return false;
    complete = true;
    return true;
}

int ReplayPlayer::report(int steps, bool songEnded) {
    if (reported)
        return failed || (!complete && songEnded) ? 1 : 0;
    reported = true;
    if (failed)
        return 1;
    if (complete) {
        std::cout << "Replay: " << steps << " frames played back, " << digestsChecked
                  << " digests equal to the recording." << std::endl;
        return 0;
    }
    if (songEnded) {
        std::cout << "Replay: the game ended at frame " << steps << ", the recording at frame "
                  << replay.lastFrame << "." << std::endl;
        return 1;
    }
    std::cout << "Replay: stopped at frame " << steps << " of " << replay.lastFrame << "; "
              << digestsChecked << " digests equal so far." << std::endl;
    return 0;
}
