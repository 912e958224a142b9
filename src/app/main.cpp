#include "app/Application.h"
#include "platform/FatalError.h"
#include "platform/HeapTuning.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    HeapTuning::returnLargeBuffers();
    std::vector<std::string> words(argv + 1, argv + argc);
    try {
        Application application(words);
        application.eventLoop();
    } catch (FatalError& error) {
        error.display();
        return error.getExitStatus();
    }
    return 0;
}
