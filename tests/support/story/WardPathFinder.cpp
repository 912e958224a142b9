#include "WardPathFinder.h"

#include "WardView.h"

#include "hospital/PresentLocation.h"
#include "hospital/PresentPlayer.h"
#include "world/Item.h"
#include "world/Reach.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <utility>

namespace {

constexpr float PlayerWidth = WardView::PlayerWidth;
constexpr float PlayerHeight = WardView::PlayerHeight;

// The places a player's top-left corner can take, on a grid fine enough for the narrowest
// passages of the ward. Left of the screen is the corridor behind the big doors.
constexpr float CellSize = 4.0f;
constexpr float GridLeft = -96.0f;
constexpr float GridTop = 166.0f;
constexpr float GridRight = 1216.0f;
constexpr float GridBottom = 731.0f;
constexpr int GridWidth = static_cast<int>((GridRight - GridLeft) / CellSize) + 1;
constexpr int GridHeight = static_cast<int>((GridBottom - GridTop) / CellSize) + 1;

} // namespace

void WardPathFinder::takeSnapshot(PresentLocation& ward) {
    snapshot.clear();
    for (GameObject* object : ward.getObjects()) {
        if (object == ward.getPlayer())
            continue;
        Entry entry;
        entry.object = object;
        entry.box = Box::of(*object);
        entry.name = object->getName();
        entry.fixed = object->isStatic();
        entry.wall = entry.name == "Wall";
        entry.hidden = ward.isHidden(*object);
        entry.item = dynamic_cast<Item*>(object) != nullptr;
        snapshot.push_back(entry);
    }
}

GameObject* WardPathFinder::targetAt(float x, float y, Direction::Value facing) const {
    Box reach = Reach::getPickupBox(WardView::bodyAt(x, y), facing);
    bool backwards = Reach::searchesBackwards(facing);
    std::size_t n = snapshot.size();
    auto inReach = [&](const Entry& entry) {
        return !entry.wall && !entry.hidden && entry.box.overlaps(reach);
    };
    const Entry* found = nullptr;
    for (std::size_t k = 0; k < n && !found; ++k) {
        const Entry& entry = snapshot[backwards ? n - 1 - k : k];
        if (inReach(entry))
            found = &entry;
    }
    if (!found)
        return nullptr;
    // As the ward does: what stands on the object found (the computer on the desk) is meant.
    const Box& under = found->box;
    for (const Entry& entry : snapshot) {
        const Box& box = entry.box;
        if (&entry != found && inReach(entry) && box.x >= under.x && box.y >= under.y &&
            box.x + box.width <= under.x + under.width &&
            box.y + box.height <= under.y + under.height)
            return entry.object;
    }
    return found->object;
}

const std::string* WardPathFinder::pickUpAt(float x, float y, Direction::Value facing) const {
    Box reach = Reach::getPickupBox(WardView::bodyAt(x, y), facing);
    for (std::size_t k = snapshot.size(); k-- > 0;) {
        const Entry& entry = snapshot[k];
        if (entry.item && !entry.hidden && entry.box.overlaps(reach))
            return &entry.name;
    }
    return nullptr;
}

bool WardPathFinder::find(PresentLocation& ward, const Goal& goal, const Hint& hint, float margin,
                          Route& route) {
    takeSnapshot(ward);
    // Whatever moves is given a margin, so that paths keep clear of trembling patients and
    // walking staff.
    std::vector<Box> blocks;
    for (const Entry& entry : snapshot) {
        if (entry.box.width <= 0.0f || entry.box.height <= 0.0f)
            continue;
        Box box = entry.box;
        if (!entry.fixed) {
            box.x -= margin;
            box.y -= margin;
            box.width += 2 * margin;
            box.height += 2 * margin;
        }
        blocks.push_back(box);
    }
    const int cells = GridWidth * GridHeight;
    std::vector<uint8_t> state(cells, 0); // 0 not looked at, 1 free, 2 blocked
    std::vector<int> cost(cells, -1);
    std::vector<int> parent(cells, -1);
    std::vector<bool> closed(cells, false);
    auto cellX = [](int index) {
        return GridLeft + static_cast<float>(index % GridWidth) * CellSize;
    };
    auto cellY = [](int index) {
        return GridTop + static_cast<float>(index / GridWidth) * CellSize;
    };
    auto isFree = [&](int index) {
        if (state[index] == 0) {
            Box body = WardView::bodyAt(cellX(index), cellY(index));
            state[index] = 1;
            for (const Box& block : blocks)
                if (body.overlaps(block)) {
                    state[index] = 2;
                    break;
                }
        }
        return state[index] == 1;
    };
    auto distance = [&](int index) {
        return WardView::chebyshev(cellX(index) + PlayerWidth / 2, cellY(index) + PlayerHeight / 2,
                                   hint.x, hint.y);
    };
    auto estimate = [&](int index) { return std::max(0.0f, distance(index) - 100.0f) / CellSize; };

    PresentPlayer* player = ward.getPlayer();
    int sx = std::clamp(static_cast<int>(std::lround((player->getX() - GridLeft) / CellSize)), 0,
                        GridWidth - 1);
    int sy = std::clamp(static_cast<int>(std::lround((player->getY() - GridTop) / CellSize)), 0,
                        GridHeight - 1);
    int start = sy * GridWidth + sx;
    using Open = std::pair<float, int>;
    std::priority_queue<Open, std::vector<Open>, std::greater<Open>> open;
    cost[start] = 0;
    open.push({estimate(start), start});
    while (!open.empty()) {
        int index = open.top().second;
        open.pop();
        if (closed[index])
            continue;
        closed[index] = true;
        Direction::Value facing = Direction::North;
        if (distance(index) < hint.radius && goal(cellX(index), cellY(index), facing)) {
            route.cells.clear();
            for (int at = index; at != start; at = parent[at])
                route.cells.push_back({cellX(at), cellY(at)});
            std::reverse(route.cells.begin(), route.cells.end());
            route.facing = facing;
            return true;
        }
        int cx = index % GridWidth, cy = index / GridWidth;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = cx + dx, ny = cy + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= GridWidth || ny >= GridHeight)
                    continue;
                int next = ny * GridWidth + nx;
                if (closed[next] || !isFree(next))
                    continue;
                // No cutting corners: a diagonal step needs both of its sides free.
                if (dx != 0 && dy != 0 &&
                    (!isFree(cy * GridWidth + nx) || !isFree(ny * GridWidth + cx)))
                    continue;
                int nextCost = cost[index] + 1; // diagonals are as quick as straight steps
                if (cost[next] < 0 || nextCost < cost[next]) {
                    cost[next] = nextCost;
                    parent[next] = index;
                    open.push({static_cast<float>(nextCost) + estimate(next), next});
                }
            }
        }
    }
    return false;
}
