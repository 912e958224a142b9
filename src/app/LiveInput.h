#pragma once

#include "app/FrameSource.h"

class GamePlay;

// The input of a game being played: the keys of the events and the cues of the song queued in
// the game since the last step, and the song's envelope now, in 1024ths (the value a recording
// keeps, so a recorded game and the same game unrecorded move alike).
class LiveInput : public FrameSource {
  public:
    explicit LiveInput(GamePlay& game) : game(game) {}

    bool next(int step, FrameInput& input) override;

    // The envelope in 1024ths, from 0 up to a bound no song at full scale reaches.
    static int envelopeUnits(float envelope);

  private:
    GamePlay& game;
};
