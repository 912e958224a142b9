#include "app/LiveInput.h"

#include "app/FrameInput.h"
#include "app/GamePlay.h"
#include "app/Replay.h"
#include "audio/Music.h"

#include <cmath>

int LiveInput::envelopeUnits(float envelope) {
    float units = std::round(envelope * FrameInput::EnvelopeUnits);
    return units > 0.0f ? static_cast<int>(std::fmin(units, float(Replay::MaxEnvelopeUnits))) : 0;
}

bool LiveInput::next(int step, FrameInput& input) {
    game.takeLiveKeys(input.keys);
    if (step == 0)
        return true; // the loading step's cues wait for the first moving one
    game.takeLiveCues(input.cues);
    input.envelopeUnits = envelopeUnits(game.getMusic().getAmpEnv());
    return true;
}
