/*
 * Finds the output pixels that differ between two draw lists and returns them as a few boxes.
 * Between turns each list into items, the unhidden draws with the pixels each may touch, trims the
 * start and end both share and lets CommonRun match the middle. Boxes of unmatched items then go
 * through Merge and HoldWhole in turn until none grows. Items point into the lists' own commands,
 * so neither list may change during the call.
 */
#include "platform/render/FrameDamage.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RectMath.h"

namespace bakery {
namespace {

// Beyond this many draws added or removed the frame is a new picture anyway:
// everything between the shared start and end is taken as changed.
constexpr int kMaxEdits = 160;

// More of the layout than this damaged, one area over all of it costs less than
// replaying the list once per area.
constexpr double kWholeShare = 0.6;

// An empty box adds nothing, which lets Merge build the box over all areas from a default one.
PixelBox Union(const PixelBox& a, const PixelBox& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
    PixelBox r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return r.Empty() ? PixelBox{} : r;
}

bool Touch(const PixelBox& a, const PixelBox& b) {
    // Edges that only meet count as touching: 0..10 and 10..20 on the same rows are joined into
    // 0..20.
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

bool Within(const PixelBox& inner, const PixelBox& outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

// Marks the items of a longest common subsequence of a[0, n) and b[0, m), by
// Myers' greedy diff. False when they differ by more than kMaxEdits.
template <typename Same>
bool CommonRun(int n, int m, const Same& same, std::vector<char>& keptA, std::vector<char>& keptB) {
    // Diagonal k is x - y, from -160 to 160; the offset of 161 moves it to indexes 1 to 321 of the
    // 323 slots.
    const int offset = kMaxEdits + 1;
    // Holds, for each diagonal, the furthest x reached so far. The zeros make round 0 start at x =
    // 0, y = 0.
    std::vector<int> v(2 * kMaxEdits + 3, 0);
    std::vector<std::vector<int>> trace;
    for (int d = 0; d <= kMaxEdits; ++d) {
        // A copy from before round d, needed on the way back because the round overwrites v.
        trace.push_back(v);
        for (int k = -d; k <= d; k += 2) {
            // Takes the neighbour that gets further: from k + 1 an item of b is skipped and x
            // stays, from k - 1 an item of a is skipped and x goes up by one.
            int x = (k == -d || (k != d && v[k - 1 + offset] < v[k + 1 + offset])) ? v[k + 1 + offset]
                                                                                   : v[k - 1 + offset] + 1;
            int y = x - k;
            while (x < n && y < m && same(x, y)) ++x, ++y;
            v[k + offset] = x;
            if (x < n || y < m) continue;
            // Back from the end, keeping each diagonal run.
            for (int e = d; e > 0; --e) {
                // Repeats the choice that round e made, from the same numbers. For ABC against AC,
                // round 1 skipped B: C is marked here and A by the last loop.
                const std::vector<int>& before = trace[e];
                const int kk = x - y;
                const bool down = kk == -e || (kk != e && before[kk - 1 + offset] < before[kk + 1 + offset]);
                const int prevK = down ? kk + 1 : kk - 1;
                const int prevX = before[prevK + offset], prevY = prevX - prevK;
                const int startX = down ? prevX : prevX + 1, startY = down ? prevY + 1 : prevY;
                while (x > startX && y > startY) keptA[--x] = keptB[--y] = 1;
                x = prevX;
                y = prevY;
            }
            while (x > 0 && y > 0) keptA[--x] = keptB[--y] = 1;
            return true;
        }
    }
    // Nothing has been marked at this point, so the caller sees the whole middle as changed.
    return false;
}

} // namespace

// At least one area is allowed, since Merge needs two areas to pick a pair from and could not get
// below one.
FrameDamage::FrameDamage(const LayoutMapping& mapping, CutTest cutExactly, std::size_t maxAreas)
    : mapping_(mapping), cutExactly_(std::move(cutExactly)), maxAreas_(std::max<std::size_t>(maxAreas, 1)) {
    const PixelRect vp = mapping_.Viewport();
    layout_ = {int(std::lround(vp.x)), int(std::lround(vp.y)), int(std::lround(vp.x + vp.w)),
               int(std::lround(vp.y + vp.h))};
}

PixelBox FrameDamage::Touched(const Rect& layout) const {
    if (IsEmpty(layout)) return {};
    const PixelRect p = mapping_.ToPixel(layout);
    // Rounds outwards and adds a pixel on each side: 10.3 to 15.5 becomes 9 to 17. The cut to
    // layout_ keeps the bars out.
    const PixelBox box{int(std::floor(p.x)) - 1, int(std::floor(p.y)) - 1, int(std::ceil(p.x + p.w)) + 1,
                       int(std::ceil(p.y + p.h)) + 1};
    return Intersect(box, layout_);
}

std::vector<FrameDamage::Item> FrameDamage::Items(const DrawList& list) const {
    const std::vector<Rect> visible = list.VisibleRects();
    std::vector<Item> items;
    items.reserve(list.Size());
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const DrawList::Command& c = list.Commands()[i];
        if (c.hidden || c.kind == DrawList::Kind::PushClip || c.kind == DrawList::Kind::PopClip) continue;
        const PixelBox box = Touched(visible[i]);
        if (!box.Empty()) items.push_back({&c, visible[i], box});
    }
    return items;
}

std::vector<PixelBox> FrameDamage::Between(const DrawList& shown, const DrawList& next) const {
    const std::vector<Item> a = Items(shown), b = Items(next);
    const int n = int(a.size()), m = int(b.size());
    // The same draw where it was: its clip is in where it shows.
    auto same = [&](int i, int j) { return *a[i].command == *b[j].command && a[i].visible == b[j].visible; };
    int head = 0;
    while (head < n && head < m && same(head, head)) ++head;
    // Counted only over what the head left, so no item is in both: for A, A against A the head is
    // 1 and the tail 0.
    int tail = 0;
    while (tail < n - head && tail < m - head && same(n - 1 - tail, m - 1 - tail)) ++tail;

    std::vector<char> keptA(n, 0), keptB(m, 0);
    std::fill(keptA.begin(), keptA.begin() + head, 1);
    std::fill(keptB.begin(), keptB.begin() + head, 1);
    std::fill(keptA.end() - tail, keptA.end(), 1);
    std::fill(keptB.end() - tail, keptB.end(), 1);
    std::vector<char> midA(n - head - tail, 0), midB(m - head - tail, 0);
    if (CommonRun(
            int(midA.size()), int(midB.size()), [&](int i, int j) { return same(head + i, head + j); }, midA, midB)) {
        std::copy(midA.begin(), midA.end(), keptA.begin() + head);
        std::copy(midB.begin(), midB.end(), keptB.begin() + head);
    }

    std::vector<PixelBox> areas;
    for (int i = 0; i < n; ++i)
        if (!keptA[i]) areas.push_back(a[i].box);
    for (int j = 0; j < m; ++j)
        if (!keptB[j]) areas.push_back(b[j].box);
    if (areas.empty()) return areas;
    Merge(areas);
    while (HoldWhole(b, areas)) Merge(areas);
    return areas;
}

void FrameDamage::Merge(std::vector<PixelBox>& areas) const {
    // Touching areas become one, so no pixel is drawn twice.
    for (bool merged = true; merged;) {
        // Starts over after each union, because the larger box may now touch one already passed.
        merged = false;
        for (std::size_t i = 0; i < areas.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                if (!Touch(areas[i], areas[j])) continue;
                areas[i] = Union(areas[i], areas[j]);
                areas.erase(areas.begin() + long(j));
                merged = true;
                break;
            }
    }
    // Too many: the pair whose union adds the least goes together, then again
    // until the count fits (which can make overlaps, merged the same way).
    while (areas.size() > maxAreas_) {
        std::size_t bi = 0, bj = 1;
        // The areas are apart by now, so added is not negative and -1 can mean no pair yet. Two 10
        // x 10 boxes 10 apart in a row add 300 - 200 = 100.
        long long best = -1;
        for (std::size_t i = 0; i < areas.size(); ++i)
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                const long long added = Union(areas[i], areas[j]).Area() - areas[i].Area() - areas[j].Area();
                if (best < 0 || added < best) best = added, bi = i, bj = j;
            }
        areas[bi] = Union(areas[bi], areas[bj]);
        areas.erase(areas.begin() + long(bj));
        Merge(areas);
    }
    long long total = 0;
    for (const PixelBox& area : areas) total += area.Area();
    // The areas do not overlap, so the sum is a true pixel count. For a layout of 800 x 480 pixels
    // the limit is 230400.
    if (areas.size() > 1 && double(total) > kWholeShare * double(layout_.Area())) {
        PixelBox all;
        for (const PixelBox& area : areas) all = Union(all, area);
        areas.assign(1, all);
    }
}

bool FrameDamage::HoldWhole(const std::vector<Item>& next, std::vector<PixelBox>& areas) const {
    bool grew = false;
    for (const Item& item : next) {
        bool checked = false, exact = false;
        for (PixelBox& area : areas) {
            if (Intersect(area, item.box).Empty() || Within(item.box, area)) continue;
            // Asked at most once per draw, and only when an area's edge really cuts it.
            if (!checked) exact = cutExactly_(*item.command), checked = true;
            if (exact) break;
            area = Union(area, item.box);
            grew = true;
        }
    }
    return grew;
}

} // namespace bakery
