#include "app/Application.h"
#include "platform/FatalError.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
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
