#include "audio/JackDevice.h"

#include "JackServer.h"
#include "StdoutCapture.h"
#include "TempDir.h"
#include "audio/PortAudioCallback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Fills every block with a steady value and keeps the smallest and largest delay it was told.
class SteadyCallback : public PortAudioCallback {
  public:
    void getAudio(float* in, float* out, int frames, double delay) override {
        if (in)
            sawInput = true;
        for (int i = 0; i < 2 * frames; ++i)
            out[i] = 0.25f;
        double low = lowestDelay.load();
        while (delay < low && !lowestDelay.compare_exchange_weak(low, delay)) {
        }
        double high = highestDelay.load();
        while (delay > high && !highestDelay.compare_exchange_weak(high, delay)) {
        }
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
    std::atomic<double> lowestDelay{1e9};
    std::atomic<double> highestDelay{-1e9};
};

// The private server's own playback latency on the dummy driver (-p 512): two periods.
const double dummyLatency = 1024.0 / 44100.0;

class JackDeviceOnJack : public testing::Test {
  protected:
    void startServer(int rate) {
        name = "quorlin-test-" + std::to_string(rate);
        // The one before puts the variable back as it found it, so it goes first.
        serverName.reset();
        serverName = std::make_unique<ScopedEnv>("JACK_DEFAULT_SERVER", name.c_str());
        server = std::make_unique<JackServer>(name, rate);
        ASSERT_TRUE(server->waitUntilReady()) << "no JACK server (Debian package jackd2) came up:\n"
                                              << server->getLog();
    }

    JackDevice& device(SteadyCallback& callback) {
        made = std::make_unique<JackDevice>();
        made->setCallback(&callback);
        made->setNumChannels(0, 2);
        made->setSamplerate(44100.0);
        return *made;
    }

    // The ports the game's client has connected to, as another client of the server sees them.
    std::set<std::string> connections() const {
        std::set<std::string> found;
        jack_client_t* looker = jack_client_open("quorlin-test-looker",
                                                 jack_options_t(JackNoStartServer | JackServerName),
                                                 nullptr, name.c_str());
        if (!looker)
            return found;
        for (const char* port : {"QuorlinsWar:left", "QuorlinsWar:right"})
            if (jack_port_t* own = jack_port_by_name(looker, port))
                if (const char** to = jack_port_get_all_connections(looker, own)) {
                    for (int i = 0; to[i]; ++i)
                        found.insert(std::string(port) + " > " + to[i]);
                    jack_free(to);
                }
        jack_client_close(looker);
        return found;
    }

    std::string serverLog() const { return server ? "\njackd:\n" + server->getLog() : ""; }

    ScopedEnv noAutoStart{"JACK_NO_START_SERVER", "1"};
    std::string name;
    std::unique_ptr<JackServer> server;
    std::unique_ptr<ScopedEnv> serverName;
    std::unique_ptr<JackDevice> made;
};

} // namespace

// A started client plays into the system's ports, tells each block when it will be heard, and
// stops for good when stopped.
TEST_F(JackDeviceOnJack, PlaysIntoTheSystemAndTellsWhenEachBlockIsHeard) {
    ASSERT_NO_FATAL_FAILURE(startServer(44100));
    SteadyCallback callback;
    JackDevice& jack = device(callback);
    StdoutCapture captured;
    ASSERT_TRUE(jack.start()) << serverLog();
    EXPECT_TRUE(jack.isStarted());
    EXPECT_FALSE(jack.start()) << "a second start while running";
    ASSERT_TRUE(callback.waitForCalls(50)) << serverLog();
    EXPECT_EQ(connections(), (std::set<std::string>{"QuorlinsWar:left > system:playback_1",
                                                    "QuorlinsWar:right > system:playback_2"}));
    EXPECT_NEAR(jack.getLatency(), dummyLatency, 1e-6);
    EXPECT_EQ(jack.getSamplerate(), 44100.0);
    // A block is heard the server's latency after its cycle began, less the time the cycle has
    // run before the callback: never more than the latency, and not less than nothing.
    EXPECT_LE(callback.highestDelay.load(), dummyLatency + 1e-6);
    EXPECT_GE(callback.lowestDelay.load(), 0.0);
    EXPECT_GE(jack.getFramesPulled(), 50u * 512u);
    EXPECT_FALSE(jack.isStalled());

    jack.stop();
    EXPECT_FALSE(jack.isStarted());
    int calls = callback.calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(callback.calls.load(), calls) << "a block was asked for after stop";
    EXPECT_TRUE(connections().empty());
    // It starts again after a stop.
    ASSERT_TRUE(jack.start()) << serverLog();
    EXPECT_TRUE(callback.waitForCalls(5)) << serverLog();
    jack.stop();
    EXPECT_EQ(captured.take(), "");
    EXPECT_FALSE(callback.sawInput);
}

// The server dies: the stream counts as stalled at once, lets go of the callback without
// waiting, and a new start joins the server that comes back in its place.
TEST_F(JackDeviceOnJack, AServerThatDiesIsLeftAtOnceAndTheNextOneJoined) {
    ASSERT_NO_FATAL_FAILURE(startServer(44100));
    SteadyCallback callback;
    JackDevice& jack = device(callback);
    StdoutCapture captured;
    ASSERT_TRUE(jack.start()) << serverLog();
    ASSERT_TRUE(callback.waitForCalls(20)) << serverLog();
    server->kill();
    auto killed = std::chrono::steady_clock::now();
    while (!jack.isStalled() && std::chrono::steady_clock::now() - killed < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Well inside the stall watch's own idle limit (1.5 s): libjack told the client.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count(),
              1.0);
    ASSERT_TRUE(jack.isStalled());
    jack.abandon(0);
    EXPECT_FALSE(jack.isStarted());
    int calls = callback.calls.load();

    EXPECT_FALSE(jack.start(false)) << "no server to join yet";
    EXPECT_FALSE(jack.foundServer());
    ASSERT_TRUE(server->waitUntilReady()) << serverLog();
    ASSERT_TRUE(jack.start(false)) << serverLog();
    EXPECT_TRUE(callback.waitForCalls(20)) << serverLog();
    EXPECT_GT(callback.calls.load(), calls);
    EXPECT_FALSE(jack.isStalled());
    EXPECT_EQ(connections().size(), 2u);
    jack.abandon(100);
    EXPECT_EQ(captured.take(), "");
}

// The song is made at 44100 Hz; a server at 48000 is taken with the usual line, any other rate
// refused, as the other interfaces do.
TEST_F(JackDeviceOnJack, TakesTheServersRateOnlyWhereTheSongCanBePlayed) {
    const struct {
        int rate;
        bool starts;
        const char* told;
    } cases[] = {
        {48000, true, "44100Hz samplerate not supported, using 48000Hz.\n"},
        {32000, false,
         "44100Hz samplerate not supported, using 48000Hz.\n"
         "48000Hz not supported either?\n"
         "PortAudioDevice Error: Could not open stream.\n"},
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(startServer(c.rate));
        SteadyCallback callback;
        JackDevice& jack = device(callback);
        StdoutCapture captured;
        EXPECT_EQ(jack.start(), c.starts) << c.rate << serverLog();
        EXPECT_EQ(captured.take(), c.told) << c.rate;
        EXPECT_TRUE(jack.foundServer()) << c.rate;
        if (c.starts) {
            EXPECT_EQ(jack.getSamplerate(), c.rate);
            EXPECT_TRUE(callback.waitForCalls(5)) << c.rate << serverLog();
        }
        made.reset();
        server.reset();
    }
}

// Without a server nothing is said: the caller offers the system's default device instead.
TEST(JackDevice, NoServerIsNoStreamAndNoLine) {
    ScopedEnv noAutoStart("JACK_NO_START_SERVER", "1");
    ScopedEnv nobody("JACK_DEFAULT_SERVER",
                     ("quorlin-test-absent-" + std::to_string(getpid())).c_str());
    SteadyCallback callback;
    JackDevice jack;
    jack.setCallback(&callback);
    StdoutCapture captured;
    EXPECT_FALSE(jack.start());
    EXPECT_FALSE(jack.foundServer());
    EXPECT_FALSE(jack.isStarted());
    EXPECT_FALSE(jack.isStalled());
    jack.stop();
    EXPECT_EQ(captured.take(), "");
    EXPECT_EQ(callback.calls.load(), 0);
}
