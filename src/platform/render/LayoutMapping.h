#pragma once
#include "platform/scene/Vec2.h"
#include "platform/render/RenderTypes.h"

namespace bakery {

// Places the 800 x 480 layout on an output of any size: scaled by one factor to
// fit, centred, the remaining strips left as black bars. Layout y points up,
// output pixels count down from the top.
class LayoutMapping {
public:
    static constexpr float kLayoutWidth = 800;
    static constexpr float kLayoutHeight = 480;

    LayoutMapping() : LayoutMapping(800, 480) {}
    LayoutMapping(int outputWidth, int outputHeight);

    float Scale() const { return scale_; }
    PixelSize Output() const { return output_; }
    // Where the layout lands on the output.
    PixelRect Viewport() const;

    Vec2 ToPixel(Vec2 layout) const;
    Vec2 ToLayout(Vec2 pixel) const;
    PixelRect ToPixel(const Rect& layout) const;

private:
    PixelSize output_;
    float scale_ = 1;
    float offsetX_ = 0, offsetY_ = 0;
};

} // namespace bakery
