#include "app/EventDispatcher.h"
#include "app/FrameStep.h"
#include "app/GamePlay.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayReader.h"
#include "app/ReplayRecorder.h"
#include "app/StateDigest.h"
#include "audio/HeardClock.h"
#include "audio/Music.h"
#include "audio/SoundEffects.h"
#include "future/EndingCard.h"
#include "future/FuturePlayer.h"
#include "hospital/PresentLocation.h"
#include "platform/Random.h"
#include "world/GameObject.h"
#include "world/Happenings.h"
#include "world/Item.h"
#include "world/Words.h"

#include "DataFolder.h"
#include "RecordingDrawer.h"
#include "TempDir.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

SDL_keysym key(SDLKey sym) {
    SDL_keysym record;
    std::memset(&record, 0, sizeof record);
    record.sym = sym;
    return record;
}

// Records what each uploaded picture holds, to tell a picture made twice from two pictures.
class PictureDrawer : public RecordingDrawer {
  public:
    std::map<std::string, int> uploads; // size and pixels -> how often uploaded

    unsigned loadImage(unsigned char* pixels, unsigned width, unsigned height) override {
        if (pixels)
            ++uploads[std::to_string(width) + "x" + std::to_string(height) + ":" +
                      std::string(reinterpret_cast<const char*>(pixels),
                                  std::size_t(width) * height * 4)];
        return RecordingDrawer::loadImage(pixels, width, height);
    }
};

// A game built from a copy of the real data with a short song and the given cues; its first
// frame (the loading frame) already drawn.
struct Game {
    explicit Game(const std::string& cues) {
        data.setSong("tests/fixtures/sounds/short.ogg");
        data.setCues(cues);
        Random::getGlobal().setCounter(7);
        play = std::make_unique<GamePlay>(nullptr);
        steps = std::make_unique<FrameStep>(*play);
        steps->advance(&drawer);
    }

    // Pulls 512-frame blocks until the song's clock reaches the time.
    void playUntil(float songTime) {
        float block[2 * 512];
        while (play->getMusic().getSongTime() < songTime) {
            std::memset(block, 0, sizeof block);
            play->getAudio(block, 512);
        }
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            steps->advance(&drawer);
    }

    bool presentActive() const { return play->getActiveLocation() == &play->getPresent(); }

    DataFolder data;
    PictureDrawer drawer;
    std::unique_ptr<GamePlay> play;
    std::unique_ptr<FrameStep> steps;
};

const char* storyCues = "6.0\nSlide\n6.5\nTeaBreak\n7.0\nDrums\n8.0\nVocals\n9.0\nEnd\n";

} // namespace

TEST(GamePlay, FirstFrameLoadsBehindAWhiteScreen) {
    Game game(storyCues);
    // One frame, as the loop begins and ends it: the white screen, then the loading.
    const auto& calls = game.drawer.calls;
    auto isEnd = [](const RecordingDrawer::Call& c) { return c.op == "endDrawing"; };
    ASSERT_EQ(std::count_if(calls.begin(), calls.end(), isEnd), 1);
    auto white = std::find_if(calls.begin(), calls.end(), [](const RecordingDrawer::Call& c) {
        return c.op == "fillRect" &&
               c.args == std::vector<float>{0, 0, 1280, 800, 255, 255, 255, 255};
    });
    ASSERT_NE(white, calls.end());
    auto firstLoad = std::find_if(calls.begin(), calls.end(), [](const RecordingDrawer::Call& c) {
        return c.op == "loadImage";
    });
    EXPECT_LT(white, firstLoad) << "the white screen comes before the loading";
    EXPECT_LT(firstLoad, std::find_if(calls.begin(), calls.end(), isEnd))
        << "the loop's end shows the white screen once the loading is done";
    EXPECT_GT(game.drawer.images.size(), 80u);
    // Both places write in Georgia 32: it is opened once.
    EXPECT_EQ(game.drawer.callsOf("loadFont").size(), 1u);
    // Both places share pictures (the grain, the text box, the blood) and this ward has a heap
    // of one item: still every picture is made a texture once.
    const std::vector<GameObject*>& ward = game.play->getPresent().getObjects();
    EXPECT_TRUE(std::any_of(ward.begin(), ward.end(), [&](const GameObject* object) {
        return dynamic_cast<const Item*>(object) &&
               std::count_if(ward.begin(), ward.end(), [&](const GameObject* other) {
                   return other->getName() == object->getName();
               }) > 1;
    })) << "no heap in this ward";
    EXPECT_EQ(game.drawer.uploads.size(), game.drawer.callsOf("loadImage").size());
    for (const auto& [picture, count] : game.drawer.uploads)
        EXPECT_EQ(count, 1) << picture.substr(0, picture.find(':'));
    EXPECT_FALSE(game.presentActive());
    EXPECT_EQ(game.play->getName(), "GamePlay");
}

TEST(GamePlay, CuesMoveTheStoryInOrder) {
    Game game(storyCues);
    game.playUntil(5.9f);
    game.frames(1);
    EXPECT_FALSE(game.presentActive()) << "no cue yet";

    game.playUntil(6.0f);
    EXPECT_FALSE(game.presentActive()) << "cues wait for the next frame";
    game.frames(1);
    EXPECT_TRUE(game.presentActive());
    EXPECT_TRUE(game.play->getPresent().isActive());
    EXPECT_FALSE(game.play->getFuture().isActive());

    game.playUntil(7.0f); // TeaBreak, then Drums
    game.frames(1);
    EXPECT_EQ(game.play->getGlitchFramesLeft(), 14);
    EXPECT_TRUE(game.presentActive()) << "the glitch runs before the switch";
    game.frames(14);
    EXPECT_FALSE(game.presentActive());
    EXPECT_EQ(game.play->getGlitchLength(), 35);

    game.playUntil(8.0f);
    game.frames(1);
    EXPECT_TRUE(game.presentActive());
    EXPECT_FALSE(game.play->hasQuit());

    game.playUntil(9.0f);
    size_t before = game.drawer.calls.size();
    game.frames(1);
    EXPECT_TRUE(game.play->isSongEnded());
    EXPECT_TRUE(game.play->getEndingCard().isShowing());
    EXPECT_FALSE(game.play->hasQuit()) << "the ending card comes first";
    EXPECT_GT(game.drawer.calls.size(), before) << "the last frame is still drawn";
    game.frames(EndingCard::ShowSteps - 1);
    EXPECT_FALSE(game.play->hasQuit());
    game.frames(1);
    EXPECT_TRUE(game.play->hasQuit()) << "the card's time is up";
}

// Under the card the places stand still and take no keys; a key closes the card only once it
// has been up long enough to be read; Escape quits at once.
TEST(GamePlay, TheEndingCardStaysItsTimeOrUntilAKeyOverAStillPlace) {
    struct Case {
        const char* name;
        int waitSteps; // steps of the card before the key
        SDLKey sym;
        int stepsToQuit; // after the key's step; -1: the card's whole time
    };
    const Case cases[] = {
        {"a key in the grace is let pass", EndingCard::GraceSteps - 2, SDLK_SPACE, -1},
        {"a key after the grace closes it", EndingCard::GraceSteps + 5, SDLK_z, 0},
        {"Escape quits at once", 3, SDLK_ESCAPE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game("6.0\nEnd\n");
        game.play->keyDown(key(SDLK_RIGHT)); // held from play into the card
        game.playUntil(6.0f);
        game.frames(1);
        ASSERT_TRUE(game.play->getEndingCard().isShowing());
        const FuturePlayer* player = game.play->getFuture().getPlayer();
        const float x = player->getX();
        game.frames(c.waitSteps);
        game.play->keyDown(key(c.sym));
        game.play->keyUp(key(c.sym));
        if (c.sym == SDLK_ESCAPE) {
            EXPECT_TRUE(game.play->hasQuit());
            continue;
        }
        game.frames(1);
        EXPECT_EQ(player->getX(), x) << "the square stands still under the card";
        EXPECT_EQ(game.play->getFuture().getText(), "") << "space talks to nobody";
        if (c.stepsToQuit == 0) {
            EXPECT_TRUE(game.play->hasQuit());
            continue;
        }
        EXPECT_FALSE(game.play->hasQuit());
        game.frames(EndingCard::ShowSteps - c.waitSteps - 2);
        EXPECT_FALSE(game.play->hasQuit());
        game.frames(1);
        EXPECT_TRUE(game.play->hasQuit());
    }
}

TEST(GamePlay, TheStepsCaptionsAreShownAndTheTeaBreakForetold) {
    // Left over from another game: not this one's.
    Happenings::getInstance().caption(CaptionKey::Needle);
    // The tea break 14 s into the visit: foretold PresentLocation::TeaBreakWarningSteps before.
    Game game("6.0\nSlide\n20.0\nTeaBreak\n30.0\nDrums\n");
    game.frames(1);
    EXPECT_TRUE(game.play->getCaptions().getText().empty());

    game.playUntil(6.0f);
    game.frames(1);
    ASSERT_TRUE(game.presentActive());
    const int warnedAfter = 14 * 60 - PresentLocation::TeaBreakWarningSteps;
    game.frames(warnedAfter - 2);
    EXPECT_TRUE(game.play->getCaptions().getText().empty());
    game.frames(2);
    const std::string soon = game.play->getCaptions().getText();
    EXPECT_NE(soon.find("Tea soon"), std::string::npos) << soon;

    // Drawn over the ward in the dialogue's font, clear of Quorlin.
    game.drawer.clear();
    game.play->draw(&game.drawer);
    const std::vector<RecordingDrawer::Call> texts = game.drawer.callsOf("drawText");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, soon);
}

TEST(GamePlay, GlitchesGrowAndFlashTheScrawls) {
    Game game("");
    unsigned scrawls[3];
    for (int i = 0; i < 3; ++i)
        scrawls[i] = game.drawer.nextHandle - 3 + i; // the last three images loaded
    game.play->cue(Cue::Future);
    game.frames(1);
    EXPECT_EQ(game.play->getGlitchFramesLeft(), 0) << "already in the future: nothing";

    int expectedLengths[] = {15, 35, 55};
    for (int length : expectedLengths) {
        game.play->cue(Cue::Present);
        game.frames(1);
        ASSERT_TRUE(game.presentActive());
        game.play->cue(Cue::Future);
        game.drawer.clear();
        int glitchFrames = 0;
        while (game.presentActive()) {
            game.frames(1);
            ++glitchFrames;
            ASSERT_LE(glitchFrames, 100);
        }
        EXPECT_EQ(glitchFrames, length);
        auto draws = game.drawer.callsOf("drawImage");
        int scrawlDraws = 0;
        for (const auto& call : draws)
            for (unsigned handle : scrawls)
                if (call.handle == handle) {
                    ++scrawlDraws;
                    EXPECT_GE(call.args[0], -256.0f);
                    EXPECT_LE(call.args[0], 512.0f);
                    EXPECT_GE(call.args[1], -128.0f);
                    EXPECT_LE(call.args[1], 128.0f);
                }
        EXPECT_EQ(scrawlDraws, 3 * length);
    }
}

TEST(GamePlay, PresentDuringAGlitchKeepsTheGlitchRunning) {
    Game game("");
    game.play->cue(Cue::Present);
    game.frames(1);
    game.play->cue(Cue::Future);
    game.frames(5);
    game.play->cue(Cue::Future); // restarts the countdown at the current length
    game.frames(1);
    EXPECT_EQ(game.play->getGlitchFramesLeft(), 14);
    game.play->cue(Cue::Present);
    game.frames(1);
    EXPECT_TRUE(game.presentActive());
    EXPECT_EQ(game.play->getGlitchFramesLeft(), 13);
    game.frames(13);
    EXPECT_FALSE(game.presentActive()) << "the glitch still ends in the future";
}

TEST(GamePlay, EscapeQuitsOnKeyDownOnly) {
    Game game("");
    game.play->keyUp(key(SDLK_ESCAPE));
    EXPECT_FALSE(game.play->hasQuit());
    game.play->keyDown(key(SDLK_SPACE));
    EXPECT_FALSE(game.play->hasQuit());
    game.play->keyDown(key(SDLK_ESCAPE));
    EXPECT_TRUE(game.play->hasQuit());
}

TEST(GamePlay, WithoutASongNoCueEverFires) {
    Game game("6.0\nSlide\n");
    game.data.remove("sounds/music.ogg");
    Random::getGlobal().setCounter(7);
    GamePlay silent(nullptr);
    FrameStep steps(silent);
    RecordingDrawer drawer;
    steps.advance(&drawer);
    float block[2 * 512] = {};
    for (int i = 0; i < 1000; ++i)
        silent.getAudio(block, 512);
    steps.advance(&drawer);
    EXPECT_EQ(silent.getActiveLocation(), &silent.getFuture());
}

TEST(GamePlay, ARecordingHoldsTheKeysAsTheGameSawThemAndPlaysBackWithoutTheLiveOnes) {
    TempDir dir;
    std::string path = dir.file("keys.qwr");
    {
        Game game(storyCues);
        game.steps->record(std::make_unique<ReplayRecorder>(path));
        EventDispatcher dispatcher(1280, 800);
        dispatcher.setWindowSize(640, 400);
        SDL_Event event{};
        event.type = SDL_JOYAXISMOTION;
        event.jaxis.axis = 0;
        event.jaxis.value = -20000; // the stick to the left
        dispatcher.dispatch(event, game.play.get());
        event.jaxis.value = 0;
        dispatcher.dispatch(event, game.play.get());
        event = SDL_Event{};
        event.type = SDL_JOYBUTTONDOWN;
        event.jbutton.button = 1;
        dispatcher.dispatch(event, game.play.get());
        event.type = SDL_JOYBUTTONUP;
        dispatcher.dispatch(event, game.play.get());
        event = SDL_Event{};
        event.type = SDL_MOUSEBUTTONDOWN; // the game does nothing with the mouse
        event.button.button = 1;
        dispatcher.dispatch(event, game.play.get());
        game.frames(40);
        event = SDL_Event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_RIGHT;
        event.key.keysym.mod = KMOD_LSHIFT; // only the key code counts
        dispatcher.dispatch(event, game.play.get());
        game.frames(30);
        EXPECT_EQ(game.steps->end(), 0);
    }
    EXPECT_EQ(linesStarting(readFile(path), "k "),
              (std::vector<std::string>{"k 1 + 276", "k 1 - 275", "k 1 - 276", "k 1 + 120",
                                        "k 1 - 120", "k 41 + 275"}));

    Replay replay;
    std::string error;
    ASSERT_TRUE(ReplayReader::read(path, replay, error)) << error;
    ASSERT_EQ(replay.lastFrame, 71);
    {
        // Live keys change nothing: every digest stays equal.
        Game game(storyCues);
        game.steps->playBack(std::make_unique<ReplayPlayer>(replay));
        for (int frame = 1; frame < 80 && !game.play->hasQuit(); ++frame) {
            game.play->keyDown(key(frame % 2 ? SDLK_UP : SDLK_SPACE));
            game.play->keyUp(key(SDLK_DOWN));
            game.frames(1);
        }
        EXPECT_TRUE(game.steps->getReplayPlayer()->isComplete())
            << game.steps->getReplayPlayer()->getDifference();
        EXPECT_EQ(game.play->getFrame(), 71);
        EXPECT_EQ(game.steps->end(), 0);
    }
    {
        // Escape still stops a playback, and it ends well.
        Game game(storyCues);
        game.steps->playBack(std::make_unique<ReplayPlayer>(replay));
        game.frames(10);
        game.play->keyDown(key(SDLK_ESCAPE));
        EXPECT_TRUE(game.play->hasQuit());
        EXPECT_FALSE(game.steps->getReplayPlayer()->hasFailed());
        EXPECT_EQ(game.steps->end(), 0);
    }
}

// The sounds the world asks for in a step reach the mixer after it, and only as sound: the
// game's state, which replays compare, is the same with them or without. A new game starts
// with none left over from an earlier one.
TEST(GamePlay, EachStepHandsItsSoundsToTheMixerAndTheStateIgnoresThem) {
    std::vector<std::vector<uint32_t>> digests;
    for (bool withSounds : {true, false}) {
        SCOPED_TRACE(withSounds ? "with sounds" : "without");
        Happenings::getInstance().sound(SoundEffect::Death); // an earlier game's
        Game game(storyCues);
        SoundEffects& effects = game.play->getEffects();
        for (int i = 0; i < static_cast<int>(SoundEffect::Count); ++i)
            EXPECT_TRUE(effects.isLoaded(i)) << soundEffectName(static_cast<SoundEffect>(i));
        float block[2 * 512];
        auto heard = [&] {
            std::memset(block, 0, sizeof block);
            effects.mix(block, 512, HeardClock::nowMicros());
            return std::any_of(block, block + 2 * 512, [](float s) { return s != 0.0f; });
        };
        game.frames(3);
        EXPECT_FALSE(heard()) << "nothing of the earlier game";
        for (int i = 0; i < 40; ++i) {
            if (withSounds)
                Happenings::getInstance().sound(SoundEffect::Pickup);
            game.frames(1);
            if (withSounds && i == 0) {
                EXPECT_TRUE(heard());
            }
        }
        digests.push_back(StateDigest::of(*game.play).hashes());
    }
    EXPECT_EQ(digests[0], digests[1]);
}
