#pragma once

// The sound libraries (ALSA, JACK, and PortAudio while it looks for devices) write dozens of
// lines of their own to standard error, for devices this machine does not have and for every
// buffer a sound server missed. The player sees none of it unless QUORLINSWAR_AUDIO_DEBUG=1.
//
// While any object lives, standard error is closed: the device holds one for the whole life of
// its stream, including a stop that a dead server leaves hanging (PortAudio's ALSA thread then
// reports its failed waits millions of times), and for the calls that probe. quietAlsa() keeps
// ALSA's later messages (underruns) away for the rest of the run. The game's own lines go to
// standard output and are not touched.
class LibraryChatter {
  public:
    LibraryChatter();
    ~LibraryChatter();
    LibraryChatter(const LibraryChatter&) = delete;
    LibraryChatter& operator=(const LibraryChatter&) = delete;

    // True when QUORLINSWAR_AUDIO_DEBUG is 1: the libraries' messages then pass.
    static bool wanted();
    // True when it is 1 or "cues": the game then tells each cue as it is heard, with the
    // steady clock's time, to measure how the story keeps to the music ("cues" keeps the
    // libraries quiet all the same).
    static bool cuesWanted();
    // Gives ALSA a message handler that drops everything, unless the messages are wanted.
    static void quietAlsa();

  private:
    bool holds = false;
};
