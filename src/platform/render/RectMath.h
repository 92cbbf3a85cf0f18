#pragma once
#include <algorithm>

#include "platform/scene/Vec2.h"

namespace bakery {

// What of two rectangles lies in both; empty (all zero) when nothing does.
constexpr Rect Overlap(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// A rectangle's extent with positive sizes: negative ones draw mirrored.
constexpr Rect Positive(Rect r) {
    if (r.w < 0) r = {r.x + r.w, r.y, -r.w, r.h};
    if (r.h < 0) r = {r.x, r.y + r.h, r.w, -r.h};
    return r;
}

constexpr bool IsEmpty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

// Whether `inner` lies wholly inside `outer`.
constexpr bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

} // namespace bakery
