#include "audio/PortAudioDevice.h"

#include "JackServer.h"
#include "StdoutCapture.h"
#include "TempDir.h"
#include "audio/PortAudioCallback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

class CountingCallback : public PortAudioCallback {
  public:
    void getAudio(float* in, float* out, int frames, double) override {
        if (in)
            sawInput = true;
        if (!out || frames <= 0) {
            badBlock = true;
            return;
        }
        for (int i = 0; i < 2 * frames; ++i)
            out[i] = 0.0f;
        calls.fetch_add(1);
    }

    // Waits until `more` further blocks have been asked for, with room for a loaded machine.
    bool waitForCalls(int more) const {
        int target = calls.load() + more;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (calls.load() < target) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    std::atomic<int> calls{0};
    std::atomic<bool> sawInput{false};
    std::atomic<bool> badBlock{false};
};

// Pa_GetDeviceCount answers paNotInitialized exactly while nobody holds the library.
bool libraryHeld() {
    return Pa_GetDeviceCount() != paNotInitialized;
}

// Queries the library outside any device, so a test can see what this machine offers.
struct MachineAudio {
    MachineAudio() {
        if (Pa_Initialize() != paNoError)
            return;
        defaultOutput = Pa_GetDefaultOutputDevice();
        PaHostApiIndex alsa = Pa_HostApiTypeIdToHostApiIndex(paALSA);
        const PaHostApiInfo* info = alsa >= 0 ? Pa_GetHostApiInfo(alsa) : nullptr;
        alsaOutput = info ? info->defaultOutputDevice : paNoDevice;
        hasCoreAudio = Pa_HostApiTypeIdToHostApiIndex(paCoreAudio) >= 0;
        Pa_Terminate();
    }
    PaDeviceIndex defaultOutput = paNoDevice;
    PaDeviceIndex alsaOutput = paNoDevice;
    bool hasCoreAudio = false;
};

// Each test that needs sound gets a JACK server of its own on the dummy driver;
// JACK_NO_START_SERVER keeps libjack from starting a default server when ours is not there.
class PortAudioDeviceOnJack : public testing::Test {
  protected:
    void startServer(int rate) {
        std::string name = "quorlin-test-" + std::to_string(rate);
        serverName = std::make_unique<ScopedEnv>("JACK_DEFAULT_SERVER", name.c_str());
        server = std::make_unique<JackServer>(name, rate);
        ASSERT_TRUE(server->waitUntilReady()) << "no JACK server (Debian package jackd2) came up:\n"
                                              << server->getLog();
    }

    // For failure messages: what the server said, so a failed run on a loaded machine shows why.
    std::string serverLog() const { return server ? "\njackd:\n" + server->getLog() : ""; }

    ScopedEnv noAutoStart{"JACK_NO_START_SERVER", "1"};
    std::unique_ptr<JackServer> server;
    std::unique_ptr<ScopedEnv> serverName;
};

} // namespace

TEST(PortAudioDevice, PicksTheInterfaceByItsExactName) {
    PortAudioDevice device;
    EXPECT_EQ(device.getAPI(), paCoreAudio);
    EXPECT_EQ(device.getSamplerate(), 44100.0);
    EXPECT_FALSE(device.isStarted());
    struct Case {
        const char* name;
        PaHostApiTypeId api;
    } cases[] = {
        {"DirectSound", paDirectSound},
        {"MME", paMME},
        {"ASIO", paASIO},
        {"OSS", paOSS},
        {"ALSA", paALSA},
        {"JACK", paJACK},
        {"CoreAudio", paCoreAudio},
        {"coreaudio", paCoreAudio},
        {"alsa", paCoreAudio},
        {"ALSA ", paCoreAudio},
        {"", paCoreAudio},
        {"WASAPI", paCoreAudio},
    };
    for (const Case& c : cases) {
        device.setAPI("JACK");
        device.setAPI(c.name);
        EXPECT_EQ(device.getAPI(), c.api) << '"' << c.name << '"';
    }
}

TEST(PortAudioDevice, StreamCallbackHandsTheBlockOn) {
    struct Recorder : PortAudioCallback {
        void getAudio(float* in, float* out, int frames, double) override {
            seenIn = in;
            seenOut = out;
            seenFrames = frames;
        }
        float* seenIn = nullptr;
        float* seenOut = nullptr;
        int seenFrames = 0;
    } recorder;
    float input[2] = {};
    float output[6] = {};
    EXPECT_EQ(
        PortAudioDevice::portAudioCallback(input, output, 3, nullptr, paOutputUnderflow, &recorder),
        paContinue);
    EXPECT_EQ(recorder.seenIn, input);
    EXPECT_EQ(recorder.seenOut, output);
    EXPECT_EQ(recorder.seenFrames, 3);
    // Without a callback the block is left alone and the stream still goes on.
    EXPECT_EQ(PortAudioDevice::portAudioCallback(nullptr, output, 3, nullptr, 0, nullptr),
              paContinue);
}

TEST_F(PortAudioDeviceOnJack, StartsAndStopsExactlyOnce) {
    ASSERT_NO_FATAL_FAILURE(startServer(44100));
    CountingCallback callback;
    StdoutCapture captured;
    {
        PortAudioDevice device;
        device.setCallback(&callback);
        device.setNumChannels(0, 2);
        device.setSamplerate(44100.0);
        device.setAPI("JACK");
        EXPECT_FALSE(libraryHeld());
        ASSERT_TRUE(device.start()) << serverLog();
        EXPECT_TRUE(device.isStarted());
        EXPECT_TRUE(libraryHeld());
        ASSERT_TRUE(callback.waitForCalls(20)) << serverLog();

        EXPECT_FALSE(device.start());
        EXPECT_TRUE(device.isStarted());
        EXPECT_TRUE(callback.waitForCalls(5)) << "the second start must leave the stream running";

        device.stop();
        EXPECT_FALSE(device.isStarted());
        EXPECT_FALSE(libraryHeld());
        int calls = callback.calls.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(callback.calls.load(), calls) << "a block was asked for after stop";
        device.stop();
        EXPECT_FALSE(libraryHeld());

        // It starts again after a stop, and destruction stops it.
        ASSERT_TRUE(device.start()) << serverLog();
        EXPECT_TRUE(callback.waitForCalls(5)) << serverLog();
    }
    EXPECT_FALSE(libraryHeld());

    // The library is released once per start: a hold of our own survives stop, stop, destroy.
    ASSERT_EQ(Pa_Initialize(), paNoError);
    {
        PortAudioDevice device;
        device.setCallback(&callback);
        device.setAPI("JACK");
        ASSERT_TRUE(device.start()) << serverLog();
        device.stop();
        device.stop();
    }
    EXPECT_TRUE(libraryHeld());
    Pa_Terminate();
    EXPECT_FALSE(libraryHeld());

    EXPECT_EQ(captured.take(), "");
    EXPECT_FALSE(callback.sawInput);
    EXPECT_FALSE(callback.badBlock);
}

TEST_F(PortAudioDeviceOnJack, InputChannelsBringInputSamples) {
    ASSERT_NO_FATAL_FAILURE(startServer(44100));
    CountingCallback callback;
    PortAudioDevice device;
    device.setCallback(&callback);
    device.setNumChannels(1, 2);
    device.setAPI("JACK");
    ASSERT_TRUE(device.start()) << serverLog();
    ASSERT_TRUE(callback.waitForCalls(5)) << serverLog();
    EXPECT_TRUE(callback.sawInput);
}

TEST_F(PortAudioDeviceOnJack, MissingInterfaceGivesWayToTheDefaultOutput) {
    ASSERT_NO_FATAL_FAILURE(startServer(44100));
    MachineAudio machine;
    ASSERT_NE(machine.defaultOutput, paNoDevice);
    // Names of interfaces this machine cannot offer: CoreAudio is not in a Linux build, and an
    // interface without an output device is no better.
    std::vector<std::string> names;
    if (!machine.hasCoreAudio)
        names.push_back("CoreAudio");
    if (machine.alsaOutput == paNoDevice)
        names.push_back("ALSA");
    ASSERT_FALSE(names.empty()) << "every interface is present here";
    for (const std::string& name : names) {
        CountingCallback callback;
        PortAudioDevice device;
        device.setCallback(&callback);
        device.setAPI(name);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(device.start()) << name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << name;
        EXPECT_TRUE(callback.waitForCalls(5)) << name;
    }
}

TEST_F(PortAudioDeviceOnJack, Refused44100FallsBackTo48000) {
    ASSERT_NO_FATAL_FAILURE(startServer(48000));
    CountingCallback callback;
    PortAudioDevice device;
    device.setCallback(&callback);
    device.setSamplerate(44100.0);
    device.setAPI("JACK");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(device.start()) << serverLog();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "44100Hz samplerate not supported, using 48000Hz.\n");
    EXPECT_EQ(device.getSamplerate(), 48000.0);
    EXPECT_TRUE(callback.waitForCalls(5)) << serverLog();
}

TEST_F(PortAudioDeviceOnJack, RefusingBothRatesEndsInAFailedOpen) {
    ASSERT_NO_FATAL_FAILURE(startServer(32000));
    CountingCallback callback;
    PortAudioDevice device;
    device.setCallback(&callback);
    device.setAPI("JACK");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(device.start());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "44100Hz samplerate not supported, using 48000Hz.\n"
              "48000Hz not supported either?\n"
              "PortAudioDevice Error: Could not open stream.\n");
    EXPECT_FALSE(device.isStarted());
    EXPECT_FALSE(libraryHeld());
}

TEST(PortAudioDevice, NoOutputDeviceAtAllFailsToOpen) {
    // Point libjack at a server that does not exist, so JACK offers nothing either.
    ScopedEnv noAutoStart("JACK_NO_START_SERVER", "1");
    ScopedEnv nobody("JACK_DEFAULT_SERVER",
                     ("quorlin-test-absent-" + std::to_string(getpid())).c_str());
    if (MachineAudio().defaultOutput != paNoDevice)
        GTEST_SKIP() << "this machine has a sound device";
    for (const char* name : {"CoreAudio", "ALSA", "JACK"}) {
        CountingCallback callback;
        PortAudioDevice device;
        device.setCallback(&callback);
        device.setAPI(name);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(device.start()) << name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "PortAudioDevice Error: Could not open stream.\n")
            << name;
        EXPECT_FALSE(device.isStarted()) << name;
        EXPECT_FALSE(libraryHeld()) << name;
        device.stop();
        EXPECT_EQ(callback.calls.load(), 0) << name;
    }
}

// Where jackd is installed but no server runs, libjack would start one while PortAudio looks
// for JACK, and that server can take the sound card from the interface the player chose. Only a
// chosen JACK may start one; a value the player set is kept.
TEST(PortAudioDevice, OnlyAChosenJackMayStartAJackServer) {
    const struct {
        const char* api;
        const char* preset; // JACK_NO_START_SERVER before the start; null: not set
        const char* expected;
    } cases[] = {
        {"ALSA", nullptr, "1"},
        {"OSS", nullptr, "1"},
        {"ALSA", "0", "0"},
    };
    ScopedEnv nobody("JACK_DEFAULT_SERVER",
                     ("quorlin-test-absent-" + std::to_string(getpid())).c_str());
    for (const auto& c : cases) {
        ScopedEnv preset("JACK_NO_START_SERVER", c.preset);
        PortAudioDevice device;
        device.setAPI(c.api);
        testing::internal::CaptureStdout();
        device.start();
        device.stop();
        testing::internal::GetCapturedStdout();
        const char* now = getenv("JACK_NO_START_SERVER");
        ASSERT_NE(now, nullptr) << c.api;
        EXPECT_STREQ(now, c.expected) << c.api;
    }
}
