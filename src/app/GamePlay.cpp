#include "app/GamePlay.h"

#include "assets/EmbeddedImages.h"
#include "audio/Music.h"
#include "drawing/Drawer.h"
#include "drawing/ImageLoader.h"
#include "platform/Random.h"

GamePlay::GamePlay(Application* application) : GameState(application), activeLocation(&future) {
    music = new Music(this);
    // Each cue is reported at most once, so this much room means no allocation when the audio
    // thread reports one.
    size_t room = music->getCues().size() + 1;
    pendingCues.reserve(room);
    applying.reserve(room);
}

GamePlay::~GamePlay() {
    delete music;
}

void GamePlay::getAudio(float* out, int frames) {
    music->audioBlock(out, frames);
}

void GamePlay::keyDown(const SDL_keysym& key) {
    if (key.sym == SDLK_ESCAPE)
        quit();
    else
        activeLocation->keyDown(key);
}

void GamePlay::keyUp(const SDL_keysym& key) {
    activeLocation->keyUp(key);
}

void GamePlay::report(Cue cue) {
    cueLock.lock();
    if (pendingCues.size() < pendingCues.capacity())
        pendingCues.push_back(cue);
    cueLock.unlock();
}

void GamePlay::switchToPresent() {
    report(Cue::Present);
}
void GamePlay::switchToFuture() {
    report(Cue::Future);
}
void GamePlay::teaBreak() {
    report(Cue::TeaBreak);
}
void GamePlay::songEnd() {
    report(Cue::End);
}

void GamePlay::apply(Cue cue) {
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
    const unsigned char* data[3] = {Images::scrawl1_png, Images::scrawl2_png, Images::scrawl3_png};
    const unsigned sizes[3] = {Images::scrawl1_pngSize, Images::scrawl2_pngSize,
                               Images::scrawl3_pngSize};
    ImageLoader loader;
    for (int i = 0; i < 3; ++i) {
        ImageLoader::ImageData image = loader.loadImage(data[i], sizes[i]);
        scrawlImages[i] = drawer->loadImage(image.pixels, image.width, image.height);
    }
    firstFrame = false;
}

void GamePlay::draw(Drawer* drawer) {
    if (firstFrame) {
        firstDraw(drawer);
        return;
    }

    cueLock.lock();
    applying.swap(pendingCues); // both keep their reserved room
    cueLock.unlock();
    for (Cue cue : applying)
        apply(cue);
    applying.clear();

    present.move();
    future.move();
    activeLocation->setAmpEnv(music->getAmpEnv());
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
}
