#pragma once

// Keeps the game's diagnostic lines off the terminal while a fuzz target runs: millions of
// "Using default width" lines would cost more than the code under test. libFuzzer reports on
// standard error, which stays as it is.
class SilentOutput {
  public:
    // Discards everything written to std::cout from now on.
    static void silenceStreams();
    // Also points standard output itself at /dev/null, for code that prints with printf.
    static void silenceStdout();
};
