#pragma once

#include <string>

class ChildProcess;

// Whether DISPLAY names an X server that answers: the tests that open the game's window skip
// without one.
bool haveDisplay();

// The game's visible window titled Quorlin's War, looked for every 0.1 s for at most 30 s while
// the game runs: xdotool's list of window ids, one a line, or empty when none showed.
std::string findGameWindow(ChildProcess& game);

// Waits, at most 60 s while the game runs, for its window to show a drawn scene: the loading
// frame (blank, then white) is over. A quit signal before that ends the game at once, without
// the rest of its start and without the end a played game has; tests that check either wait here
// first. False when no scene showed.
bool awaitDrawnScene(ChildProcess& game);
