// The game asked to quit at each stage of its start, by a signal (a session's end, Ctrl-C) or
// by the window's close control: it ends with status 0 every time, and says how long it took.
#include "ChildProcess.h"
#include "DataFolder.h"
#include "GameWindow.h"
#include "TempDir.h"
#include "XServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A loopback port that takes connections and never answers, as a hung X server does.
struct SilentDisplay {
    int fd = -1;
    std::string name;
    SilentDisplay() {
        for (int number = 100; number < 150 && name.empty(); ++number) {
            fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address = {};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(6000 + number));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                listen(fd, 8) == 0)
                name = "127.0.0.1:" + std::to_string(number);
            else
                close(fd);
        }
    }
    ~SilentDisplay() {
        if (!name.empty())
            close(fd);
    }
};

enum class Stage { DisplayNotAnswering, Loading, Playing };
enum class Request { Signal, Close };

struct Case {
    const char* name;
    Stage stage;
    Request request;
    int signal;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

const Case cases[] = {
    {"SigtermWhileTheDisplayDoesNotAnswer", Stage::DisplayNotAnswering, Request::Signal, SIGTERM},
    {"SigtermDuringTheLoadingFrame", Stage::Loading, Request::Signal, SIGTERM},
    {"SigintDuringTheLoadingFrame", Stage::Loading, Request::Signal, SIGINT},
    {"CloseDuringTheLoadingFrame", Stage::Loading, Request::Close, 0},
    {"SigtermWhilePlaying", Stage::Playing, Request::Signal, SIGTERM},
    {"CloseWhilePlaying", Stage::Playing, Request::Close, 0},
};

class QuitDuringStart : public testing::TestWithParam<Case> {};

TEST_P(QuitDuringStart, EndsWithStatusZero) {
    const Case& c = GetParam();
    DataFolder data(true);
    TempDir home;
    std::map<std::string, std::string> environment = {{"HOME", home.path()},
                                                      {"XDG_CONFIG_HOME", ChildProcess::unset()}};
    // A font folder linked to the root keeps the loading frame busy with the font lookup's
    // budget for a few seconds: long enough to be seen, and to ask in the middle of it.
    fs::create_directories(home.path() + "/.fonts");
    fs::create_symlink("/", home.path() + "/.fonts/everything");

    std::unique_ptr<XServer> server;
    std::unique_ptr<SilentDisplay> silent;
    if (c.stage == Stage::DisplayNotAnswering) {
        silent = std::make_unique<SilentDisplay>();
        if (silent->name.empty())
            GTEST_SKIP() << "no free port for a silent display";
        environment["DISPLAY"] = silent->name;
    } else {
        server = std::make_unique<XServer>();
        if (server->display().empty())
            GTEST_SKIP() << "needs Xvfb";
        environment["DISPLAY"] = server->display();
    }
    GameWindow window(server ? server->display() : std::string());
    ChildProcess game({QW_GAME_BINARY, "-win", "-w", "640", "-h", "400", "-ns"}, environment);

    auto began = std::chrono::steady_clock::now();
    bool reached = false;
    while (!reached && game.running() && secondsSince(began) < 60) {
        switch (c.stage) {
        case Stage::DisplayNotAnswering:
            reached = secondsSince(began) > 1.0;
            break;
        case Stage::Loading:
            reached = window.find(game.getPid()) && window.showsLoadingScreen();
            break;
        case Stage::Playing:
            reached = window.find(game.getPid()) && window.coloursShown() >= 16;
            break;
        }
        if (!reached)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(reached) << "the stage was not seen\n" << game.output();

    auto asked = std::chrono::steady_clock::now();
    if (c.request == Request::Signal)
        game.signal(c.signal);
    else
        window.requestClose();
    int status = game.wait(30);
    double seconds = secondsSince(asked);
    EXPECT_EQ(status, 0) << (status == -1 ? "no end (a hang)" : "") << "\n" << game.output();
    RecordProperty("SecondsToEnd", std::to_string(seconds));
    std::cout << c.name << ": ended " << seconds << " s after the request" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Stages, QuitDuringStart, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
