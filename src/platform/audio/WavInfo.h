#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace bakery {

// Reads the header of a RIFF/WAVE file to tell how long it plays.
struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    uint32_t dataBytes = 0;

    double Seconds() const;
    static std::optional<WavInfo> Read(std::span<const uint8_t> bytes);
};

} // namespace bakery
