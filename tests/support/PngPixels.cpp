/*
 * Decodes a small subset of PNG into RGBA bytes using nothing but zlib's inflate. Decode walks the
 * chunks, collects the compressed data, inflates it in one go, undoes each row's filter and widens
 * RGB to RGBA. Each refusal goes through one helper, which stores the reason and returns an empty
 * optional. ReadFile only loads the bytes and hands them on.
 */
#include "support/PngPixels.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace bakery::test {
namespace {

std::uint32_t BigEndian(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Picks whichever of left (a), up (b) and up-left (c) is closest to a + b - c, with ties going to
// a, then b. For 10, 20, 15 the estimate is 15, the distances are 5, 5 and 0, and c wins.
std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// The error pointer may be null when the caller does not want the reason.
std::optional<PngPixels> Refuse(std::string* error, const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
}

} // namespace

std::optional<PngPixels> PngPixels::Decode(const std::vector<std::uint8_t>& png, std::string* error) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) return Refuse(error, "not a PNG");
    PngPixels image;
    std::vector<std::uint8_t> packed;
    bool sawHeader = false;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = BigEndian(&png[at]);
        // The loop condition guarantees at + 12 <= size, so the subtraction cannot wrap. Past this
        // check the chunk's data can be read without further bounds tests.
        if (length > png.size() - at - 12) return Refuse(error, "chunk runs past the end");
        const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        const std::uint8_t* data = &png[at + 8];
        if (type == "IHDR") {
            if (length != 13) return Refuse(error, "bad header");
            image.width_ = BigEndian(data);
            image.height_ = BigEndian(data + 4);
            // Bytes 8, 9 and 12 of the header are the bit depth, the colour type (6 is RGBA, 2 is
            // RGB) and the interlace method.
            if (data[8] != 8 || (data[9] != 6 && data[9] != 2) || data[12] != 0)
                return Refuse(error, "not 8-bit RGBA or RGB without interlacing");
            image.alpha_ = data[9] == 6;
            // Checked before the buffers are sized from these numbers; at the limit, RGBA needs
            // about 67 MB for the inflated rows.
            if (image.width_ == 0 || image.height_ == 0 || image.width_ > 4096 || image.height_ > 4096)
                return Refuse(error, "implausible size");
            sawHeader = true;
        } else if (type == "IDAT") {
            // The image is one zlib stream that may be cut across several chunks, so the pieces
            // are joined before inflating.
            packed.insert(packed.end(), data, data + length);
        } else if (type == "IEND") {
            break;
        }
        at += 12 + length;
    }
    if (!sawHeader) return Refuse(error, "no header");

    const std::size_t bpp = image.alpha_ ? 4 : 3;
    const std::size_t stride = std::size_t(image.width_) * bpp;
    std::vector<std::uint8_t> raw((stride + 1) * image.height_);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // Too much data makes uncompress fail, and too little leaves rawSize short, so both tests are
    // needed.
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size())
        return Refuse(error, "image data does not inflate to the header's size");

    std::vector<std::uint8_t> rows(stride * image.height_);
    for (std::uint32_t y = 0; y < image.height_; ++y) {
        // Each inflated row has one filter byte before its pixels. An RGBA picture 2 wide has a
        // stride of 8, so its rows start at 0, 9 and 18.
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t* in = &raw[y * (stride + 1) + 1];
        std::uint8_t* out = &rows[y * stride];
        const std::uint8_t* up = y > 0 ? out - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            // Neighbours are read from the restored output, not the filtered input, so rows and
            // bytes must be handled in order. Left means the same channel one pixel back; outside
            // the picture it counts as 0.
            const int a = i >= bpp ? out[i - bpp] : 0;
            const int b = up ? up[i] : 0;
            const int c = (up && i >= bpp) ? up[i - bpp] : 0;
            int predicted = 0;
            switch (filter) {
            case 0: predicted = 0; break;
            case 1: predicted = a; break;
            case 2: predicted = b; break;
            // The sum is an int and does not wrap: 200 and 100 average to 150.
            case 3: predicted = (a + b) / 2; break;
            case 4: predicted = Paeth(a, b, c); break;
            default: return Refuse(error, "unknown row filter " + std::to_string(filter));
            }
            // The cast wraps modulo 256 as the filters require: 250 + 10 gives 4.
            out[i] = static_cast<std::uint8_t>(in[i] + predicted);
        }
    }
    if (image.alpha_) {
        image.rgba_ = std::move(rows);
        return image;
    }
    image.rgba_.reserve(std::size_t(image.width_) * image.height_ * 4);
    for (std::size_t i = 0; i < rows.size(); i += 3)
        image.rgba_.insert(image.rgba_.end(), {rows[i], rows[i + 1], rows[i + 2], 255});
    return image;
}

std::optional<PngPixels> PngPixels::ReadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Refuse(error, "cannot read " + path);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes, error);
}

} // namespace bakery::test
