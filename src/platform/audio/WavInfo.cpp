/*
 * Walks the chunks of a RIFF/WAVE buffer for the sample format and the length of the sound data,
 * which together give the playing time. The format chunk must come first, because the walk ends at
 * the data chunk.
 */
#include "platform/audio/WavInfo.h"

#include <cstring>

namespace bakery {
namespace {

uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

} // namespace

double WavInfo::Seconds() const {
    // At 44100 Hz, 2 channels and 16 bits this is 44100 * 2 * 2 = 176400 bytes a second.
    double bytesPerSecond = double(sampleRate) * channels * (bitsPerSample / 8);
    return bytesPerSecond > 0 ? dataBytes / bytesPerSecond : 0;
}

std::optional<WavInfo> WavInfo::Read(std::span<const uint8_t> b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    WavInfo info;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + at;
        uint32_t size = U32(chunk + 4);
        size_t body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && body + 16 <= b.size()) {
            info.channels = U16(b.data() + body + 2);
            info.sampleRate = int(U32(b.data() + body + 4));
            info.bitsPerSample = U16(b.data() + body + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A truncated file plays what it holds.
            info.dataBytes = uint32_t(std::min<size_t>(size, b.size() - body));
            return haveFormat ? std::optional(info) : std::nullopt;
        }
        // Chunks start on even offsets, and size leaves out the pad byte: a 5-byte chunk at 12 has
        // its body at 20 and the next header at 26.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace bakery
