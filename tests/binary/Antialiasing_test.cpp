// The antialiasing request: a window without the multisampling asked for says so with one line
// and goes on without, whether the library refuses the mode (classic SDL 1.2, sdl12-compat not
// scaling) or sets it and leaves the multisampling out (sdl12-compat scaling, the framebuffer
// of its own having no more than four samples under Mesa's software renderer).
#include "ChildProcess.h"
#include "Display.h"
#include "TempDir.h"
#include "XServer.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>

TEST(Antialiasing, SixteenSamplesThatAreNotThereAreReportedAndTheGameGoesOn) {
    // An X server of its own: on the shared one, other tests' windows may lie over the game's.
    XServer server;
    if (server.display().empty())
        GTEST_SKIP() << "needs Xvfb";
    const std::string message = "Could not set video mode with 16x antialiasing, trying without.\n";
    const struct {
        const char* label;
        const char* scaling;
    } cases[] = {
        {"SDL12COMPAT_OPENGL_SCALING unset", ChildProcess::unset()},
        {"SDL12COMPAT_OPENGL_SCALING=0", "0"},
        {"SDL12COMPAT_OPENGL_SCALING=1", "1"},
    };
    for (const auto& c : cases) {
        const std::string label = c.label;
        TempDir home;
        ChildProcess game({QW_GAME_BINARY, "-win", "-w", "640", "-h", "400", "-a", "16", "-ns"},
                          {{"HOME", home.path()},
                           {"XDG_CONFIG_HOME", ChildProcess::unset()},
                           {"SDL12COMPAT_OPENGL_SCALING", c.scaling},
                           {"DISPLAY", server.display()}});
        // The line comes after the window shows (sdl12-compat opens it before the samples can
        // be counted); a scene drawn is past it, and shows that the game went on.
        EXPECT_TRUE(awaitDrawnScene(game, server.display())) << label << ": no scene drawn\n"
                                                             << game.output();
        game.signal(SIGTERM);
        EXPECT_EQ(game.wait(20), 0) << label << "\n" << game.output();
        const std::string output = game.output();
        const size_t at = output.find(message);
        EXPECT_NE(at, std::string::npos) << label << "\n" << output;
        EXPECT_EQ(output.find(message, at + 1), std::string::npos) << label << ": said twice\n"
                                                                   << output;
    }
}
