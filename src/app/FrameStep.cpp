#include "app/FrameStep.h"

#include "app/DataFingerprint.h"
#include "app/GamePlay.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/StateDigest.h"
#include "drawing/Drawer.h"
#include "platform/FilePath.h"

FrameStep::FrameStep(GamePlay& game) : game(game), live(game) {}

FrameStep::~FrameStep() {
    end();
}

void FrameStep::record(std::unique_ptr<ReplayRecorder> newRecorder) {
    recorder = std::move(newRecorder);
    recorder->begin(game.getStartSeed(), DataFingerprint::of(FilePath::getDataFilesDir()));
}

void FrameStep::playBack(std::unique_ptr<ReplayPlayer> newPlayer) {
    player = std::move(newPlayer);
    game.ignoreLiveInput();
}

bool FrameStep::step() {
    if (game.hasQuit() || ended)
        return false;
    const int frame = game.getFrame();
    input.clear();
    FrameSource& source = player ? static_cast<FrameSource&>(*player) : live;
    if (!source.next(frame, input)) {
        finishPlayback(frame);
        return false;
    }
    game.step(input);
    if (recorder)
        recordStep(frame);
    if (player)
        checkStep(game.getFrame());
    return true;
}

void FrameStep::recordStep(int step) {
    for (const FrameInput::Key& key : input.keys)
        recorder->key(step, key.sym, key.down);
    for (Cue cue : input.cues)
        recorder->cue(step, cue);
    if (step > 0)
        recorder->envelope(step, input.envelopeUnits);
    int steps = game.getFrame();
    if (steps % ReplayRecorder::DigestInterval == 0)
        recorder->digest(steps, StateDigest::of(game));
}

void FrameStep::checkStep(int steps) {
    if (player->digestDue(steps) && !player->check(steps, StateDigest::of(game))) {
        game.quit();
        return;
    }
    if (player->atEnd(steps))
        finishPlayback(steps);
}

void FrameStep::finishPlayback(int steps) {
    if (!player || player->hasFailed() || player->isComplete())
        return;
    // No step followed the keys of the last step; the last digest was taken after them.
    input.clear();
    player->lastKeys(input);
    game.applyKeys(input.keys);
    player->checkLast(steps, StateDigest::of(game));
    game.quit();
}

void FrameStep::draw(Drawer* drawer) {
    drawer->beginDrawing();
    game.draw(drawer);
    drawer->endDrawing();
}

bool FrameStep::advance(Drawer* drawer) {
    if (!step())
        return false;
    draw(drawer);
    return true;
}

int FrameStep::end() {
    if (ended)
        return status;
    ended = true;
    if (recorder) {
        // The keys of the moment the game ended (an Escape), which no step followed.
        int steps = game.getFrame();
        input.clear();
        game.takeLiveKeys(input.keys);
        game.applyKeys(input.keys);
        for (const FrameInput::Key& key : input.keys)
            recorder->key(steps, key.sym, key.down);
        recorder->finish(steps, StateDigest::of(game));
    }
    if (player)
        status = player->report(game.getFrame(), game.isSongEnded());
    return status;
}
