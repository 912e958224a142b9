#pragma once

// Initialises SDL_ttf once per process, on first use, and shuts it down at exit.
class TTFSingleton {
  public:
    static TTFSingleton& getInstance();
    TTFSingleton(const TTFSingleton&) = delete;
    TTFSingleton& operator=(const TTFSingleton&) = delete;

  private:
    TTFSingleton();
    ~TTFSingleton();
};
