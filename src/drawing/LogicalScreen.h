#pragma once

// The game draws into a logical screen of this size, in its own units, whatever the window;
// the window letterboxes it.
namespace LogicalScreen {
constexpr int Width = 1280;
constexpr int Height = 800;
} // namespace LogicalScreen
