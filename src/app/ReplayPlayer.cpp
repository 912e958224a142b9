#include "app/ReplayPlayer.h"

#include "app/DataFingerprint.h"
#include "app/GamePlay.h"
#include "app/ReplayReader.h"
#include "app/ReplayVerdict.h"
#include "app/StateDigest.h"
#include "platform/DisplayLoss.h"

#include <cstring>
#include <iostream>

ReplayPlayer::ReplayPlayer(Replay replay) : replay(std::move(replay)) {
    // The game cannot go on without its display; the verdict is still owed.
    farewell = DisplayLoss::addFarewell([this] {
        if (reported || failed)
            return;
        reported = true;
        ReplayVerdict::Facts facts;
        facts.end = ReplayVerdict::End::DisplayLost;
        facts.frame = framesSeen;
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

bool ReplayPlayer::beginFrame(GamePlay& game, int frame) {
    framesSeen = frame;
    if (failed || complete)
        return false;
    if (frame >= replay.lastFrame) {
        finish(game, frame);
        return false;
    }
    applyKeys(game, frame);
    return true;
}

void ReplayPlayer::applyKeys(GamePlay& game, int frame) {
    bool quitBefore = game.hasQuit();
    while (nextKey < replay.keys.size() && replay.keys[nextKey].frame <= frame) {
        const Replay::Key& key = replay.keys[nextKey++];
        SDL_keysym record;
        std::memset(&record, 0, sizeof record);
        record.sym = static_cast<SDLKey>(key.sym);
        game.recordedKey(record, key.down);
    }
    if (!quitBefore && game.hasQuit() && recordedQuit < 0)
        recordedQuit = frame;
}

void ReplayPlayer::applyCues(GamePlay& game, int frame) {
    while (nextCue < replay.cues.size() && replay.cues[nextCue].frame <= frame) {
        game.applyCue(replay.cues[nextCue++].cue);
    }
}

int ReplayPlayer::envelopeAt(int frame) {
    while (nextEnvelope < replay.envelopes.size() && replay.envelopes[nextEnvelope].frame <= frame)
        envelope = replay.envelopes[nextEnvelope++].units;
    return envelope;
}

bool ReplayPlayer::compare(GamePlay& game, int framesDrawn, const std::vector<uint32_t>& hashes) {
    std::string what = StateDigest::of(game).differenceFrom(hashes);
    if (what.empty()) {
        ++digestsChecked;
        lastVerified = framesDrawn;
        return true;
    }
    failed = true;
    difference =
        "Replay: frame " + std::to_string(framesDrawn) + " parts from the recording: " + what;
    std::cout << difference << std::endl;
    game.quit();
    return false;
}

void ReplayPlayer::frameDrawn(GamePlay& game, int framesDrawn) {
    framesSeen = framesDrawn;
    if (failed || complete)
        return;
    // Frames are drawn one by one and the reader keeps digests in order from frame 1 on, so
    // every digest meets its own frame here; none is passed over.
    while (nextDigest < replay.digests.size() && replay.digests[nextDigest].frame <= framesDrawn) {
        const Replay::Digest& digest = replay.digests[nextDigest++];
        if (digest.frame != framesDrawn) {
            failed = true;
            difference = "Replay: the digest of frame " + std::to_string(digest.frame) +
                         " was not compared (the playback was at frame " +
                         std::to_string(framesDrawn) + ").";
            std::cout << difference << std::endl;
            game.quit();
            return;
        }
        if (!compare(game, framesDrawn, digest.hashes))
            return;
    }
    if (framesDrawn >= replay.lastFrame)
        finish(game, framesDrawn);
}

void ReplayPlayer::finish(GamePlay& game, int framesDrawn) {
    if (replay.cutShort) {
        // Its last digest, compared above, is as far as the recording goes.
        cutShortReached = true;
        game.quit();
        return;
    }
    // No draw followed the keys of the last frame; the last digest was taken after them.
    applyKeys(game, framesDrawn);
    if (compare(game, framesDrawn, replay.finalHashes))
        complete = true;
    game.quit();
}

int ReplayPlayer::report(GamePlay& game, int framesDrawn) {
    ReplayVerdict::Facts facts;
    facts.end = failed               ? ReplayVerdict::End::Differed
                : complete           ? ReplayVerdict::End::RecordingEnd
                : cutShortReached    ? ReplayVerdict::End::CutShort
                : recordedQuit >= 0  ? ReplayVerdict::End::RecordedQuit
                : game.isSongEnded() ? ReplayVerdict::End::GameEnded
                                     : ReplayVerdict::End::Stopped;
    facts.frame = framesDrawn;
    facts.recordingEnd = replay.lastFrame;
    facts.digestsEqual = digestsChecked;
    facts.lastVerified = lastVerified;
    ReplayVerdict verdict = ReplayVerdict::of(facts);
    if (!reported && !verdict.line.empty())
        std::cout << verdict.line << std::endl;
    reported = true;
    return verdict.status;
}
