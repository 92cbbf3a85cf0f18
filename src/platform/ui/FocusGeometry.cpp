#include "platform/ui/FocusGeometry.h"

#include <algorithm>
#include <cmath>

namespace bakery::focus_geometry {
namespace {

// Row numbers for rects: rows from the top, a rect joining the row above when
// their middles are within half the smaller height.
std::vector<int> Rows(const std::vector<Rect>& rects) {
    std::vector<size_t> byTop(rects.size());
    for (size_t i = 0; i < byTop.size(); ++i) byTop[i] = i;
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](size_t a, size_t b) { return rects[a].Center().y > rects[b].Center().y; });
    std::vector<int> row(rects.size());
    int current = -1;
    float rowY = 0, rowH = 0;
    for (size_t i : byTop) {
        const Rect& r = rects[i];
        if (current < 0 || std::fabs(rowY - r.Center().y) > std::min(rowH, r.h) / 2) {
            ++current;
            rowY = r.Center().y;
            rowH = r.h;
        }
        row[i] = current;
    }
    return row;
}

} // namespace

// Lower is nearer: the gap between the edges along the move counts, a miss
// across it counts double, and of two equal ones the better lined up wins.
float MoveScore(const Rect& from, const Rect& to, Vec2 dir) {
    const Vec2 d = to.Center() - from.Center();
    const bool vertical = dir.x == 0;
    const float along = vertical ? d.y * dir.y : d.x * dir.x;
    const float across = std::fabs(vertical ? d.x : d.y);
    const float alongExtent = vertical ? (from.h + to.h) / 2 : (from.w + to.w) / 2;
    const float acrossExtent = vertical ? (from.w + to.w) / 2 : (from.h + to.h) / 2;
    const float gap = std::max(0.0f, along - alongExtent);
    const float miss = std::max(0.0f, across - acrossExtent);
    return gap + 2 * miss + 0.25f * across;
}

// Strictly: the middle of `to` lies past the far edge of `from`, so a control
// mostly beside this one is not taken for one below it. Loosely: its middle is
// further that way at all, for when nothing is strictly there.
bool IsAhead(const Rect& from, const Rect& to, Vec2 dir, bool strict) {
    const Vec2 d = to.Center() - from.Center();
    const float along = dir.x == 0 ? d.y * dir.y : d.x * dir.x;
    const float halfExtent = dir.x == 0 ? from.h / 2 : from.w / 2;
    return along > (strict ? halfExtent : 0.5f);
}

std::vector<size_t> ReadingOrder(const std::vector<Rect>& own, const std::vector<Rect>& block,
                                 const std::vector<const void*>& group) {
    const std::vector<int> ownRow = Rows(own), blockRow = Rows(block);
    std::vector<size_t> order(own.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (group[a] != group[b])
            return blockRow[a] != blockRow[b] ? blockRow[a] < blockRow[b] : block[a].x < block[b].x;
        return ownRow[a] != ownRow[b] ? ownRow[a] < ownRow[b] : own[a].x < own[b].x;
    });
    return order;
}

} // namespace bakery::focus_geometry
