#include "StoryDriver.h"

#include "ScriptedPlayer.h"

#include "app/FrameStep.h"
#include "app/GamePlay.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "audio/Music.h"
#include "platform/Random.h"
#include "world/Objectives.h"

#include <algorithm>
#include <chrono>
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

StoryDriver::StoryDriver(std::unique_ptr<ReplayPlayer> replay, const DataFolder& data,
                         Drawer* drawer) {
    (void)data;
    if (drawer)
        target = drawer;
    int32_t seed = replay->getReplay().seed;
    start(seed, std::move(replay));
}

StoryDriver::~StoryDriver() {
    frameStep.reset();
    play.reset(); // the music's thread goes before the data folder
}

void StoryDriver::start(int32_t seed, std::unique_ptr<ReplayPlayer> replay) {
    Objectives::getInstance() = Objectives();
    Random::getGlobal().setCounter(seed);
    block.assign(2 * SongFramesPerStep, 0.0f);
    play = std::make_unique<GamePlay>(nullptr);
    frameStep = std::make_unique<FrameStep>(*play);
    if (replay)
        frameStep->playBack(std::move(replay));
    // The loading frame, every texture of both places, as the main loop draws it.
    frameStep->advance(target);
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

void StoryDriver::record(const std::string& path) {
    frameStep->record(std::make_unique<ReplayRecorder>(path));
}

int StoryDriver::finishReplay() {
    return frameStep->end();
}

int StoryDriver::songFramesDue() {
    if (!wallClock)
        return SongFramesPerStep;
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return clock.framesDue(
        static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
}

bool StoryDriver::step() {
    if (play->hasQuit())
        return false;
    // The song first: cues it fires are carried out at the start of this frame's draw.
    for (int due = songFramesDue(); due > 0; due -= SongFramesPerStep) {
        std::fill(block.begin(), block.end(), 0.0f);
        play->getAudio(block.data(), std::min(due, SongFramesPerStep));
    }
    if (player)
        player->act(*play);
    bool wasPresent = inPresent();
    if (!frameStep->step())
        return false;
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
