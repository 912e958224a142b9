#include "app/ReplayPlayer.h"

#include "app/DataFingerprint.h"
#include "app/GamePlay.h"
#include "app/ReplayReader.h"
#include "app/StateDigest.h"

#include <cstring>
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

bool ReplayPlayer::beginFrame(GamePlay& game, int frame) {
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
    while (nextKey < replay.keys.size() && replay.keys[nextKey].frame <= frame) {
        const Replay::Key& key = replay.keys[nextKey++];
        SDL_keysym record;
        std::memset(&record, 0, sizeof record);
        record.sym = static_cast<SDLKey>(key.sym);
        game.recordedKey(record, key.down);
    }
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
    if (failed || complete)
        return;
    while (nextDigest < replay.digests.size() && replay.digests[nextDigest].frame <= framesDrawn) {
        const Replay::Digest& digest = replay.digests[nextDigest++];
        if (digest.frame == framesDrawn && !compare(game, framesDrawn, digest.hashes))
            return;
    }
    if (framesDrawn >= replay.lastFrame)
        finish(game, framesDrawn);
}

void ReplayPlayer::finish(GamePlay& game, int framesDrawn) {
    // No draw followed the keys of the last frame; the last digest was taken after them.
    applyKeys(game, framesDrawn);
    if (compare(game, framesDrawn, replay.finalHashes))
        complete = true;
    game.quit();
}

int ReplayPlayer::report(GamePlay& game, int framesDrawn) {
    if (reported)
        return failed || (!complete && game.isSongEnded()) ? 1 : 0;
    reported = true;
    if (failed)
        return 1;
    if (complete) {
        std::cout << "Replay: " << framesDrawn << " frames played back, " << digestsChecked
                  << " digests equal to the recording." << std::endl;
        return 0;
    }
    if (game.isSongEnded()) {
        std::cout << "Replay: the game ended at frame " << framesDrawn
                  << ", the recording at frame " << replay.lastFrame << "." << std::endl;
        return 1;
    }
    std::cout << "Replay: stopped at frame " << framesDrawn << " of " << replay.lastFrame << "; "
              << digestsChecked << " digests equal so far." << std::endl;
    return 0;
}
