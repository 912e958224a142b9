#pragma once

// The drawer's SDL OpenGL window and its frame: the video mode with its pixel format and
// multisampling, the letterboxed viewport that keeps the logical shape, the projection, and
// presenting or reading back a frame. The logical size is the drawer's and is passed in.
class GLWindow {
  public:
    struct Viewport {
        float x, y, width, height;
    };

    // Settles, before SDL_Init, how the window system library is to set video modes.
    static void prepareWindowSystem();
    // Called after a refused mode and before the next attempt: starts SDL's video anew where
    // the library keeps the refused mode's OpenGL settings (see the source).
    static void forgetRefusedMode();
    static bool is16Bit();

    // Asks for the pixel format, a depth buffer, double buffering, vertical sync and, when
    // antialias > 0, that many samples per pixel; sets the mode and starts GLEW. True when the
    // mode was set; without it there is no context.
    bool open(unsigned short windowWidth, unsigned short windowHeight, bool fullscreen,
              int antialias);
    // Takes the size of a window whose context someone else made current.
    void adopt(unsigned short windowWidth, unsigned short windowHeight);
    // The whole window black, the viewport over all of it.
    void clear();
    void letterbox(short logicalWidth, short logicalHeight);
    // The logical projection and the fixed-function state the drawer relies on, up to and
    // including enabling blending (the blend function is the drawer's).
    void setupProjectionAndState(short logicalWidth, short logicalHeight);

    void beginFrame();
    void swap();
    // Presents the frame and reads the whole window back: new[] RGB bytes, bottom row first.
    unsigned char* readPixels();

    // A viewport of logical units inside the letterbox, and back to the whole band.
    void setViewport(short x, short y, short w, short h, short logicalWidth, short logicalHeight);
    void resetViewport(short logicalWidth, short logicalHeight);

    // The samples per pixel of the framebuffer drawn into: 0 without multisampling or a window.
    int getSamples() const;
    const Viewport& getViewport() const { return viewport; }
    unsigned short getWidth() const { return width; }
    unsigned short getHeight() const { return height; }

  private:
    unsigned short width = 1024;
    unsigned short height = 768;
    Viewport viewport = {0.0f, 0.0f, 1024.0f, 768.0f};
    bool haveContext = false; // a video mode has been set, so OpenGL calls reach a context
};
