#pragma once
#include "platform/scene/Vec2.h"
#include "platform/render/RenderTypes.h"

namespace bakery {

// A piece of text already rasterised by a TextCache: its texture, its size in
// texture pixels and the layout-to-pixel scale it was made for.
struct TextImage {
    TextureHandle texture;
    PixelSize pixels;
    float scale = 1;
    constexpr bool Empty() const { return !texture.Valid(); }
    // Size in layout units.
    constexpr float Width() const { return pixels.w / scale; }
    constexpr float Height() const { return pixels.h / scale; }

    // Where the text lands when aligned inside `box` (layout units, y up). Text
    // larger than its box runs over its edges.
    constexpr Rect PlacedIn(const Rect& box, TextAlign align) const {
        const float w = Width(), h = Height();
        float x = box.x, y = box.y + box.h - h;
        if (align.horizontal == HorizontalAlign::Center) x = box.x + (box.w - w) * 0.5f;
        else if (align.horizontal == HorizontalAlign::Right) x = box.x + box.w - w;
        if (align.vertical == VerticalAlign::Middle) y = box.y + (box.h - h) * 0.5f;
        else if (align.vertical == VerticalAlign::Bottom) y = box.y;
        return {x, y, w, h};
    }
};

} // namespace bakery
