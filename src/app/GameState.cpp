#include "app/GameState.h"

void GameState::quit() {
    quitCalled = true;
}

void GameState::nextState(const std::string& name, const std::string& argument) {
    // The game has one screen; there is no other state to go to.
    (void)name;
    (void)argument;
}
