#pragma once

// The sound libraries (ALSA, JACK, and PortAudio while it looks for devices) write dozens of
// lines of their own to standard error, for devices this machine does not have and for every
// buffer a sound server missed. The player sees none of it unless QUORLINSWAR_AUDIO_DEBUG=1.
//
// An object keeps standard error closed for its lifetime (the calls into the library that
// probe); quietAlsa() keeps ALSA's later messages (underruns) away for the rest of the run. The
// game's own lines go to standard output and are not touched.
class LibraryChatter {
  public:
    LibraryChatter();
    ~LibraryChatter();
    LibraryChatter(const LibraryChatter&) = delete;
    LibraryChatter& operator=(const LibraryChatter&) = delete;

    // True when QUORLINSWAR_AUDIO_DEBUG is 1: the libraries' messages then pass.
    static bool wanted();
    // Gives ALSA a message handler that drops everything, unless the messages are wanted.
    static void quietAlsa();

  private:
    int savedStderr = -1;
};
