#pragma once

// The short sounds the world asks for beside the song: one a deed's answer, being spotted, the
// needle, a death, the television, the doors. The world only names them (Happenings); the
// application hands them to the sound output, which mixes each from its own file.
enum class SoundEffect {
    Pickup,  // an item into the pocket
    Use,     // an item used on something that took it
    Throw,   // an item thrown away
    Refused, // a deed that did nothing (wrong target, too late)
    Spotted, // a watcher sees Quorlin: the "!"
    Needle,  // Quorlin drugged
    Death,   // someone dies (a nurse, the doctor, Quorlin)
    TvOn,    // the television comes on
    DoorsOpen,
    Done, // a deed that counts for the future (records updated, doors barred ...)
    Count
};

// The file stem of each sound in the data folder's "sounds" folder ("pickup" → "pickup.ogg").
inline const char* soundEffectName(SoundEffect effect) {
    static const char* const names[] = {"pickup", "use",   "throw", "refused", "spotted",
                                        "needle", "death", "tv-on", "doors",   "done"};
    static_assert(sizeof(names) / sizeof(names[0]) == static_cast<int>(SoundEffect::Count),
                  "a name for every sound");
    return names[static_cast<int>(effect)];
}
