#include "SilentOutput.h"

#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <streambuf>
#include <unistd.h>

namespace {

// Accepts every character and keeps none; a stream with no buffer at all would turn bad instead,
// and code that looks at std::cout's state would then behave differently from the game.
class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

} // namespace

void SilentOutput::silenceStreams() {
    static NullBuffer discard;
    std::cout.rdbuf(&discard);
}

void SilentOutput::silenceStdout() {
    silenceStreams();
    std::fflush(stdout);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        close(null);
    }
}
