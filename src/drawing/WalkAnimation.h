#pragma once

class Drawer;

// One walking strip of three frames side by side, shown stand, step, stand, other step, each
// frame for ten drawn frames while its figure walks.
class WalkAnimation {
  public:
    WalkAnimation() = default;

    void setImage(unsigned handle) { image = handle; }
    unsigned getImage() const { return image; }
    void start();
    void stop();
    bool isWalking() const { return walking; }
    int getFrame() const { return frame; }

    // Advances when walking and asked to, then draws the current frame's top-left corner at
    // (x, y), at the strip's pixel size.
    void draw(Drawer* drawer, float x, float y, bool advance);

  private:
    unsigned image = 0;
    bool walking = false;
    int frame = 0;
    int countdown = 10;
};
