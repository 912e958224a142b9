#include "platform/QuitSignal.h"

#include <csignal>
#include <initializer_list>
#include <unistd.h>

namespace {

volatile sig_atomic_t starting = 1;
volatile sig_atomic_t quitRequested = 0;

void onQuitSignal(int) {
    if (starting)
        _exit(0); // async-signal-safe; nothing of a start is left to save
    quitRequested = 1;
}

} // namespace

void QuitSignal::install() {
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

void QuitSignal::setStarting(bool value) {
    starting = value ? 1 : 0;
}

bool QuitSignal::requested() {
    return quitRequested != 0;
}
