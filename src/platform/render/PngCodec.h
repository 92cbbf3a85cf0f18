#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/system/Result.h"

namespace bakery {

// A picture read from a PNG, as the renderer takes it: 8 bits a sample, rows top
// to bottom without padding, R, G, B and, when the file has any transparency
// (an alpha channel or a transparent colour), a straight (not premultiplied) A.
// Samples are the file's own: no gamma or colour-profile correction, 16-bit
// samples keep their high byte, palettes and greys are spread to R, G, B.
struct PngPicture {
    int width = 0;
    int height = 0;
    bool alpha = false;
    std::vector<uint8_t> pixels;

    int BytesPerPixel() const { return alpha ? 4 : 3; }
    size_t Stride() const { return size_t(width) * size_t(BytesPerPixel()); }
};

// The largest side a picture may have; larger files are refused before anything
// is allocated for them.
inline constexpr int kPngMaxSide = 16384;

// A truncated, corrupt or oversized file is refused with the reason; nothing is
// written to the console.
Result<PngPicture> DecodePng(std::span<const uint8_t> png);

// Writes 8-bit RGBA rows (`stride` bytes apart) to `path`. On failure the
// message names the path and no partial file is left behind.
Status WritePngFile(const std::string& path, int width, int height, std::span<const uint8_t> rgba, size_t stride);

} // namespace bakery
