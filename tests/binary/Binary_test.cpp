// The real game binary: help text, the first start's settings file, a real window under the
// test X server, and the failure without a display.
#include "platform/ScreenResolution.h"

#include "ChildProcess.h"
#include "Display.h"
#include "GameWindow.h"
#include "TempDir.h"
#include "XServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

const char* helpText =
    "\n"
    "Quorlin's War\n"
    "\n"
    "Usage:\n"
    "QuorlinsWar -w [width] -h [height] -a [val] -win -ns -nm -aa [name]\n"
    "\n"
    "Flags:\n"
    "--width [val] | -w [val]:\tSet the width of the window.\n"
    "--height [val] | -h [val]:\tSet the height of the window.\n"
    "--antialias [val] | -a [val]:\tSets the antialiasing level (2, 4, or 6).\n"
    "--windowed | -win:\t\tSets whether to start the game in a window rather than fullscreen.\n"
    "--nosound | -ns:\t\tSwitches off the sound output.\n"
    "--nomusic | -nm:\t\tSwitches off the background music.\n"
    "--audio-api [name] | -aa [name]:\t\tSets the audio API to use.  Can be DirectSound, ASIO, "
    "MME, ALSA, JACK, OSS, CoreAudio.\n"
    "--help:\t\t\t\tDisplay this help.\n"
    "-rec [file]:\t\t\tRecords the game into a replay file.\n"
    "-play [file] [-fast]:\t\tPlays a replay file back; -fast without pacing.\n"
    "\n"
    "\n";

} // namespace

TEST(GameBinary, HelpNeedsNoDisplayAndWritesNothing) {
    TempDir home;
    ChildProcess game({QW_GAME_BINARY, "--help", "-w", "800"},
                      {{"HOME", home.path()},
                       {"XDG_CONFIG_HOME", ChildProcess::unset()},
                       {"DISPLAY", ChildProcess::unset()}});
    ASSERT_EQ(game.wait(20), 0) << game.output();
    EXPECT_EQ(game.output(), helpText);
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/.config")) << "help wrote settings";
}

TEST(GameBinary, WithoutADisplayStartUpFails) {
    TempDir home;
    ChildProcess game({QW_GAME_BINARY, "-win", "-ns"}, {{"HOME", home.path()},
                                                        {"XDG_CONFIG_HOME", ChildProcess::unset()},
                                                        {"SDL_VIDEODRIVER", ChildProcess::unset()},
                                                        {"DISPLAY", ChildProcess::unset()}});
    int status = game.wait(20);
    EXPECT_NE(status, 0) << game.output();
    EXPECT_NE(status, -1) << "still running";
    EXPECT_NE(game.output().find("Could not initialise SDL: "), std::string::npos) << game.output();
}

TEST(GameBinary, FirstStartWritesTheDesktopSize) {
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";
    TempDir home;
    std::string file = home.path() + "/.config/Hollowmere/Hollowmere.conf";
    ChildProcess game({QW_GAME_BINARY, "-win", "-w", "640", "-h", "400", "-ns"},
                      {{"HOME", home.path()}, {"XDG_CONFIG_HOME", ChildProcess::unset()}});
    for (int i = 0; i < 200 && game.running() && readFile(file).empty(); ++i)
        usleep(100000);
    game.signal(SIGTERM);
    ASSERT_EQ(game.wait(20), 0) << game.output();
    std::string expected = "w " + std::to_string(ScreenResolution::getScreenWidth()) + "\nh " +
                           std::to_string(ScreenResolution::getScreenHeight()) +
                           "\na 0\nf 1\nns 0\nnm 0\naa ALSA\n";
    EXPECT_EQ(readFile(file), expected);
}

TEST(GameBinary, OpensItsWindowAndQuitsOnTheQuitEvent) {
    // An X server of its own: on the shared one, other tests' windows may lie over this one.
    XServer server;
    if (server.display().empty())
        GTEST_SKIP() << "needs Xvfb";
    TempDir home;
    ChildProcess game({QW_GAME_BINARY, "-win", "-w", "640", "-h", "400", "-ns"},
                      {{"HOME", home.path()},
                       {"XDG_CONFIG_HOME", ChildProcess::unset()},
                       {"DISPLAY", server.display()}});
    std::string window = findGameWindow(game.getPid(), server.display(), 30);
    ASSERT_FALSE(window.empty()) << "no window\n" << game.output();
    const std::string onDisplay = "DISPLAY=" + server.display() + " ";
    EXPECT_EQ(commandOutput(onDisplay + "xdotool getwindowname " + window), "Quorlin's War\n");
    std::string geometry = commandOutput(onDisplay + "xdotool getwindowgeometry " + window);
    EXPECT_NE(geometry.find("640x400"), std::string::npos) << geometry;

    // Past the loading frame the signal is a quit request that the main loop answers.
    ASSERT_TRUE(awaitDrawnScene(game, server.display())) << "no scene drawn\n" << game.output();
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(20), 0) << game.output();
    EXPECT_NE(game.output().find("OpenGLDrawer: Display is 32bit."), std::string::npos)
        << game.output();
}
