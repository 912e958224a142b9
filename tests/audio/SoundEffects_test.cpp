#include "audio/SoundEffects.h"

#include "AllocationCounter.h"
#include "TempDir.h"
#include "audio/HeardClock.h"
#include "audio/Music.h"
#include "audio/OutputDevice.h"
#include "audio/PortAudioCallback.h"
#include "audio/SoundOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string fixtureBytes(const std::string& name) {
    std::string bytes = readFile(std::string(QW_SOURCE_DIR) + "/tests/fixtures/audio/" + name);
    EXPECT_FALSE(bytes.empty()) << "missing fixture " << name
                                << "; run tools/audio/make-test-sounds.sh";
    return bytes;
}

// A data folder whose "sounds" holds the files given (name -> bytes), found through
// QUORLINSWAR_DATA; there is no song in it.
class EffectsFolder {
  public:
    explicit EffectsFolder(const std::vector<std::pair<std::string, std::string>>& files)
        : data("QUORLINSWAR_DATA", dir.path().c_str()) {
        dir.makeDir("sounds");
        for (const auto& [name, bytes] : files)
            dir.write("sounds/" + name, bytes);
    }
    std::string path(const std::string& name) const { return dir.file("sounds/" + name); }

  private:
    TempDir dir;
    ScopedEnv data;
};

std::unique_ptr<SoundEffects> load(const std::vector<std::string>& names,
                                   std::string* printed = nullptr) {
    testing::internal::CaptureStdout();
    auto effects = std::make_unique<SoundEffects>(names);
    std::string output = testing::internal::GetCapturedStdout();
    if (printed)
        *printed = output;
    return effects;
}

// Mixes blocks of `frames` over silence, now, until `total` frames are out; returns them all.
std::vector<float> mixFor(SoundEffects& effects, int total, int frames) {
    std::vector<float> out;
    std::vector<float> block(2 * static_cast<size_t>(frames));
    for (int done = 0; done < total; done += frames) {
        std::fill(block.begin(), block.end(), 0.0f);
        effects.mix(block.data(), frames, HeardClock::nowMicros());
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

// The chained fixture's first stream is 1.2 s (52920 frames) of rising sines; the second, a loud
// square wave, is no part of the sound.
const int chainedFrames = 52920;

} // namespace

TEST(SoundEffects, PlaysEachSoundOnceWholeFromTheBlockAfterItsTrigger) {
    EffectsFolder folder(
        {{"rise.ogg", fixtureBytes("chained.ogg")}, {"mono.ogg", fixtureBytes("mono.ogg")}});
    std::string printed;
    std::unique_ptr<SoundEffects> effects = load({"rise", "mono"}, &printed);
    EXPECT_EQ(printed, "");
    ASSERT_EQ(effects->length(0), chainedFrames);
    ASSERT_EQ(effects->length(1), 2 * 44100);

    // Nothing before a trigger.
    std::vector<float> quiet = mixFor(*effects, 4096, 512);
    EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](float s) { return s == 0.0f; }));

    // The same sound twice on its own, with odd block sizes, must come out identical, and
    // only once each: after its length, silence again.
    std::vector<float> first;
    std::vector<float> second;
    for (std::vector<float>* take : {&first, &second}) {
        effects->trigger(0);
        *take = mixFor(*effects, chainedFrames + 4000, 777);
        take->resize(2 * static_cast<size_t>(chainedFrames + 4000));
    }
    EXPECT_EQ(first, second);
    float loudest = 0.0f;
    for (int i = 0; i < chainedFrames; ++i)
        loudest = std::max(loudest, std::fabs(first[2 * i]));
    EXPECT_GT(loudest, 0.3f) << "the sound's own first stream";
    EXPECT_LT(loudest, 0.55f) << "never the loud second stream";
    EXPECT_TRUE(std::all_of(first.begin() + 2 * chainedFrames, first.end(),
                            [](float s) { return s == 0.0f; }));

    // A mono sound plays on both sides alike.
    effects->trigger(1);
    std::vector<float> mono = mixFor(*effects, 44100, 512);
    bool heard = false;
    for (size_t i = 0; i < mono.size(); i += 2) {
        ASSERT_EQ(mono[i], mono[i + 1]) << "frame " << i / 2;
        heard = heard || mono[i] != 0.0f;
    }
    EXPECT_TRUE(heard);
}

TEST(SoundEffects, SoundsOverlapAndTheSumIsHeldAtFullScale) {
    EffectsFolder folder({{"rise.ogg", fixtureBytes("chained.ogg")}});
    std::unique_ptr<SoundEffects> effects = load({"rise"});
    effects->trigger(0);
    std::vector<float> once = mixFor(*effects, chainedFrames, 512);
    // Three at once over a block already near full scale: summed, then held at 1.
    for (int i = 0; i < 3; ++i)
        effects->trigger(0);
    std::vector<float> block(2 * 8192, 0.9f);
    effects->mix(block.data(), 8192, HeardClock::nowMicros());
    for (size_t i = 0; i < block.size(); ++i)
        ASSERT_NEAR(block[i], std::clamp(0.9f + 3 * once[i], -1.0f, 1.0f), 1e-6f) << i;
}

TEST(SoundEffects, ARequestOlderThanTheStreamIsDroppedNotPlayedLate) {
    // What the game asks for while no stream runs must not burst out when one comes back.
    EffectsFolder folder({{"rise.ogg", fixtureBytes("chained.ogg")}});
    std::unique_ptr<SoundEffects> effects = load({"rise"});
    int64_t now = HeardClock::nowMicros();
    effects->trigger(0, now - 2 * SoundEffects::STALE_MICROS);
    std::vector<float> block(2 * 512, 0.0f);
    effects->mix(block.data(), 512, now);
    EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](float s) { return s == 0.0f; }));
    // A fresh one still plays.
    effects->trigger(0, now);
    effects->mix(block.data(), 512, now);
    EXPECT_TRUE(std::any_of(block.begin(), block.end(), [](float s) { return s != 0.0f; }));
}

TEST(SoundEffects, AFileMissingOrBrokenLeavesOnlyThatSoundOutWithOneLine) {
    struct Case {
        const char* what;
        std::string bytes; // empty: no file at all
        std::string line;  // what follows the path
    };
    const std::vector<Case> cases = {
        {"missing", "", " (No such file or directory); that sound is left out.\n"},
        {"no Vorbis", "OggS" + std::string(5000, '\x5a'), "; that sound is left out.\n"},
        {"five seconds", fixtureBytes("tone.ogg"),
         " (longer than 4 s or damaged); that sound "
         "is left out.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::string>> files = {
            {"good.ogg", fixtureBytes("mono.ogg")}};
        if (!c.bytes.empty())
            files.emplace_back("bad.ogg", c.bytes);
        EffectsFolder folder(files);
        std::string printed;
        std::unique_ptr<SoundEffects> effects = load({"bad", "good"}, &printed);
        std::string verb = c.bytes.empty() ? "open " : "decode ";
        EXPECT_EQ(printed, "SoundEffects: Could not " + verb + folder.path("bad.ogg") + c.line);
        EXPECT_FALSE(effects->isLoaded(0));
        EXPECT_TRUE(effects->isLoaded(1));
        // Asking for the missing one (or for no sound at all) is silent and harmless.
        for (int effect : {0, -1, 2, 1000})
            effects->trigger(effect);
        std::vector<float> out = mixFor(*effects, 2048, 512);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));
    }
}

TEST(SoundEffects, MixesWithoutTouchingTheHeap) {
    EffectsFolder folder(
        {{"rise.ogg", fixtureBytes("chained.ogg")}, {"mono.ogg", fixtureBytes("mono.ogg")}});
    std::unique_ptr<SoundEffects> effects = load({"rise", "mono"});
    std::vector<float> block(2 * 4096);
    const int sizes[] = {512, 4096, 1, 777, 3000};
    long heapOperations = 0;
    // Starts, overlaps, more voices than there are (the oldest give way), ends.
    for (int i = 0; i < 400; ++i) {
        if (i % 7 == 0)
            for (int k = 0; k < 3; ++k)
                effects->trigger(k % 2);
        std::fill(block.begin(), block.end(), 0.0f);
        AllocationCounter counter;
        effects->mix(block.data(), sizes[i % 5], HeardClock::nowMicros());
        heapOperations += counter.count();
    }
    EXPECT_EQ(heapOperations, 0);
}

TEST(SoundEffects, ATriggerFromTheGameThreadIsHeardOnceOnTheMixingThread) {
    EffectsFolder folder({{"rise.ogg", fixtureBytes("chained.ogg")}});
    std::unique_ptr<SoundEffects> effects = load({"rise"});
    // The reference: one sound, mixed here.
    effects->trigger(0);
    std::vector<float> alone = mixFor(*effects, chainedFrames, 512);
    double reference = 0.0;
    for (float s : alone)
        reference += static_cast<double>(s) * s;

    std::atomic<bool> triggered{false};
    double energy = 0.0;
    std::thread mixer([&] {
        std::vector<float> block(2 * 512);
        // Mixes until well past the sound's end after the trigger.
        for (int quietAfter = 0; quietAfter < 2 * chainedFrames;) {
            std::fill(block.begin(), block.end(), 0.0f);
            effects->mix(block.data(), 512, HeardClock::nowMicros());
            for (float s : block)
                energy += static_cast<double>(s) * s;
            if (triggered.load())
                quietAfter += 512;
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    effects->trigger(0);
    triggered.store(true);
    mixer.join();
    EXPECT_NEAR(energy, reference, reference * 1e-6);
}

// A stream of the test's own: the test plays the stream's thread and asks for blocks itself.
class HandCrankedDevice : public OutputDevice {
  public:
    void setCallback(PortAudioCallback* c) override { callback = c; }
    void setNumChannels(int, int) override {}
    void setSamplerate(double) override {}
    bool start(bool) override {
        started = true;
        return true;
    }
    void stop() override { started = false; }
    void abandon(int) override { started = false; }
    bool isStalled() override { return false; }
    bool isStarted() const override { return started; }
    uint64_t getFramesPulled() const override { return 0; }
    double getSamplerate() const override { return 44100.0; }
    double getLatency() const override { return 0.0; }

    PortAudioCallback* callback = nullptr;
    bool started = false;
};

// The sounds go where the song goes: into a running stream, and not at all with the music
// switched off (-nm, which keeps the stream and sends out silence), without a stream (-ns) or
// while the game is paused.
TEST(SoundEffects, AreHeardInTheStreamAndSilencedWithTheMusic) {
    struct Case {
        const char* what;
        bool sound;
        bool musicHeard;
        bool paused;
        bool heard;
    };
    const Case cases[] = {
        {"sound and music", true, true, false, true},
        {"-nm", true, false, false, false},
        {"-ns", false, true, false, false},
        {"paused", true, true, true, false},
    };
    // No song in the folder: whatever the stream carries is the sound.
    EffectsFolder folder({{"rise.ogg", fixtureBytes("chained.ogg")}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStdout();
        Music music(nullptr);
        SoundEffects effects({"rise"});
        testing::internal::GetCapturedStdout();
        auto owned = std::make_unique<HandCrankedDevice>();
        HandCrankedDevice& device = *owned;
        SoundOutput sound;
        sound.setEffects(&effects);
        sound.start(&music, c.sound, c.musicHeard, std::move(owned));
        sound.pause(c.paused);
        ASSERT_NE(device.callback, nullptr);
        effects.trigger(0);
        float loudest = 0.0f;
        // The stream's thread asks for a quarter of a second.
        std::thread stream([&] {
            std::vector<float> block(2 * 512);
            for (int i = 0; i < 22; ++i) {
                device.callback->getAudio(nullptr, block.data(), 512, 0.01);
                for (float s : block)
                    loudest = std::max(loudest, std::fabs(s));
            }
        });
        stream.join();
        sound.quit();
        if (c.heard)
            EXPECT_GT(loudest, 0.1f);
        else
            EXPECT_EQ(loudest, 0.0f);
    }
}
