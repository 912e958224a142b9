#include "StoryDriver.h"

#include "ScriptedPlayer.h"

#include "app/GamePlay.h"
#include "audio/Music.h"
#include "platform/Random.h"
#include "world/Objectives.h"

#include <algorithm>
#include <cstring>

StoryDriver::StoryDriver(int32_t seed, const std::string& cues)
    : ownData(std::make_unique<DataFolder>(true)) {
    if (!cues.empty())
        ownData->setCues(cues);
    start(seed);
}

StoryDriver::StoryDriver(int32_t seed, const DataFolder& data, Drawer* drawer) {
    (void)data; // already in QUORLINSWAR_DATA for as long as the caller keeps it
    if (drawer)
        target = drawer;
    start(seed);
}

StoryDriver::~StoryDriver() {
    play.reset(); // the music's thread goes before the data folder
}

void StoryDriver::start(int32_t seed) {
    Objectives::getInstance() = Objectives();
    Random::getGlobal().setCounter(seed);
    block.assign(2 * SongFramesPerFrame, 0.0f);
    play = std::make_unique<GamePlay>(nullptr);
    // The loading frame, every texture of both places, as the main loop draws it.
    target->beginDrawing();
    play->draw(target);
    target->endDrawing();
}

bool StoryDriver::inPresent() const {
    return play->getActiveLocation() == &play->getPresent();
}

float StoryDriver::songTime() const {
    return play->getMusic().getSongTime();
}

SDL_keysym StoryDriver::key(SDLKey sym) {
    SDL_keysym record;
    std::memset(&record, 0, sizeof record);
    record.sym = sym;
    return record;
}

bool StoryDriver::step() {
    if (play->hasQuit())
        return false;
    // The song first: cues it fires are carried out at the start of this frame's draw.
    std::fill(block.begin(), block.end(), 0.0f);
    play->getAudio(block.data(), SongFramesPerFrame);
    if (player)
        player->act(*play);
    bool wasPresent = inPresent();
    recorder.clear(); // only the last frame is kept
    target->beginDrawing();
    play->draw(target);
    if (drawnCallback)
        drawnCallback();
    target->endDrawing();
    ++frames;
    if (inPresent() != wasPresent) {
        Switch change{frames, songTime(), inPresent()};
        switchLog.push_back(change);
        if (switchCallback)
            switchCallback(change);
    }
    return true;
}

int StoryDriver::run(int maxFrames, const std::function<bool()>& stop) {
    int ran = 0;
    while (ran < maxFrames && !(stop && stop()) && step())
        ++ran;
    return ran;
}
