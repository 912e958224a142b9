#include "app/FocusPause.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

SDL_Event active(Uint8 state, bool gain) {
    SDL_Event event = {};
    event.type = SDL_ACTIVEEVENT;
    event.active.state = state;
    event.active.gain = gain ? 1 : 0;
    return event;
}

SDL_Event key(Uint8 type, SDLKey sym) {
    SDL_Event event = {};
    event.type = type;
    event.key.keysym.sym = sym;
    return event;
}

} // namespace

// Away and back: the focus lost (a key held then is released to the game), back, a key goes
// on and neither it nor its release reaches the game; without a key, the moment does.
TEST(FocusPause, AwayPausesAndAKeyOrAMomentGoesOn) {
    FocusPause pause;
    EXPECT_FALSE(pause.paused());
    EXPECT_TRUE(pause.handle(active(SDL_APPINPUTFOCUS, false), 1000));
    EXPECT_TRUE(pause.paused());
    EXPECT_FALSE(pause.handle(key(SDL_KEYUP, SDLK_LEFT), 1000)) << "a release goes to the game";
    EXPECT_TRUE(pause.frameDue(1000));
    EXPECT_FALSE(pause.frameDue(1200)) << "drawn once, then seldom";
    EXPECT_TRUE(pause.frameDue(1000 + FocusPause::PausedFrameInterval));
    EXPECT_FALSE(pause.resumeIfDue(60000)) << "no going on while away";

    pause.handle(active(SDL_APPINPUTFOCUS, true), 3100);
    EXPECT_TRUE(pause.paused()) << "away for a second: the pause holds";
    EXPECT_TRUE(pause.focusBack());
    EXPECT_TRUE(pause.frameDue(3100)) << "the words change at once";
    EXPECT_TRUE(pause.handle(key(SDL_KEYDOWN, SDLK_SPACE), 3200));
    EXPECT_FALSE(pause.paused());
    EXPECT_TRUE(pause.handle(key(SDL_KEYUP, SDLK_SPACE), 3300)) << "its release is the pause's";
    EXPECT_FALSE(pause.handle(key(SDL_KEYDOWN, SDLK_SPACE), 3400)) << "the next press is play";
    EXPECT_FALSE(pause.handle(key(SDL_KEYUP, SDLK_SPACE), 3500));

    pause.handle(active(SDL_APPINPUTFOCUS, false), 3600);
    pause.handle(active(SDL_APPINPUTFOCUS, true), 3600 + FocusPause::BounceTime - 1);
    EXPECT_FALSE(pause.paused()) << "a focus that bounces back was never away";
    EXPECT_FALSE(pause.handle(key(SDL_KEYDOWN, SDLK_SPACE), 3900)) << "its keys are play";

    pause.handle(active(SDL_APPINPUTFOCUS, false), 3950);
    pause.handle(active(SDL_APPINPUTFOCUS, true), 4500);
    EXPECT_FALSE(pause.resumeIfDue(4500 + FocusPause::ResumeDelay - 1));
    EXPECT_TRUE(pause.resumeIfDue(4500 + FocusPause::ResumeDelay));
    EXPECT_FALSE(pause.paused());
}

// Minimised: paused and nothing drawn, until it is shown again with its focus.
TEST(FocusPause, MinimisedDrawsNothing) {
    FocusPause pause;
    pause.handle(active(SDL_APPACTIVE | SDL_APPINPUTFOCUS, false), 1000);
    EXPECT_TRUE(pause.paused());
    EXPECT_TRUE(pause.minimised());
    EXPECT_FALSE(pause.frameDue(5000));
    EXPECT_FALSE(pause.handle(key(SDL_KEYDOWN, SDLK_a), 5000)) << "not back: keys are play";
    pause.handle(active(SDL_APPACTIVE, true), 6000);
    EXPECT_FALSE(pause.minimised());
    EXPECT_TRUE(pause.focusBack());
    EXPECT_TRUE(pause.frameDue(6000));
    EXPECT_TRUE(pause.resumeIfDue(6000 + FocusPause::ResumeDelay));
}

// The window events as the two libraries send them, from the window's opening: none of the
// openings pauses; the focus taken by another window does, and only a focus given back ends it.
TEST(FocusPause, WhatTheLibrariesSendPausesOnlyWhenThePlayerIsAway) {
    struct Active {
        Uint8 state;
        bool gain;
        uint32_t at;
    };
    const Uint8 mouse = SDL_APPMOUSEFOCUS, input = SDL_APPINPUTFOCUS, shown = SDL_APPACTIVE;
    const struct {
        const char* what;
        std::vector<Active> events;
        bool paused;
    } cases[] = {
        // Classic SDL 1.2 starts with every state on and reports changes only: on an X server
        // without a window manager, the pointer outside the window.
        {"classic SDL, opened away from the pointer", {{mouse, false, 0}}, false},
        // sdl12-compat reports the focus SDL 2 gives its new window, at once.
        {"sdl12-compat, opened", {{mouse, true, 100}, {input, true, 100}}, false},
        {"the pointer leaves and comes back", {{mouse, false, 500}, {mouse, true, 9000}}, false},
        // SDL 2 focuses each new window: another game opened beside this one takes the focus.
        {"another window takes the focus",
         {{mouse, true, 100}, {input, true, 100}, {mouse, false, 3000}, {input, false, 3000}},
         true},
        {"and closes: the pointer is back, the focus is not",
         {{input, true, 100}, {input, false, 3000}, {mouse, true, 12000}},
         true},
        {"the focus given back, and the moment passed",
         {{input, false, 3000}, {input, true, 5000}, {mouse, true, 5000 + FocusPause::ResumeDelay}},
         false},
        {"minimised", {{input, true, 100}, {shown | input, false, 4000}}, true},
        {"shown again with the focus",
         {{shown | input, false, 4000},
          {shown, true, 6000},
          {input, true, 6000},
          {mouse, true, 6000 + FocusPause::ResumeDelay}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FocusPause pause;
        for (const Active& event : c.events) {
            pause.handle(active(event.state, event.gain), event.at);
            pause.resumeIfDue(event.at);
        }
        EXPECT_EQ(pause.paused(), c.paused);
    }
}
