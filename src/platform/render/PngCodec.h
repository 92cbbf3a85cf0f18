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

// The size of a picture and whether it has any transparency, from its header alone.
struct PngShape {
    int width = 0;
    int height = 0;
    bool alpha = false;
};
Result<PngShape> ReadPngShape(std::span<const uint8_t> png);

// Decodes into rows the caller holds, `pitch` bytes apart: four bytes a pixel in
// B, G, R, A order (the A of a picture without transparency is 255), the samples
// as DecodePng gives them. `shape` is what ReadPngShape said of the same file;
// the rows must hold that many pixels. Several pictures may be decoded at once
// on different threads. On failure the rows may be partly written.
Status DecodePngBgra(std::span<const uint8_t> png, const PngShape& shape, uint8_t* rows, size_t pitch);

// The same made `width` x `height` pixels: shrunk by area averaging
// (AreaScaler) as the rows are read, so a picture shown smaller than it is made
// is never held whole at its own size (unless it is interlaced); larger on
// some side, made from the whole picture by Resample.
Status DecodePngBgraScaled(std::span<const uint8_t> png, const PngShape& shape, int width, int height, uint8_t* rows,
                           size_t pitch);

// Whether every alpha of such rows is 255.
bool BgraOpaque(const uint8_t* rows, size_t pitch, int width, int height);

// Writes 8-bit RGBA rows (`stride` bytes apart) to `path`. On failure the
// message names the path and no partial file is left behind.
Status WritePngFile(const std::string& path, int width, int height, std::span<const uint8_t> rgba, size_t stride);

} // namespace bakery
