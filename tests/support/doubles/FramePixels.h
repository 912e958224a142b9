#pragma once

// Reads back pixels of the frame being drawn, before it is presented, wherever it is drawn:
// classic SDL 1.2 draws into the window's back buffer, sdl12-compat into a framebuffer object of
// its own that it copies onto the window at each swap (and there GL_BACK is no read buffer).
// A multisampled framebuffer cannot be read this way; the tests draw without antialiasing.

// The RGB pixels of the rectangle (x, y, width, height), y counted from the bottom as OpenGL
// does, bottom row first, rows not padded: width x height x 3 bytes.
void readFramePixels(int x, int y, int width, int height, unsigned char* rgb);
