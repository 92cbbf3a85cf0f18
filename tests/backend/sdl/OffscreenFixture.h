/*
 * Lets the SDL tests draw without a window and look at single pixels of the result. Offscreen
 * creates the renderer and begins a frame; a test then draws through it and reads back with At. If
 * creation fails, renderer is null and error is set, so check renderer before calling At or Solid.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "backend/sdl/SdlRenderer.h"

namespace bakery::test {

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline const char* kTestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// An 800 x 480 (or other size) offscreen renderer with a frame already begun on
// a grey background, and pixel reads addressed in layout units.
struct Offscreen {
    explicit Offscreen(int w = 800, int h = 480) {
        renderer = SdlRenderer::CreateOffscreen(w, h, &error);
        if (renderer) renderer->BeginFrame(kBackground);
    }
    Rgba8 At(Vec2 layout) {
        Vec2 p = renderer->Mapping().ToPixel(layout);
        // floor picks the pixel that contains the point. A failed read gives an odd colour, so the
        // comparison fails instead of the read crashing.
        return renderer->ReadPixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)))
            .value_or(Rgba8{1, 2, 3, 4});
    }
    TextureHandle Solid(int w, int h, Rgba8 c) {
        std::vector<uint8_t> px;
        for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
        return renderer->CreateTextureFromPixels(w, h, px).Value();
    }

    static constexpr Color kBackground{0.5f, 0.5f, 0.5f, 1};
    // kBackground as it reads back: 0.5 x 255 = 127.5, rounded up to 128.
    static constexpr Rgba8 kGrey{128, 128, 128, 255};
    std::string error;
    std::unique_ptr<SdlRenderer> renderer;
};

} // namespace bakery::test
