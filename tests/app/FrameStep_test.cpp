#include "app/FrameStep.h"
#include "app/GamePlay.h"
#include "app/Replay.h"
#include "app/ReplayPlayer.h"
#include "app/StateDigest.h"
#include "platform/Random.h"
#include "world/Objectives.h"

#include "DataFolder.h"
#include "RecordingDrawer.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

SDL_keysym key(SDLKey sym) {
    SDL_keysym record;
    std::memset(&record, 0, sizeof record);
    record.sym = sym;
    return record;
}

// What happens to a game, step by step: keys pressed or let go before a step, cues of the
// song before it. Enough to walk in both places, switch between them and glitch.
struct Script {
    struct Press {
        int step;
        SDLKey sym;
        bool down;
    };
    struct CueAt {
        int step;
        Cue cue;
    };
    std::vector<Press> keys;
    std::vector<CueAt> cues;
    int steps;
};

const Script script = {{{0, SDLK_RIGHT, true},
                        {3, SDLK_DOWN, true},
                        {20, SDLK_RIGHT, false},
                        {40, SDLK_LEFT, true},
                        {41, SDLK_DOWN, false},
                        {90, SDLK_UP, true},
                        {90, SDLK_LEFT, false},
                        {150, SDLK_z, true},
                        {151, SDLK_z, false}},
                       {{10, Cue::Present},
                        {60, Cue::TeaBreak},
                        {80, Cue::Future},
                        {120, Cue::Present},
                        {125, Cue::Future}},
                       200};

// A fresh game on a data folder without a song (its cues never fire by themselves).
struct Game {
    Game() {
        Objectives::getInstance() = Objectives();
        Random::getGlobal().setCounter(17);
        play = std::make_unique<GamePlay>(nullptr);
        steps = std::make_unique<FrameStep>(*play);
    }
    DataFolder data;
    RecordingDrawer drawer;
    std::unique_ptr<GamePlay> play;
    std::unique_ptr<FrameStep> steps;
};

// Plays the script live, as the main loop feeds a game (events and cues between steps), and
// draws `draws` times after each moving step; the digest after every step.
std::vector<std::vector<uint32_t>> playLive(int draws) {
    Game game;
    std::vector<std::vector<uint32_t>> digests;
    for (int step = 0; step < script.steps; ++step) {
        for (const Script::Press& press : script.keys)
            if (press.step == step)
                press.down ? game.play->keyDown(key(press.sym)) : game.play->keyUp(key(press.sym));
        for (const Script::CueAt& cue : script.cues)
            if (cue.step == step)
                game.play->cue(cue.cue);
        EXPECT_TRUE(game.steps->step()) << step;
        for (int d = 0; d < (step == 0 ? 1 : draws); ++d) { // the loading frame is drawn
            game.drawer.clear();
            game.steps->draw(&game.drawer);
        }
        digests.push_back(StateDigest::of(*game.play).hashes());
    }
    return digests;
}

} // namespace

// However often a machine draws between steps, the game is the same after every step: drawing
// takes nothing from the random source and changes no state.
TEST(FrameStep, TheGameDoesNotDependOnHowOftenItIsDrawn) {
    std::vector<std::vector<uint32_t>> once = playLive(1);
    ASSERT_EQ(once.size(), std::size_t(script.steps));
    EXPECT_NE(once[30], once[31]) << "the game moves";
    for (int draws : {0, 3}) {
        std::vector<std::vector<uint32_t>> other = playLive(draws);
        for (int step = 0; step < script.steps; ++step)
            ASSERT_EQ(other[step], once[step]) << draws << " draws, step " << step;
    }
}

// The script handed over as a replay takes the same path through the step as the live game.
TEST(FrameStep, AReplaySourceStepsTheGameAsTheLiveOneDoes) {
    std::vector<std::vector<uint32_t>> live = playLive(1);
    Replay replay;
    replay.seed = 17;
    for (const Script::Press& press : script.keys)
        replay.keys.push_back({press.step, press.sym, press.down});
    for (const Script::CueAt& cue : script.cues)
        replay.cues.push_back({cue.step, cue.cue});
    replay.lastFrame = script.steps;
    replay.finalHashes = live.back();
    for (int step = 30; step < script.steps; step += 30)
        replay.digests.push_back({step, live[step - 1]});

    Game game;
    game.steps->playBack(std::make_unique<ReplayPlayer>(replay));
    game.play->cue(Cue::Present); // live cues and keys are ignored in a playback
    game.play->keyDown(key(SDLK_UP));
    int steps = 0;
    while (game.steps->step()) {
        game.steps->draw(&game.drawer);
        ++steps;
        if (steps < script.steps) {
            ASSERT_EQ(StateDigest::of(*game.play).hashes(), live[steps - 1]) << steps;
        }
    }
    EXPECT_EQ(steps, script.steps);
    EXPECT_TRUE(game.steps->getReplayPlayer()->isComplete())
        << game.steps->getReplayPlayer()->getDifference();
    EXPECT_EQ(game.steps->getReplayPlayer()->getDigestsChecked(), 7);
    EXPECT_TRUE(game.play->hasQuit());
    EXPECT_FALSE(game.steps->step()) << "no step after the recording's end";
}

// A replay hands each step its data and knows no game: keys at their step, cues from the first
// moving step on, the envelope from its step on, and nothing at or after the recording's end.
TEST(FrameStep, AReplayIsASourceOfData) {
    Replay replay;
    replay.keys = {
        {0, SDLK_LEFT, true}, {2, SDLK_LEFT, false}, {2, SDLK_x, true}, {5, SDLK_ESCAPE, true}};
    replay.cues = {{1, Cue::Present}, {3, Cue::TeaBreak}, {3, Cue::Future}};
    replay.envelopes = {{1, 300}, {4, 0}};
    replay.lastFrame = 5;
    struct Expected {
        std::vector<FrameInput::Key> keys;
        std::vector<Cue> cues;
        int envelope;
    } expected[] = {
        {{{SDLK_LEFT, true}}, {}, 0},
        {{}, {Cue::Present}, 300},
        {{{SDLK_LEFT, false}, {SDLK_x, true}}, {}, 300},
        {{}, {Cue::TeaBreak, Cue::Future}, 300},
        {{}, {}, 0},
    };
    ReplayPlayer player(replay);
    FrameInput input;
    for (int step = 0; step < 5; ++step) {
        input.clear();
        ASSERT_TRUE(player.next(step, input)) << step;
        EXPECT_EQ(input.keys, expected[step].keys) << step;
        EXPECT_EQ(input.cues, expected[step].cues) << step;
        EXPECT_EQ(input.envelopeUnits, expected[step].envelope) << step;
    }
    input.clear();
    EXPECT_FALSE(player.next(5, input));
    EXPECT_TRUE(player.atEnd(5));
    player.lastKeys(input);
    EXPECT_EQ(input.keys, (std::vector<FrameInput::Key>{{SDLK_ESCAPE, true}}));
}
