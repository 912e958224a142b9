#include "app/Application.h"
#include "platform/DisplayLoss.h"
#include "platform/FatalError.h"
#include "platform/HeapTuning.h"
#include "platform/QuitSignal.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// A launcher may start the game with standard input, output or error closed. The next file or
// socket opened would then take that number (the X connection, say), and every line printed
// would go into it: the server would read the words as requests and never answer again.
void openStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    openStandardDescriptors();
    // Writes to a pipe whose reader has gone, or past a file-size limit, fail with an error the
    // writer reports (a recording given up, a playback's verdict still said) instead of ending
    // the program.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    // Before the window system starts, so that it leaves these signals to us.
    QuitSignal::install();
    DisplayLoss::install();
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
    } catch (std::system_error& error) {
        // A thread the system would not give (a limit on processes): the only system error
        // the standard library throws here.
        std::cout << "Could not start a thread: " << error.what() << "." << std::endl;
        return 1;
    }
    return 0;
}
