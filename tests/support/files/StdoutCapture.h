#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Captures standard output for a scope. gtest writes its failure reports to standard output too,
// so a fatal assertion inside a bare CaptureStdout would swallow the report of its own failure;
// this guard hands whatever it still holds back to standard output when the scope ends.
class StdoutCapture {
  public:
    StdoutCapture() { testing::internal::CaptureStdout(); }
    ~StdoutCapture() {
        if (capturing)
            std::fputs(testing::internal::GetCapturedStdout().c_str(), stdout);
    }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Ends the capture and returns what was written.
    std::string take() {
        capturing = false;
        return testing::internal::GetCapturedStdout();
    }

  private:
    bool capturing = true;
};
