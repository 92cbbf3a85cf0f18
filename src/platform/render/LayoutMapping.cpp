/*
 * Converts between layout units and output pixels with one scale and two offsets, fixed at
 * construction.
 */
#include "platform/render/LayoutMapping.h"

#include <algorithm>

namespace bakery {

// Sizes below 1 become 1, which keeps the scale that ToLayout divides by above zero.
LayoutMapping::LayoutMapping(int outputWidth, int outputHeight)
    : output_{std::max(outputWidth, 1), std::max(outputHeight, 1)} {
    // An output of 1600 x 1200 gives min(2, 2.5) = 2, with offsets 0 and 120.
    scale_ = std::min(output_.w / kLayoutWidth, output_.h / kLayoutHeight);
    offsetX_ = (output_.w - kLayoutWidth * scale_) * 0.5f;
    offsetY_ = (output_.h - kLayoutHeight * scale_) * 0.5f;
}

PixelRect LayoutMapping::Viewport() const {
    return {offsetX_, offsetY_, kLayoutWidth * scale_, kLayoutHeight * scale_};
}

Vec2 LayoutMapping::ToPixel(Vec2 layout) const {
    return {offsetX_ + layout.x * scale_, offsetY_ + (kLayoutHeight - layout.y) * scale_};
}

Vec2 LayoutMapping::ToLayout(Vec2 pixel) const {
    return {(pixel.x - offsetX_) / scale_, kLayoutHeight - (pixel.y - offsetY_) / scale_};
}

PixelRect LayoutMapping::ToPixel(const Rect& layout) const {
    // The upper layout edge, y + h, has the smaller pixel y.
    Vec2 topLeft = ToPixel(Vec2{layout.x, layout.y + layout.h});
    return {topLeft.x, topLeft.y, layout.w * scale_, layout.h * scale_};
}

} // namespace bakery
