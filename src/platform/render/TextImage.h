#pragma once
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
};

} // namespace bakery
