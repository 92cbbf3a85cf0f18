#pragma once
#include <cstddef>
#include <vector>

#include "platform/scene/Vec2.h"

namespace bakery::focus_geometry {

// How far a move in direction `dir` (a unit step along one axis, y up) from
// `from` to `to` goes; lower is nearer.
float MoveScore(const Rect& from, const Rect& to, Vec2 dir);
// Whether `to` lies that way from `from` at all.
bool IsAhead(const Rect& from, const Rect& to, Vec2 dir, bool strict);
// Indices of rects in reading order. `block[i]` is where rect i counts as
// standing among rects of other groups; within one group its own rect counts.
std::vector<std::size_t> ReadingOrder(const std::vector<Rect>& own, const std::vector<Rect>& block,
                                      const std::vector<const void*>& group);

} // namespace bakery::focus_geometry
