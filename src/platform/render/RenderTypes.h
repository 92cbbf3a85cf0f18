#pragma once
#include <cstdint>

namespace bakery {

// A texture owned by a renderer. The generation makes a handle to a destroyed
// texture read as gone instead of reaching whatever took its slot.
struct TextureHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool Valid() const { return generation != 0; }
    constexpr bool operator==(const TextureHandle&) const = default;
};

struct PixelSize {
    int w = 0, h = 0;
    constexpr bool operator==(const PixelSize&) const = default;
};

// A rectangle in output or texture pixels: origin top-left, y pointing down.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// Whole output pixels from (x0, y0) up to, not including, (x1, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    constexpr bool Empty() const { return x1 <= x0 || y1 <= y0; }
    constexpr long long Area() const { return Empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
    constexpr bool operator==(const PixelBox&) const = default;
};

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

// How much of an image is shown, the way a progress bar or a cooldown dial reveals it.
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where the filling starts. Horizontal uses Left/Right, Vertical Bottom/Top,
// Radial360 all four (the side the sweep starts from, seen from the centre).
enum class FillOrigin { Left, Right, Bottom, Top };

struct Fill {
    FillMethod method = FillMethod::Horizontal;
    float amount = 1; // 0..1
    FillOrigin origin = FillOrigin::Left;
    bool clockwise = true; // radial only
};

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextAlign {
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    constexpr bool operator==(const TextAlign&) const = default;
};

} // namespace bakery
