#pragma once

#include <string>

class ChildProcess;

// Whether DISPLAY names an X server that answers: the tests that open the game's window skip
// without one.
bool haveDisplay();

// The id of the game's window on $DISPLAY, once it shows (for at most 30 s, while the game runs;
// findGameWindow of GameWindow.h); empty when none showed.
std::string findGameWindow(ChildProcess& game);
