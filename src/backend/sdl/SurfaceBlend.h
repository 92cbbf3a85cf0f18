#pragma once
#include <cstdint>

namespace bakery {

// Where the channels of a 32-bit pixel sit: the index of the byte that holds
// red, green, blue and alpha. A format without alpha has -1 there; the byte it
// leaves over is written 0, as SDL writes it.
struct PixelBytes {
    int r = 2, g = 1, b = 0, a = 3;
    int Unused() const { return a >= 0 ? -1 : 6 - r - g - b; }
};

// A block of 32-bit pixels: `pitch` bytes from the start of one row to the next.
struct PixelBlock {
    uint8_t* pixels = nullptr;
    int pitch = 0;
    int w = 0, h = 0;
    PixelBytes bytes;
};

// The colour (0-255 a channel) that a blended fill lays over the block, or that
// a picture's pixels are multiplied by.
struct Tint {
    uint32_t r = 255, g = 255, b = 255, a = 255;
};

// SDL's software rasteriser blends a translucent fill, and a picture with a
// tint or an opacity, one channel at a time through a division per channel:
// the widest draws of a busy frame (the shade behind a popup, a popup fading
// in) were most of its time. These give the very same bytes, in loops the
// compiler can run on several channels at once.

// A fill of `color` at its alpha over every pixel of `block`.
void BlendFill(const PixelBlock& block, Tint color);

// `source` (B, G, R, A bytes, straight alpha; its w and h are the block's)
// times `tint` onto `target`: blended by its alpha, or copied over it.
void TintedCopy(const PixelBlock& source, const PixelBlock& target, Tint tint, bool blend);

} // namespace bakery
