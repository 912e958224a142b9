// The whole story played headless with random keys, story after story: the real GamePlay on a
// copy of the real data and song, drawn into a RecordingDrawer, its song clock moved on by one
// step's worth of music a step, as the main loop takes its steps. Nothing may crash and the
// resident memory must stay flat. scripts/leakcheck.sh runs OneWholeStory under valgrind.
#include "app/FrameStep.h"
#include "app/GamePlay.h"
#include "app/StepSchedule.h"
#include "audio/Music.h"
#include "platform/Random.h"
#include "world/Objectives.h"

#include "DataFolder.h"
#include "RecordingDrawer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <malloc.h>
#include <memory>
#include <random>
#include <set>
#include <string>

namespace {

// AddressSanitizer keeps freed memory in quarantine and has its own allocator: the resident size
// then says nothing about leaks (its leak checker does).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

// One step of song at the clock's 44100 frames per second.
const int SongFramesPerFrame = 44100 / StepSchedule::StepsPerSecond;
// More steps than a whole story takes.
const int StorySteps = 30000;

// A fresh start of the game: seeded, no objectives reached yet, its own drawer.
struct HeadlessGame {
    explicit HeadlessGame(int32_t seed) {
        Random::getGlobal().setCounter(seed);
        Objectives::getInstance() = Objectives();
        play = std::make_unique<GamePlay>(nullptr);
        steps = std::make_unique<FrameStep>(*play);
    }

    void frame() {
        float block[2 * SongFramesPerFrame];
        std::memset(block, 0, sizeof block);
        play->getAudio(block, SongFramesPerFrame);
        steps->advance(&drawer);
        if (play->getActiveLocation() == &play->getPresent())
            ++presentFrames;
        for (const RecordingDrawer::Call& call : drawer.calls)
            if (call.op == "drawText" && !call.text.empty()) {
                ++textFrames;
                break;
            }
        drawer.clear(); // the recorder keeps every call otherwise
    }

    RecordingDrawer drawer;
    std::unique_ptr<GamePlay> play;
    std::unique_ptr<FrameStep> steps;
    int presentFrames = 0; // frames in the hospital
    int textFrames = 0;    // frames that showed a line of text
};

// Presses and lets go of the game's keys at random, a few times a second, holding the arrows
// long enough to walk somewhere. Escape is left out: it would end the story.
class RandomKeys {
  public:
    explicit RandomKeys(unsigned seed) : random(seed) {}

    void act(GamePlay& play) {
        static const SDLKey keys[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT,
                                      SDLK_z,  SDLK_x,    SDLK_c,    SDLK_SPACE};
        if (std::uniform_real_distribution<float>(0, 1)(random) > 0.2f)
            return;
        SDLKey key = keys[std::uniform_int_distribution<int>(0, 7)(random)];
        SDL_keysym record;
        std::memset(&record, 0, sizeof record);
        record.sym = key;
        if (held.erase(key)) {
            play.keyUp(record);
        } else {
            held.insert(key);
            play.keyDown(record);
        }
    }

    // A new game knows nothing of the keys held in the last one.
    void forget() { held.clear(); }

  private:
    std::mt19937 random;
    std::set<SDLKey> held;
};

// Resident memory in kB. Freed memory is first handed back to the system, so that what is
// measured is what is still in use.
long residentKb() {
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return -1;
}

long framesWanted(long fallback) {
    const char* value = std::getenv("QW_SOAK_FRAMES");
    return value && *value ? std::atol(value) : fallback;
}

} // namespace

// One story from its start to the song's end, with random keys all the way.
TEST(Soak, OneWholeStory) {
    DataFolder data(true);
    HeadlessGame game(1234);
    RandomKeys keys(1234);
    game.frame(); // the loading frame
    int frames = 1;
    while (!game.play->hasQuit() && frames < StorySteps) {
        keys.act(*game.play);
        game.frame();
        ++frames;
    }
    EXPECT_TRUE(game.play->hasQuit()) << "the song's end cue never came";
    EXPECT_TRUE(game.play->isSongEnded());
    // The end cue at 395 s of song, from a clock that starts at 0.75 s.
    EXPECT_GT(frames, 395 * StepSchedule::StepsPerSecond - 300);
    // Both places were played, and the keys made someone speak.
    EXPECT_GT(game.presentFrames, 5000);
    EXPECT_LT(game.presentFrames, frames - 5000);
    EXPECT_GT(game.textFrames, 0);
}

// Story after story until the frames are run (QW_SOAK_FRAMES, else 200 000: about 15 s), the
// last story played to its end. Memory is measured between stories, with no game alive; the
// first story is the warm-up (the first allocations of the image decoder and the C library).
TEST(Soak, RandomKeysStoryAfterStory) {
    const long wanted = framesWanted(200000);
    DataFolder data(true);
    RandomKeys keys(99);
    long frames = 0;
    int stories = 0;
    long warmKb = -1;
    long highestKb = 0;
    while (frames < wanted || stories < 2) {
        {
            HeadlessGame game(1000 + stories);
            keys.forget();
            game.frame();
            ++frames;
            int storyFrames = 1;
            while (!game.play->hasQuit()) {
                keys.act(*game.play);
                game.frame();
                ++frames;
                ASSERT_LT(++storyFrames, StorySteps) << "story " << stories << " never ended";
            }
        }
        ++stories;
        long kb = residentKb();
        if (stories == 1)
            warmKb = kb;
        highestKb = std::max(highestKb, kb);
    }
    long endKb = residentKb();
    std::cout << "soak: " << frames << " frames, " << stories << " stories, VmRSS after warm-up "
              << warmKb << " kB, at the end " << endKb << " kB, highest " << highestKb << " kB"
              << std::endl;
    RecordProperty("frames", std::to_string(frames));
    RecordProperty("warmKb", std::to_string(warmKb));
    RecordProperty("endKb", std::to_string(endKb));
    ASSERT_GT(warmKb, 0);
    if (addressSanitizer)
        return; // memory errors and leaks are the sanitizer's to report here
    EXPECT_LT(endKb - warmKb, 1024) << "resident memory grew by " << endKb - warmKb << " kB";
}
