#pragma once

#include <string>
#include <vector>

// A fresh folder under /tmp, removed with everything in it when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return dir; }
    std::string file(const std::string& name) const { return dir + "/" + name; }
    // Writes a file (creating parent folders below this one) and returns its path.
    std::string write(const std::string& name, const std::string& contents) const;
    std::string makeDir(const std::string& name) const;

  private:
    std::string dir;
};

// Sets an environment variable for a scope and restores the old value after.
class ScopedEnv {
  public:
    ScopedEnv(const std::string& name, const char* value);
    ~ScopedEnv();

  private:
    std::string name;
    bool hadValue;
    std::string oldValue;
};

// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::string& path);

// The full path of a program found on PATH; empty when it is not there.
std::string findOnPath(const std::string& program);

// Runs a shell command and returns what it printed on standard output.
std::string commandOutput(const std::string& command);

// The lines of a text (a program's output, a file) that begin with start, in order.
std::vector<std::string> linesStarting(const std::string& text, const std::string& start);
// How many of them there are.
int countLinesStarting(const std::string& text, const std::string& start);
