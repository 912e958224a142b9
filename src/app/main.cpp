#include "app/Application.h"
#include "platform/FatalError.h"
#include "platform/HeapTuning.h"
#include "platform/QuitSignal.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Before the window system starts, so that it leaves these signals to us.
    QuitSignal::install();
    HeapTuning::returnLargeBuffers();
    std::vector<std::string> words(argv + 1, argv + argc);
    try {
        int status = 0;
        {
            Application application(words);
            application.eventLoop();
            status = application.getExitStatus();
        }
        return status;
    } catch (FatalError& error) {
        error.display();
        return error.getExitStatus();
    }
    return 0;
}
