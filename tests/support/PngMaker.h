#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bakery::test {

// Writes PNGs of every kind the format allows (grey, RGB, palette, with alpha or a
// transparent colour, 1 to 16 bits, interlaced or not), from samples, so tests can
// say what each pixel must decode to. Also takes files apart chunk by chunk, to
// damage them precisely.
struct PngLayout {
    enum Kind : uint8_t { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };
    int width = 1;
    int height = 1;
    Kind kind = Rgba;
    int depth = 8;
    bool interlaced = false;
    std::vector<std::array<uint8_t, 3>> palette;
    // The tRNS chunk as stored: an alpha per palette entry, or the transparent grey
    // or RGB as 16-bit big-endian samples.
    std::vector<uint8_t> transparency;
    // Channels() samples a pixel, row by row from the top, each below 1 << depth.
    std::vector<uint16_t> samples;

    int Channels() const;
    // What the pixel at `index` (row by row) shows, as 8-bit R, G, B, A.
    std::array<uint8_t, 4> Expected(size_t index) const;
    bool HasTransparency() const { return kind == GreyAlpha || kind == Rgba || !transparency.empty(); }
};

std::vector<uint8_t> MakePng(const PngLayout& layout);

struct PngChunk {
    size_t at = 0; // offset of its length field in the file
    uint32_t length = 0;
    std::string type;
};
std::vector<PngChunk> ListChunks(const std::vector<uint8_t>& png);
// Stores the right CRC for the chunk again, after its bytes were changed on purpose.
void FixCrc(std::vector<uint8_t>& png, const PngChunk& chunk);

} // namespace bakery::test
