/*
 * Builds a WAV file in memory, so audio tests need no sound files: a 44-byte header, then the
 * samples, written through one running offset.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace bakery::test {

// A 16-bit mono sine tone as a complete WAV file.
inline std::vector<uint8_t> ToneWav(double seconds, double hz = 440, int rate = 22050) {
    auto samples = static_cast<uint32_t>(seconds * rate);
    // The writers below do not check bounds, so the fields and samples must add up to exactly this
    // size.
    std::vector<uint8_t> w(44 + size_t(samples) * 2);
    size_t at = 0;
    auto u32 = [&](uint32_t v) {
        // WAV numbers are stored low byte first.
        for (int i = 0; i < 4; ++i) w[at++] = uint8_t(v >> (8 * i));
    };
    auto u16 = [&](uint16_t v) {
        w[at++] = uint8_t(v);
        w[at++] = uint8_t(v >> 8);
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) w[at++] = uint8_t(t[i]);
    };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    u32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        u16(uint16_t(int16_t(std::lround(12000 * std::sin(2 * 3.14159265358979 * hz * i / rate)))));
    return w;
}

} // namespace bakery::test
