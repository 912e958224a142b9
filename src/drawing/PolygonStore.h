#pragma once

#include <cstddef>
#include <vector>

// The drawer's polygons, numbered from 0 in the order loaded: each a fan of triangles around
// its centroid, with texture coordinates that spread an image over its bounding box.
class PolygonStore {
  public:
    // Entry 0 is the centroid, entries 1..N the points in the order given.
    struct Polygon {
        float* x = nullptr;
        float* y = nullptr;
        float* u = nullptr;
        float* v = nullptr;
        int count = 0; // N + 1
    };

    PolygonStore() = default;
    ~PolygonStore();
    PolygonStore(const PolygonStore&) = delete;
    PolygonStore& operator=(const PolygonStore&) = delete;

    // n points as x, y pairs; the new polygon's number, or -1 for no points.
    int add(const float* points, int n);
    size_t size() const { return polygons.size(); }
    const Polygon& operator[](size_t index) const { return polygons[index]; }

  private:
    std::vector<Polygon> polygons;
};
