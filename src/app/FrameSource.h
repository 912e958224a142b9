#pragma once

struct FrameInput;

// Where the input of each step comes from: the live game (events, the song) or a replay being
// played back.
class FrameSource {
  public:
    virtual ~FrameSource() = default;

    // Fills the input of that step (cleared before). False when the source has no such step:
    // a replay whose recording ended before it.
    virtual bool next(int step, FrameInput& input) = 0;
};
