#include "app/WindowSystemChoice.h"

#include <gtest/gtest.h>

// Which video driver the game asks SDL for: empty leaves SDL_VIDEODRIVER as it is.
TEST(WindowSystemChoice, TheDriverFollowsTheDisplaysThereAndThePlayersChoice) {
    const struct {
        const char* what;
        WindowSystemChoice::Environment environment;
        const char* driver;
    } cases[] = {
        {"an X display", {"", ":0", "", true}, "x11"},
        {"X and Wayland (XWayland)", {"", ":0", "wayland-0", true}, "x11"},
        {"only Wayland", {"", "", "wayland-0", true}, "wayland"},
        {"only Wayland, sdl12-compat's x11", {"x11", "", "wayland-0", true}, "wayland"},
        {"only Wayland, classic SDL", {"", "", "wayland-0", false}, "x11"},
        {"no display at all", {"", "", "", true}, "x11"},
        {"the player's wayland", {"wayland", ":0", "wayland-0", true}, ""},
        {"the player's x11 with X", {"x11", ":0", "wayland-0", true}, ""},
        {"the player's dummy", {"dummy", "", "", true}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowSystemChoice::videoDriver(c.environment), c.driver) << c.what;
}
