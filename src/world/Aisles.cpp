#include "world/Aisles.h"

#include "drawing/LogicalScreen.h"
#include "world/Box.h"
#include "world/GameObject.h"
#include "world/Words.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

namespace {

constexpr int Columns = static_cast<int>(LogicalScreen::Width / Aisles::Cell);
constexpr int Rows = static_cast<int>(LogicalScreen::Height / Aisles::Cell);
// Within this of the line to the next square the walk goes straight.
constexpr float Straight = 3.0f;
// How far on a step is tried for a catch on a corner: the longest step of anyone who aims.
constexpr float Probe = 6.0f;

int clampColumn(int c) {
    return std::clamp(c, 0, Columns - 1);
}
int clampRow(int r) {
    return std::clamp(r, 0, Rows - 1);
}

// What the aisles run round: whatever stands still, the patients, who only sway, and, unless
// that leaves no way, anyone else within Near of the walker. Those further off will have moved
// by the time the walker comes: a way that turned on where they are now would swing from side
// to side as they go. With no way round the one in the way (someone standing in a doorway) the
// walker goes up to them and waits there, not off into some corner.
bool standsInTheWay(const GameObject& object, const GameObject& walker, bool near) {
    if (&object == &walker)
        return false;
    if (object.isStatic() || object.getName() == Kind::Patient)
        return true;
    const Box box = Box::of(walker);
    return near && Box(box.x - Aisles::Near, box.y - Aisles::Near, box.width + 2 * Aisles::Near,
                       box.height + 2 * Aisles::Near)
                       .overlaps(Box::of(object));
}

bool search(const std::vector<GameObject*>& objects, const GameObject& walker, const Box& goal,
            float targetX, float targetY, bool near, Direction::Value& direction);

} // namespace

bool Aisles::heading(const std::vector<GameObject*>& objects, const GameObject& walker,
                     float targetX, float targetY, Direction::Value& direction) {
    return heading(objects, walker, Box(0, 0, 0, 0), targetX, targetY, direction);
}

bool Aisles::heading(const std::vector<GameObject*>& objects, const GameObject& walker,
                     const Box& goal, float targetX, float targetY, Direction::Value& direction) {
    return search(objects, walker, goal, targetX, targetY, true, direction) ||
           search(objects, walker, goal, targetX, targetY, false, direction);
}

namespace {

bool search(const std::vector<GameObject*>& objects, const GameObject& walker, const Box& goal,
            float targetX, float targetY, bool near, Direction::Value& direction) {
    constexpr float Cell = Aisles::Cell;
    const float width = walker.getWidth();
    const float height = walker.getHeight();
    // Squares where the walker's box would overlap something: those whose corner lies within
    // the obstacle grown by the walker's size to the left and above.
    std::vector<char> blocked(Columns * Rows, 0);
    for (const GameObject* object : objects) {
        if (!standsInTheWay(*object, walker, near))
            continue;
        const Box box = Box::of(*object);
        if (box.width <= 0 || box.height <= 0)
            continue;
        const int c0 = clampColumn(static_cast<int>(std::floor((box.x - width) / Cell)) + 1);
        const int c1 = clampColumn(static_cast<int>(std::ceil((box.x + box.width) / Cell)) - 1);
        const int r0 = clampRow(static_cast<int>(std::floor((box.y - height) / Cell)) + 1);
        const int r1 = clampRow(static_cast<int>(std::ceil((box.y + box.height) / Cell)) - 1);
        for (int r = r0; r <= r1; ++r)
            std::fill(blocked.begin() + r * Columns + c0, blocked.begin() + r * Columns + c1 + 1,
                      1);
    }

    // Steps from the target; within an obstacle round the target only ReachInto deep. The
    // search ends at the first open square next to the walker's own: it has the shortest way.
    const int wc = clampColumn(static_cast<int>(std::lround(walker.getX() / Cell)));
    const int wr = clampRow(static_cast<int>(std::lround(walker.getY() / Cell)));
    auto besideWalker = [&](int cell) {
        return std::abs(cell % Columns - wc) <= 1 && std::abs(cell / Columns - wr) <= 1;
    };
    constexpr int ReachIntoSquares = static_cast<int>(Aisles::ReachInto / Cell);
    std::vector<int> distance(Columns * Rows, -1);
    std::vector<int> depth(Columns * Rows, 0);
    std::deque<int> todo;
    int here = -1;
    auto start = [&](int cell) {
        todo.push_back(cell);
        distance[cell] = 0;
        if (!blocked[cell] && besideWalker(cell))
            here = cell;
    };
    if (goal.width > 0 && goal.height > 0) {
        const int c0 = clampColumn(static_cast<int>(std::ceil(goal.x / Cell)));
        const int c1 = clampColumn(static_cast<int>(std::ceil((goal.x + goal.width) / Cell)) - 1);
        const int r0 = clampRow(static_cast<int>(std::ceil(goal.y / Cell)));
        const int r1 = clampRow(static_cast<int>(std::ceil((goal.y + goal.height) / Cell)) - 1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                if (!blocked[r * Columns + c])
                    start(r * Columns + c);
    }
    if (todo.empty())
        start(clampRow(static_cast<int>(std::lround(targetY / Cell))) * Columns +
              clampColumn(static_cast<int>(std::lround(targetX / Cell))));
    static constexpr int Around[8][2] = {{0, -1}, {1, 0}, {0, 1},  {-1, 0},
                                         {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    while (!todo.empty() && here < 0) {
        const int cell = todo.front();
        todo.pop_front();
        const int c = cell % Columns, r = cell / Columns;
        for (const auto& step : Around) {
            const int nc = c + step[0], nr = r + step[1];
            if (nc < 0 || nr < 0 || nc >= Columns || nr >= Rows)
                continue;
            const int next = nr * Columns + nc;
            if (distance[next] >= 0)
                continue;
            if (blocked[next]) {
                // Only out of an obstacle the target stands in, never into one.
                if (!blocked[cell] || depth[cell] >= ReachIntoSquares)
                    continue;
                depth[next] = depth[cell] + 1;
            } else if (step[0] != 0 && step[1] != 0 &&
                       (blocked[r * Columns + nc] || blocked[nr * Columns + c]) && !blocked[cell]) {
                continue; // no cutting across a corner
            }
            distance[next] = distance[cell] + 1;
            todo.push_back(next);
            if (!blocked[next] && besideWalker(next)) {
                here = next;
                break;
            }
        }
    }
    if (here < 0 || distance[here] == 0)
        return false;
    // A few squares on along the way.
    constexpr int LookAheadSquares = static_cast<int>(Aisles::LookAhead / Cell);
    for (int n = 0; n < LookAheadSquares && distance[here] > 0; ++n) {
        const int c = here % Columns, r = here / Columns;
        int best = -1;
        for (const auto& step : Around) {
            const int nc = c + step[0], nr = r + step[1];
            if (nc < 0 || nr < 0 || nc >= Columns || nr >= Rows)
                continue;
            const int next = nr * Columns + nc;
            if (distance[next] >= 0 && distance[next] < distance[here] &&
                (best < 0 || distance[next] < distance[best]))
                best = next;
        }
        if (best < 0)
            break;
        here = best;
    }
    const int column = here % Columns;
    const int row = here / Columns;
    const float dx = static_cast<float>(column) * Cell - walker.getX();
    const float dy = static_cast<float>(row) * Cell - walker.getY();
    if (std::fabs(dx) <= Straight && std::fabs(dy) <= Straight)
        return false;
    const bool up = dy < -Straight;
    const bool down = dy > Straight;
    const bool left = dx < -Straight;
    const bool right = dx > Straight;
    Direction::Value way = Direction::getDirFromKeys(direction, up, right, down, left);
    // Off the squares by a unit or two, a straight step may catch the corner of what the aisle
    // runs beside: then the diagonal on the side of the square, or the other one, if it clears.
    auto clear = [&](Direction::Value d) {
        const Box moved(walker.getX() + Direction::VectorX[d] * Probe,
                        walker.getY() + Direction::VectorY[d] * Probe, width, height);
        for (const GameObject* object : objects)
            if (object != &walker && moved.overlaps(Box::of(*object)))
                return false;
        return true;
    };
    if (way % 2 == 0 && !clear(way)) {
        // The two diagonals beside the straight way, the one leaning towards the square first.
        const float off = Direction::VectorX[way] != 0.0f ? dy : dx;
        const bool clockwiseFirst = Direction::VectorX[way] != 0.0f
                                        ? (Direction::VectorX[way] > 0.0f) == (off > 0.0f)
                                        : (Direction::VectorY[way] > 0.0f) == (off < 0.0f);
        for (int turn : {clockwiseFirst ? 1 : 7, clockwiseFirst ? 7 : 1}) {
            const auto diagonal = static_cast<Direction::Value>((way + turn) % Direction::Count);
            if (clear(diagonal)) {
                way = diagonal;
                break;
            }
        }
    }
    direction = way;
    return true;
}

} // namespace
