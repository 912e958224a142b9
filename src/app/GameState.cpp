#include "app/GameState.h"

#include "app/Application.h"

void GameState::quit() {
    quitCalled = true;
    if (application)
        application->quit();
}

void GameState::nextState(const std::string& name, const std::string& argument) {
    if (application)
        application->nextState(name, argument);
}
