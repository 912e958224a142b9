#include "app/GamePlay.h"

#include "app/DataFingerprint.h"
#include "app/KeyMap.h"
#include "app/Replay.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/StateDigest.h"
#include "assets/EmbeddedImages.h"
#include "audio/Music.h"
#include "drawing/Drawer.h"
#include "platform/FilePath.h"
#include "platform/Random.h"
#include "world/EmbeddedImage.h"

#include <cmath>

GamePlay::GamePlay(Application* application)
    : GameState(application), startSeed(Random::getGlobal().getCounter()), activeLocation(&future) {
    music = new Music(this);
    // Each cue is reported at most once, so this much room means no allocation when the audio
    // thread reports one.
    size_t room = music->getCues().size() + 1;
    pendingCues.reserve(room);
    applying.reserve(room);
}

GamePlay::~GamePlay() {
    endReplay();
    delete music;
}

void GamePlay::record(std::unique_ptr<ReplayRecorder> newRecorder) {
    recorder = std::move(newRecorder);
    recorder->begin(startSeed, DataFingerprint::of(FilePath::getDataFilesDir()));
}

void GamePlay::playBack(std::unique_ptr<ReplayPlayer> newPlayer) {
    player = std::move(newPlayer);
    liveCues = false;
}

int GamePlay::endReplay() {
    if (replayEnded)
        return replayStatus;
    replayEnded = true;
    if (recorder)
        recorder->finish(frames, StateDigest::of(*this));
    if (player)
        replayStatus = player->report(*this, frames);
    return replayStatus;
}

void GamePlay::getAudio(float* out, int frames) {
    music->audioBlock(out, frames);
}

void GamePlay::keyDown(const SDL_keysym& key) {
    if (player) {
        // The recording's keys play; a live Escape still stops the playback.
        if (key.sym == SDLK_ESCAPE)
            quit();
        return;
    }
    handleKey(key, true);
}

void GamePlay::keyUp(const SDL_keysym& key) {
    if (!player)
        handleKey(key, false);
}

void GamePlay::recordedKey(const SDL_keysym& key, bool down) {
    handleKey(key, down);
}

void GamePlay::handleKey(const SDL_keysym& key, bool down) {
    if (recorder)
        recorder->key(frames, key.sym, down);
    if (!down)
        activeLocation->keyUp(KeyMap::gameKey(key.sym));
    else if (key.sym == SDLK_ESCAPE)
        quit();
    else
        activeLocation->keyDown(KeyMap::gameKey(key.sym));
}

void GamePlay::cue(Cue cue) {
    if (!liveCues)
        return;
    cueLock.lock();
    if (pendingCues.size() < pendingCues.capacity())
        pendingCues.push_back(cue);
    cueLock.unlock();
}

void GamePlay::applyCue(Cue cue) {
    if (recorder)
        recorder->cue(frames, cue);
    switch (cue) {
    case Cue::Present:
        activeLocation = &present;
        present.setActive(true);
        future.setActive(false);
        break;
    case Cue::Future:
        if (activeLocation != &future)
            glitchFramesLeft = glitchLength;
        break;
    case Cue::TeaBreak:
        present.teaBreak();
        break;
    case Cue::End:
        songEnded = true;
        break;
    }
}

void GamePlay::firstDraw(Drawer* drawer) {
    future.draw(drawer);
    drawer->endDrawing();
    drawer->beginDrawing();
    drawer->fillRect(0, 0, 1280, 800, 255, 255, 255, 255);
    present.loadTextures(drawer);
    future.loadTextures(drawer);
    const EmbeddedImage::Picture scrawls[3] = {{Images::scrawl1_png, Images::scrawl1_pngSize},
                                               {Images::scrawl2_png, Images::scrawl2_pngSize},
                                               {Images::scrawl3_png, Images::scrawl3_pngSize}};
    for (int i = 0; i < 3; ++i)
        scrawlImages[i] = EmbeddedImage::load(drawer, scrawls[i].data, scrawls[i].size);
    firstFrame = false;
}

// A recorded or replayed game uses the envelope in 1024ths, so that the value the recording
// keeps is exactly the one its frames were drawn with.
void GamePlay::useEnvelope() {
    float value = music->getAmpEnv();
    if (player) {
        envelopeUnits = player->envelopeAt(frames);
        value = static_cast<float>(envelopeUnits) / Replay::EnvelopeUnits;
    } else {
        float units = std::round(value * Replay::EnvelopeUnits);
        envelopeUnits =
            units > 0.0f ? static_cast<int>(std::fmin(units, float(Replay::MaxEnvelopeUnits))) : 0;
        if (recorder) {
            recorder->envelope(frames, envelopeUnits);
            value = static_cast<float>(envelopeUnits) / Replay::EnvelopeUnits;
        }
    }
    activeLocation->setAmpEnv(value);
}

void GamePlay::frameDrawn() {
    ++frames;
    if (recorder && frames % ReplayRecorder::DigestInterval == 0)
        recorder->digest(frames, StateDigest::of(*this));
    if (player)
        player->frameDrawn(*this, frames);
}

void GamePlay::draw(Drawer* drawer) {
    if (player && !player->beginFrame(*this, frames))
        return;
    if (firstFrame) {
        firstDraw(drawer);
        frameDrawn();
        return;
    }

    // The cues whose sound has reached the player by now.
    music->hear();
    cueLock.lock();
    applying.swap(pendingCues); // both keep their reserved room
    cueLock.unlock();
    for (Cue cue : applying)
        applyCue(cue);
    applying.clear();
    if (player)
        player->applyCues(*this, frames);

    present.move();
    future.move();
    useEnvelope();
    activeLocation->draw(drawer);

    if (glitchFramesLeft > 0) {
        Random& random = Random::getGlobal();
        for (unsigned image : scrawlImages) {
            float x = random.nextUnit() * 768.0f - 256.0f;
            float y = random.nextUnit() * 256.0f - 128.0f;
            drawer->drawImage(image, x, y, 1, 1, 1, 1, 1, 1);
        }
        if (--glitchFramesLeft == 0) {
            glitchLength += 20;
            activeLocation = &future;
            present.setActive(false);
            future.setActive(true);
        }
    }

    if (songEnded)
        quit();
    frameDrawn();
}
