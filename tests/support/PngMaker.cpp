/*
 * Builds PNG files in memory from raw samples, says what a decoder should make of each pixel, and
 * cuts finished files into chunks. MakePng packs the samples into filtered rows, deflates them and
 * wraps the result in chunks whose lengths and checksums are filled in as they are appended.
 * Expected reads the same samples without touching the encoded bytes, so it gives an independent
 * answer to compare a decoder with. ListChunks supplies the offsets FixCrc needs to seal a chunk
 * again after a test has altered it.
 */
#include "support/PngMaker.h"

#include <zlib.h>

#include <algorithm>

namespace bakery::test {
namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

uint32_t GetU32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The length counts the data alone, while the CRC covers the four type letters and the data but
// not the length. The start of the type is kept as an index because the inserts may move the
// vector's storage.
void AddChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, static_cast<uint32_t>(crc32(0, &out[typeAt], static_cast<uInt>(4 + data.size()))));
}

// The pixels x0, x0 + dx, ... of row y, packed at the layout's depth after a "none" filter byte.
void PackRow(const PngLayout& s, int y, int x0, int dx, std::vector<uint8_t>& raw) {
    raw.push_back(0);
    const int channels = s.Channels();
    unsigned bits = 0;
    int held = 0;
    for (int x = x0; x < s.width; x += dx)
        for (int c = 0; c < channels; ++c) {
            const uint16_t v = s.samples[(size_t(y) * s.width + x) * channels + c];
            if (s.depth == 16) {
                raw.push_back(static_cast<uint8_t>(v >> 8));
                raw.push_back(static_cast<uint8_t>(v));
            } else if (s.depth == 8) {
                raw.push_back(static_cast<uint8_t>(v));
            } else {
                // Samples go in from the high bits down. At depth 2 the samples 1, 2, 3 make
                // binary 011011 with six bits held. A sample of 1 << depth or more would spill
                // into its neighbour's bits.
                bits = (bits << s.depth) | v;
                held += s.depth;
                // Only depths 1, 2 and 4 get here, and each divides 8, so the count lands on 8
                // exactly.
                if (held == 8) {
                    raw.push_back(static_cast<uint8_t>(bits));
                    bits = 0;
                    held = 0;
                }
            }
        }
    // A row ends on a whole byte, with its last bits moved to the top: the six bits 011011 are
    // stored as 01101100.
    if (held > 0) raw.push_back(static_cast<uint8_t>(bits << (8 - held)));
}

} // namespace

int PngLayout::Channels() const {
    switch (kind) {
    case Grey:
    case Palette: return 1;
    case GreyAlpha: return 2;
    case Rgb: return 3;
    case Rgba: break;
    }
    return 4;
}

std::array<uint8_t, 4> PngLayout::Expected(size_t index) const {
    const uint16_t* p = &samples[index * Channels()];
    auto to8 = [this](uint16_t v) {
        if (depth == 16) return static_cast<uint8_t>(v >> 8);
        // Stretches the range so that the largest sample becomes 255: at depth 4, 5 gives 5 * 255
        // / 15 = 85. Depth 8 comes out unchanged.
        return static_cast<uint8_t>(v * 255 / ((1 << depth) - 1));
    };
    // Whether the pixel's first `n` samples are the transparent colour of the tRNS chunk.
    auto keyed = [&](int n) {
        // The colour key is compared at full depth, before to8. At 16 bits 0x1234 and 0x1235 both
        // show as 0x12, yet only the one stored in the chunk is transparent.
        if (transparency.size() < 2 * size_t(n)) return false;
        for (int c = 0; c < n; ++c)
            if (((transparency[2 * c] << 8) | transparency[2 * c + 1]) != p[c]) return false;
        return true;
    };
    switch (kind) {
    case Grey: {
        const uint8_t g = to8(p[0]);
        return {g, g, g, uint8_t(keyed(1) ? 0 : 255)};
    }
    case Rgb: return {to8(p[0]), to8(p[1]), to8(p[2]), uint8_t(keyed(3) ? 0 : 255)};
    case Palette: {
        const auto& c = palette[p[0]];
        // The alpha list may be shorter than the palette; entries past its end are opaque. The
        // colours are 8-bit whatever the depth of the indices, so to8 is not applied.
        return {c[0], c[1], c[2], p[0] < transparency.size() ? transparency[p[0]] : uint8_t(255)};
    }
    case GreyAlpha: {
        const uint8_t g = to8(p[0]);
        return {g, g, g, to8(p[1])};
    }
    case Rgba: break;
    }
    return {to8(p[0]), to8(p[1]), to8(p[2]), to8(p[3])};
}

std::vector<uint8_t> MakePng(const PngLayout& s) {
    std::vector<uint8_t> raw;
    if (!s.interlaced) {
        for (int y = 0; y < s.height; ++y) PackRow(s, y, 0, 1, raw);
    } else {
        // Adam7: each pass is the pixels at (x0 + i dx, y0 + j dy); an empty pass has no rows at all.
        static const int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& pass : kPasses) {
            // Without this a narrow picture would get rows holding just a filter byte. At 3 x 3
            // the passes starting at x 4 and at y 4 are skipped, and the other five carry 1, 1, 2,
            // 2 and 3 pixels, nine in all.
            if (pass[0] >= s.width || pass[1] >= s.height) continue;
            for (int y = pass[1]; y < s.height; y += pass[3]) PackRow(s, y, pass[0], pass[2], raw);
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
    // compress2 has replaced the worst-case bound with the real size, so the unused tail is cut
    // off.
    packed.resize(packedSize);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(s.width));
    PutU32(header, static_cast<uint32_t>(s.height));
    header.insert(header.end(), {uint8_t(s.depth), uint8_t(s.kind), 0, 0, uint8_t(s.interlaced ? 1 : 0)});
    AddChunk(png, "IHDR", header);
    // The order is the format's: the palette comes before the transparency that refers to it, and
    // both come before the image data.
    if (!s.palette.empty()) {
        std::vector<uint8_t> entries;
        for (const auto& c : s.palette) entries.insert(entries.end(), c.begin(), c.end());
        AddChunk(png, "PLTE", entries);
    }
    if (!s.transparency.empty()) AddChunk(png, "tRNS", s.transparency);
    AddChunk(png, "IDAT", packed);
    AddChunk(png, "IEND", {});
    return png;
}

std::vector<PngChunk> ListChunks(const std::vector<uint8_t>& png) {
    std::vector<PngChunk> chunks;
    // Starts after the 8-byte signature; 12 is the length, type and CRC around the data. An IHDR
    // at 8 with 13 bytes puts the next chunk at 33. A damaged length that points past the end is
    // still listed, and then the walk stops.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = GetU32(&png[at]);
        chunks.push_back({at, length, std::string(reinterpret_cast<const char*>(&png[at + 4]), 4)});
        at += 12 + size_t(length);
    }
    return chunks;
}

void FixCrc(std::vector<uint8_t>& png, const PngChunk& chunk) {
    // Uses the length noted in the chunk, not the field now in the file, so that many bytes must
    // still be there. For an IHDR at 8 with length 13 it sums 17 bytes from 12 and stores the
    // result at 29.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, &png[chunk.at + 4], 4 + chunk.length));
    std::vector<uint8_t> bytes;
    PutU32(bytes, crc);
    std::copy(bytes.begin(), bytes.end(), png.begin() + static_cast<long>(chunk.at + 8 + chunk.length));
}

} // namespace bakery::test
