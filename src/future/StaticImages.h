#pragma once

#include <vector>

class Drawer;

// Decorations (bloodstains, flowers) scattered at random over the screen, kept clear of the
// title area at the top and the middle where the people stand.
class StaticImages {
  public:
    struct Image {
        unsigned image;
        float x, y; // top-left corner, logical units
    };

    StaticImages(unsigned image1, unsigned image2, unsigned image3);

    // Each image takes one random draw for its picture, then pairs of draws for x and y until
    // the position is allowed; the order of the draws matters for replays.
    void addImages(int count);
    static bool coordOkay(float x, float y);
    void draw(Drawer* drawer) const;
    void clear() { placed.clear(); }

    const std::vector<Image>& getPlaced() const { return placed; }

  private:
    unsigned images[3];
    std::vector<Image> placed;
};
