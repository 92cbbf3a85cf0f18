#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bakery::test {

// The pixels of an 8-bit RGBA or RGB PNG without interlacing, the kinds the
// content builder's rasteriser writes. Anything else is refused with a reason.
// Written from the format's description alone, so the game's own reader can be
// checked against it.
class PngPixels {
public:
    static std::optional<PngPixels> Decode(const std::vector<std::uint8_t>& png, std::string* error);
    // The picture in a file (a screenshot the game wrote, say).
    static std::optional<PngPixels> ReadFile(const std::string& path, std::string* error);

    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }
    std::uint8_t Alpha(std::uint32_t x, std::uint32_t y) const { return rgba_[(y * width_ + x) * 4 + 3]; }
    // Whether the file has an alpha channel; without one every A below is 255.
    bool HasAlpha() const { return alpha_; }
    // Every pixel as R, G, B, A bytes, row by row from the top.
    const std::vector<std::uint8_t>& Bytes() const { return rgba_; }

private:
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    bool alpha_ = true;
    std::vector<std::uint8_t> rgba_;
};

} // namespace bakery::test
