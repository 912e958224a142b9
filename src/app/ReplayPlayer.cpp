#include "app/ReplayPlayer.h"

#include "app/DataFingerprint.h"
#include "app/ReplayReader.h"
#include "app/ReplayVerdict.h"
#include "app/StateDigest.h"
#include "platform/DisplayLoss.h"

#include <SDL/SDL_keysym.h>

#include <iostream>

ReplayPlayer::ReplayPlayer(Replay replay) : replay(std::move(replay)) {
    // The game cannot go on without its display; the verdict is still owed.
    farewell = DisplayLoss::addFarewell([this] {
        if (reported || failed)
            return;
        reported = true;
        ReplayVerdict::Facts facts;
        facts.end = ReplayVerdict::End::DisplayLost;
        facts.frame = stepsSeen;
        facts.recordingEnd = this->replay.lastFrame;
        facts.digestsEqual = digestsChecked;
        facts.lastVerified = lastVerified;
        std::cout << ReplayVerdict::of(facts).line << std::endl;
    });
}

ReplayPlayer::~ReplayPlayer() {
    DisplayLoss::removeFarewell(farewell);
}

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
    stepsSeen = step;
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
        // The game quits on an Escape pressed; before the recording's last step that is a
        // game that ends short of it.
        if (key.down && key.sym == SDLK_ESCAPE && recordedQuit < 0 && step < replay.lastFrame)
            recordedQuit = step;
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
        lastVerified = steps;
        return true;
    }
    failed = true;
    difference = "Replay: frame " + std::to_string(steps) + " parts from the recording: " + what;
    std::cout << difference << std::endl;
    return false;
}

bool ReplayPlayer::check(int steps, const StateDigest& state) {
    stepsSeen = steps;
    if (failed || complete)
        return !failed;
    // Steps come one by one and the reader keeps digests in order from step 1 on, so each
    // meets its own step here; one passed over all the same is said, never skipped.
    while (nextDigest < replay.digests.size() && replay.digests[nextDigest].frame <= steps) {
        const Replay::Digest& digest = replay.digests[nextDigest++];
        if (digest.frame != steps) {
            failed = true;
            difference = "Replay: the digest of frame " + std::to_string(digest.frame) +
                         " was not compared (the playback was at frame " + std::to_string(steps) +
                         ").";
            std::cout << difference << std::endl;
            return false;
        }
        if (!compare(steps, state, digest.hashes))
            return false;
    }
    return true;
}

bool ReplayPlayer::checkLast(int steps, const StateDigest& state) {
    if (failed || complete)
        return !failed;
    if (replay.cutShort) {
        // Its last digest, compared with its step, is as far as the recording goes.
        cutShortReached = true;
        return true;
    }
    if (!compare(steps, state, replay.finalHashes))
        return false;
    complete = true;
    return true;
}

int ReplayPlayer::report(int steps, bool songEnded) {
    ReplayVerdict::Facts facts;
    facts.end = failed              ? ReplayVerdict::End::Differed
                : complete          ? ReplayVerdict::End::RecordingEnd
                : cutShortReached   ? ReplayVerdict::End::CutShort
                : recordedQuit >= 0 ? ReplayVerdict::End::RecordedQuit
                : songEnded         ? ReplayVerdict::End::GameEnded
                                    : ReplayVerdict::End::Stopped;
    facts.frame = steps;
    facts.recordingEnd = replay.lastFrame;
    facts.digestsEqual = digestsChecked;
    facts.lastVerified = lastVerified;
    ReplayVerdict verdict = ReplayVerdict::of(facts);
    if (!reported && !verdict.line.empty())
        std::cout << verdict.line << std::endl;
    reported = true;
    return verdict.status;
}
