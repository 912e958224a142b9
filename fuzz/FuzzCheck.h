#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the run with a report when a reader breaks one of the promises of its format (a line
// longer than its buffer, a position off the screen): libFuzzer then saves the input like any
// crash.
#define QW_FUZZ_CHECK(condition)                                                                   \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
