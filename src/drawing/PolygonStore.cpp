#include "drawing/PolygonStore.h"

PolygonStore::~PolygonStore() {
    for (Polygon& polygon : polygons) {
        delete[] polygon.x;
        delete[] polygon.y;
        delete[] polygon.u;
        delete[] polygon.v;
    }
}

int PolygonStore::add(const float* points, int n) {
    if (!points || n < 1)
        return -1;
    Polygon polygon;
    polygon.count = n + 1;
    polygon.x = new float[n + 1];
    polygon.y = new float[n + 1];
    polygon.u = new float[n + 1];
    polygon.v = new float[n + 1];
    float sumX = 0.0f, sumY = 0.0f;
    float minX = 10000.0f, minY = 10000.0f, maxX = -10000.0f, maxY = -10000.0f;
    for (int i = 0; i < n; ++i) {
        const float px = points[i * 2];
        const float py = points[i * 2 + 1];
        polygon.x[i + 1] = px;
        polygon.y[i + 1] = py;
        sumX += px;
        sumY += py;
        // Each point is compared with both ends of the box: the first point can be the largest.
        if (px < minX)
            minX = px;
        if (px > maxX)
            maxX = px;
        if (py < minY)
            minY = py;
        if (py > maxY)
            maxY = py;
    }
    polygon.x[0] = sumX / n;
    polygon.y[0] = sumY / n;
    const float rangeX = maxX - minX;
    const float rangeY = maxY - minY;
    for (int i = 0; i <= n; ++i) {
        polygon.u[i] = rangeX != 0.0f ? (polygon.x[i] - minX) / rangeX : 0.0f;
        polygon.v[i] = rangeY != 0.0f ? (polygon.y[i] - minY) / rangeY : 0.0f;
    }
    polygons.push_back(polygon);
    return static_cast<int>(polygons.size()) - 1;
}
