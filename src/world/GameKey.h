#pragma once

// The keys the places act on. The application turns the keyboard's (or joystick's) keys into
// these, so the world and the places know nothing of the window system's key codes.
enum class GameKey {
    Other, // any key no place acts on
    Up,
    Right,
    Down,
    Left,
    Space, // talk, work, or put away the line on screen
    Z,     // the three item slots
    X,
    C,
};
