#pragma once

#include <string>

class ChildProcess;

// Whether DISPLAY names an X server that answers: the tests that open the game's window skip
// without one.
bool haveDisplay();

// The id of the game's window on $DISPLAY, once it shows (for at most 30 s, while the game runs;
// findGameWindow of GameWindow.h); empty when none showed.
std::string findGameWindow(ChildProcess& game);

// Waits, at most 60 s while the game runs, for its window on that display to show a drawn scene:
// the loading frame (blank, then white) is over. A quit signal before that ends the game at once,
// without the rest of its start and without the end a played game has; tests that check either
// wait here first. The display should be the game's own (XServer): on a shared one, other tests'
// windows may lie over the game's and be taken for its scene. False when no scene showed.
bool awaitDrawnScene(ChildProcess& game, const std::string& display);
