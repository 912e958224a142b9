#include "app/GamePlay.h"

#include "app/KeyMap.h"
#include "app/TeaBreakForecast.h"
#include "assets/EmbeddedImages.h"
#include "audio/Music.h"
#include "audio/SoundEffects.h"
#include "drawing/Drawer.h"
#include "drawing/LogicalScreen.h"
#include "platform/Random.h"
#include "world/EmbeddedImage.h"
#include "world/Happenings.h"
#include "world/Objectives.h"

#include <string>

GamePlay::GamePlay(Application* application)
    : GameState(application), startSeed(Random::getGlobal().getCounter()), activeLocation(&future),
      shownLocation(&future) {
    music = new Music(this);
    // Each cue is reported at most once, so this much room means no allocation when the audio
    // thread reports one.
    pendingCues.reserve(music->getCues().size() + 1);
    std::vector<std::string> names;
    for (int i = 0; i < static_cast<int>(SoundEffect::Count); ++i)
        names.emplace_back(soundEffectName(static_cast<SoundEffect>(i)));
    effects = std::make_unique<SoundEffects>(names);
    stepSounds.reserve(16);
    // What an earlier game in this process asked for is no part of this one.
    Happenings::getInstance().clear();
}

GamePlay::~GamePlay() {
    delete music;
}

void GamePlay::getAudio(float* out, int frames) {
    music->audioBlock(out, frames);
}

void GamePlay::ignoreLiveInput() {
    liveInput = false;
    pendingKeys.clear();
    cueLock.lock();
    pendingCues.clear();
    cueLock.unlock();
}

void GamePlay::keyDown(const SDL_keysym& key) {
    if (liveInput)
        pendingKeys.push_back({key.sym, true});
    // Escape ends the game before another step moves it; a recording keeps it as a key of the
    // moment the game ended.
    if (key.sym == SDLK_ESCAPE)
        quit();
}

void GamePlay::keyUp(const SDL_keysym& key) {
    if (liveInput)
        pendingKeys.push_back({key.sym, false});
}

void GamePlay::takeLiveKeys(std::vector<FrameInput::Key>& into) {
    into.insert(into.end(), pendingKeys.begin(), pendingKeys.end());
    pendingKeys.clear();
}

void GamePlay::cue(Cue cue) {
    if (!liveInput)
        return;
    cueLock.lock();
    if (pendingCues.size() < pendingCues.capacity())
        pendingCues.push_back(cue);
    cueLock.unlock();
}

void GamePlay::takeLiveCues(std::vector<Cue>& into) {
    // The cues whose sound has reached the player by now.
    music->hear();
    cueLock.lock();
    into.insert(into.end(), pendingCues.begin(), pendingCues.end());
    pendingCues.clear(); // keeps its reserved room
    cueLock.unlock();
}

void GamePlay::applyKeys(const std::vector<FrameInput::Key>& keys) {
    for (const FrameInput::Key& key : keys)
        handleKey(key.sym, key.down);
}

void GamePlay::handleKey(SDLKey sym, bool down) {
    // Under the ending card the places take no keys.
    if (endingCard.isShowing()) {
        if (down && sym == SDLK_ESCAPE)
            quit();
        return;
    }
    if (!down)
        activeLocation->keyUp(KeyMap::gameKey(sym));
    else if (sym == SDLK_ESCAPE)
        quit();
    else
        activeLocation->keyDown(KeyMap::gameKey(sym));
}

void GamePlay::applyCue(Cue cue) {
    switch (cue) {
    case Cue::Present:
        activeLocation = &present;
        present.setActive(true);
        future.setActive(false);
        present.expectTeaBreak(
            TeaBreakForecast::stepsAfterVisit(music->getCues(), present.getVisitCount()));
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

void GamePlay::step(const FrameInput& input) {
    if (endingCard.isShowing()) {
        showEndingCard(input);
        return;
    }
    applyKeys(input.keys);
    if (frames == 0) {
        ++frames; // the loading step: nothing moves
        return;
    }
    for (Cue cue : input.cues)
        applyCue(cue);
    present.move();
    future.move();
    envelopeUnits = input.envelopeUnits;
    activeLocation->setAmpEnv(static_cast<float>(envelopeUnits) / FrameInput::EnvelopeUnits);
    shownLocation = activeLocation;
    shownLocation->settle();
    glitch();
    playSounds();
    captions.step();
    Happenings::getInstance().takeCaptions(stepCaptions);
    captions.show(stepCaptions);
    stepCaptions.clear();
    // The song's end step is a whole step as any other; the card comes after it.
    if (songEnded)
        endingCard.begin(Objectives::getInstance());
    ++frames;
}

// After the song the places stand still under the card: keys only close it (Escape quits at
// once, as ever), and the game quits once it is over.
void GamePlay::showEndingCard(const FrameInput& input) {
    applyKeys(input.keys);
    bool pressed = false;
    for (const FrameInput::Key& key : input.keys)
        pressed = pressed || key.down;
    endingCard.step(pressed);
    if (endingCard.isOver())
        quit();
    ++frames;
}

// The sounds are only heard: they change nothing a replay records or compares.
void GamePlay::playSounds() {
    Happenings::getInstance().takeSounds(stepSounds);
    for (SoundEffect sound : stepSounds)
        effects->trigger(static_cast<int>(sound));
    stepSounds.clear();
}

// During a glitch the scrawls flash at random places on top of the place, until the future
// takes over; the next glitch lasts longer.
void GamePlay::glitch() {
    scrawlsShown = glitchFramesLeft > 0;
    if (!scrawlsShown)
        return;
    Random& random = Random::getGlobal();
    for (int i = 0; i < 3; ++i) {
        scrawlX[i] = random.nextUnit() * 768.0f - 256.0f;
        scrawlY[i] = random.nextUnit() * 256.0f - 128.0f;
    }
    if (--glitchFramesLeft == 0) {
        glitchLength += 20;
        activeLocation = &future;
        present.setActive(false);
        future.setActive(true);
    }
}

void GamePlay::loadTextures(Drawer* drawer) {
    future.draw(drawer);
    drawer->fillRect(0, 0, LogicalScreen::Width, LogicalScreen::Height, 255, 255, 255, 255);
    present.loadTextures(drawer);
    future.loadTextures(drawer);
    endingCard.loadTextures(drawer);
    const EmbeddedImage::Picture scrawls[3] = {{Images::scrawl1_png, Images::scrawl1_pngSize},
                                               {Images::scrawl2_png, Images::scrawl2_pngSize},
                                               {Images::scrawl3_png, Images::scrawl3_pngSize}};
    for (int i = 0; i < 3; ++i)
        scrawlImages[i] = EmbeddedImage::load(drawer, scrawls[i].data, scrawls[i].size);
    captions.loadTextures(drawer);
    texturesLoaded = true;
}

void GamePlay::draw(Drawer* drawer) {
    if (!texturesLoaded) {
        loadTextures(drawer);
        return;
    }
    shownLocation->draw(drawer);
    captionKeepClear.clear();
    shownLocation->keepClear(captionKeepClear);
    captions.draw(drawer, captionKeepClear);
    if (scrawlsShown)
        for (int i = 0; i < 3; ++i)
            drawer->drawImage(scrawlImages[i], scrawlX[i], scrawlY[i], 1, 1, 1, 1, 1, 1);
    endingCard.draw(drawer);
}
