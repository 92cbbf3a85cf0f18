/*
 * Checks PNG decoding and writing against pictures whose pixels are known. A table of kinds is
 * turned into sample layouts, encoded, and decoded twice: into a buffer of the decoder's own and
 * into caller-owned B, G, R, A rows, each compared with what the layout expects. Damaged copies of
 * one good file must be refused with a reason by both routes. Written files are decoded again to
 * compare their rows, and the pictures from the built texture archives are compared with a second
 * reader.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/content/Archive.h"
#include "platform/render/PngCodec.h"
#include "support/PngMaker.h"
#include "support/PngPixels.h"
#include "support/TempDir.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// How a table row asks for transparency.
enum class Transparency { None, OneKey, Translucent, Short };

// One table row. The depth is in bits per sample, and the last two fields have defaults so that
// plain rows can leave them out.
struct Kind {
    const char* name;
    PngLayout::Kind kind;
    int depth;
    int width, height;
    bool interlaced = false;
    Transparency transparency = Transparency::None;
};

// Samples that differ from pixel to pixel and channel to channel at any depth;
// palette indexes stay inside a palette of 1 << min(depth, 4) colours.
PngLayout LayoutFor(const Kind& k) {
    PngLayout s;
    s.width = k.width;
    s.height = k.height;
    s.kind = k.kind;
    s.depth = k.depth;
    s.interlaced = k.interlaced;
    const int channels = s.Channels();
    // Depths 1, 2 and 4 fill their palette with 2, 4 and 16 colours; depth 8 also stops at 16, so
    // its indexes must stay below 16 and not 256.
    const int colours = 1 << std::min(k.depth, 4);
    const unsigned range = k.kind == PngLayout::Palette ? unsigned(colours) : 1u << k.depth;
    // For rgb8, pixel 0 has 104729 % 256 = 25 in channel 1, and pixel 1 has (7919 + 1) % 256 = 240
    // in channel 0. At depth 16 the range is 65536, so the remainder still fits a uint16_t.
    for (int i = 0; i < k.width * k.height; ++i)
        for (int c = 0; c < channels; ++c)
            s.samples.push_back(
                static_cast<uint16_t>((unsigned(i) * 7919u + unsigned(c) * 104729u + unsigned(i * i)) % range));
    // The middle value runs from 255 down to 90 over 16 entries without wrapping, so no two
    // entries are the same colour and a wrong index shows.
    if (k.kind == PngLayout::Palette)
        for (int i = 0; i < colours; ++i)
            s.palette.push_back({uint8_t(i * 37), uint8_t(255 - i * 11), uint8_t(i * 101)});
    if (k.transparency == Transparency::None) return s;
    if (k.kind == PngLayout::Palette) {
        // A palette has one alpha byte per entry. Here entry 1 alone is clear; the other branch
        // gives entry i an alpha of i * 53 modulo 256. The short form stops after half the
        // colours, 8 of 16 at depth 4, and the format makes the entries without a value opaque.
        if (k.transparency == Transparency::OneKey) {
            s.transparency.assign(size_t(colours), 255);
            s.transparency[1] = 0;
        } else {
            for (int i = 0; i < (k.transparency == Transparency::Short ? colours / 2 : colours); ++i)
                s.transparency.push_back(uint8_t(i * 53));
        }
    } else {
        // The first pixel's colour is the transparent one, so some pixels are keyed.
        for (int c = 0; c < channels; ++c) {
            // The format stores a key as two bytes per channel, high byte first, even for shallow
            // samples: an rgb8 sample of 25 becomes 0, 25.
            s.transparency.push_back(uint8_t(s.samples[size_t(c)] >> 8));
            s.transparency.push_back(uint8_t(s.samples[size_t(c)]));
        }
    }
    return s;
}

// Many widths below 8 bits a sample leave a row ending inside a byte: 13 pixels of grey1 take two
// bytes with three bits spare. The 1x1 and 3x2 interlaced pictures are so small that some of the
// seven passes hold no pixels, which a decoder must step over.
const Kind kKinds[] = {
    {"rgba8", PngLayout::Rgba, 8, 5, 3},
    {"rgba16", PngLayout::Rgba, 16, 4, 4},
    {"rgb8", PngLayout::Rgb, 8, 6, 2},
    {"rgb16", PngLayout::Rgb, 16, 3, 3},
    {"rgb8 keyed", PngLayout::Rgb, 8, 4, 4, false, Transparency::OneKey},
    {"rgb16 keyed", PngLayout::Rgb, 16, 4, 4, false, Transparency::OneKey},
    {"grey1", PngLayout::Grey, 1, 13, 3},
    {"grey2", PngLayout::Grey, 2, 7, 2},
    {"grey4", PngLayout::Grey, 4, 5, 5},
    {"grey8", PngLayout::Grey, 8, 9, 1},
    {"grey16", PngLayout::Grey, 16, 2, 7},
    {"grey4 keyed", PngLayout::Grey, 4, 6, 6, false, Transparency::OneKey},
    {"grey alpha8", PngLayout::GreyAlpha, 8, 4, 3},
    {"grey alpha16", PngLayout::GreyAlpha, 16, 3, 4},
    {"palette1", PngLayout::Palette, 1, 11, 2},
    {"palette2", PngLayout::Palette, 2, 5, 3},
    {"palette4", PngLayout::Palette, 4, 3, 5},
    {"palette8", PngLayout::Palette, 8, 8, 8},
    {"palette8 one clear entry", PngLayout::Palette, 8, 8, 8, false, Transparency::OneKey},
    {"palette4 translucent", PngLayout::Palette, 4, 6, 4, false, Transparency::Translucent},
    {"palette4 short tRNS", PngLayout::Palette, 4, 6, 4, false, Transparency::Short},
    {"interlaced rgba8", PngLayout::Rgba, 8, 13, 11, true},
    {"interlaced rgb16", PngLayout::Rgb, 16, 9, 10, true},
    {"interlaced palette2", PngLayout::Palette, 2, 9, 9, true, Transparency::Translucent},
    {"interlaced grey1 1x1", PngLayout::Grey, 1, 1, 1, true},
    {"interlaced grey alpha 3x2", PngLayout::GreyAlpha, 8, 3, 2, true},
};

TEST(PngCodec, EveryKindOfPngDecodesToTheSamplesItHolds) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        const PngLayout layout = LayoutFor(k);
        Result<PngPicture> picture = DecodePng(MakePng(layout));
        ASSERT_TRUE(picture) << picture.Error();
        EXPECT_EQ(picture->width, k.width);
        EXPECT_EQ(picture->height, k.height);
        ASSERT_EQ(picture->alpha, layout.HasTransparency());
        // An assertion, because the loop below indexes by this size; a short buffer would be read
        // past its end.
        ASSERT_EQ(picture->pixels.size(), picture->Stride() * size_t(k.height));
        // Shared by both comparisons, so a kind reports at most three wrong pixels. If the first
        // comparison uses them up, the second does not run.
        int wrong = 0;
        for (int i = 0; i < k.width * k.height && wrong < 3; ++i) {
            const std::array<uint8_t, 4> want = layout.Expected(size_t(i));
            const uint8_t* got = &picture->pixels[size_t(i) * size_t(picture->BytesPerPixel())];
            // Without alpha a pixel is three bytes and got[3] belongs to the next pixel, or lies
            // past the end for the last one, so 255 stands in.
            const std::array<uint8_t, 4> seen = {got[0], got[1], got[2], picture->alpha ? got[3] : uint8_t(255)};
            if (seen != want) {
                ++wrong;
                ADD_FAILURE() << "pixel " << i << ": " << int(seen[0]) << "," << int(seen[1]) << "," << int(seen[2])
                              << "," << int(seen[3]) << " instead of " << int(want[0]) << "," << int(want[1]) << ","
                              << int(want[2]) << "," << int(want[3]);
            }
        }
        // The same samples straight into a texture's rows (with padding after each
        // row that must stay as it was), four bytes a pixel in B, G, R, A order.
        const std::vector<uint8_t> png = MakePng(layout);
        Result<PngShape> shape = ReadPngShape(png);
        ASSERT_TRUE(shape) << shape.Error();
        EXPECT_EQ(shape->width, k.width);
        EXPECT_EQ(shape->height, k.height);
        EXPECT_EQ(shape->alpha, picture->alpha);
        // Eight bytes more than the pixels need: a 13 pixel row takes 52 bytes and the next row
        // starts at 60. A decoder that ignored the pitch would put the second row in the wrong
        // place.
        const size_t pitch = size_t(k.width) * 4 + 8;
        std::vector<uint8_t> rows(pitch * size_t(k.height), 0xA5);
        Status decoded = DecodePngBgra(png, *shape, rows.data(), pitch);
        ASSERT_TRUE(decoded) << decoded.Error();
        for (int i = 0; i < k.width * k.height && wrong < 3; ++i) {
            const std::array<uint8_t, 4> want = layout.Expected(size_t(i));
            const uint8_t* got = &rows[size_t(i / k.width) * pitch + size_t(i % k.width) * 4];
            // Swaps the first and third bytes back, so the value compares with the R, G, B, A
            // order that Expected gives.
            const std::array<uint8_t, 4> seen = {got[2], got[1], got[0], got[3]};
            if (seen != want) {
                ++wrong;
                ADD_FAILURE() << "in place, pixel " << i << ": " << int(seen[0]) << "," << int(seen[1]) << ","
                              << int(seen[2]) << "," << int(seen[3]);
            }
        }
        for (int y = 0; y < k.height; ++y)
            for (size_t x = size_t(k.width) * 4; x < pitch; ++x)
                ASSERT_EQ(rows[size_t(y) * pitch + x], 0xA5) << "row " << y << " written past its end";
        // Worked out from the pixels and not from the shape's alpha flag, since a picture may
        // carry alpha and still be opaque throughout.
        bool opaque = true;
        for (int i = 0; i < k.width * k.height; ++i) opaque = opaque && layout.Expected(size_t(i))[3] == 255;
        EXPECT_EQ(BgraOpaque(rows.data(), pitch, k.width, k.height), opaque);
    }
}

// Writes the highest byte first, as PNG stores its numbers: 30 becomes 0, 0, 0, 30. The four bytes
// from `at` must already exist, and a chunk changed this way needs FixCrc afterwards.
void SetU32(std::vector<uint8_t>& png, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

// A good file and every way of spoiling it a download or a disk could: each is
// refused with a reason, and none crashes (the sanitizer build reads these too).
TEST(PngCodec, TruncatedOrCorruptFilesAreRefusedWithAReason) {
    const PngLayout layout = LayoutFor({"", PngLayout::Rgba, 8, 40, 30});
    const std::vector<uint8_t> good = MakePng(layout);
    ASSERT_TRUE(DecodePng(good));
    const std::vector<PngChunk> chunks = ListChunks(good);
    // The cases below count on header, one data chunk and end chunk, in that order. Image data
    // split over several chunks would make the offsets and checksum repairs miss part of it.
    ASSERT_EQ(chunks.size(), 3u);
    // `at` is where a chunk's length starts. Four bytes of length and four of type put its data at
    // `at + 8`. Inside the header's data the width is at 0, the height at 4 and the bit depth at
    // 8, and the checksum follows at 13.
    const PngChunk& header = chunks[0];
    const PngChunk& data = chunks[1];
    ASSERT_EQ(data.type, "IDAT");

    auto cut = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + long(size)); };
    // Each change works on a fresh copy, so faults do not add up from row to row.
    auto spoilt = [&](auto change) {
        std::vector<uint8_t> png = good;
        change(png);
        return png;
    };
    // A header field changed and its checksum made right again, so the header itself is read.
    auto header_with = [&](size_t offset, uint32_t value) {
        return spoilt([&](std::vector<uint8_t>& png) {
            SetU32(png, header.at + 8 + offset, value);
            FixCrc(png, header);
        });
    };
    PngLayout lessData = layout;
    lessData.height = 20; // rows of a 40 x 20 picture under the header of a 40 x 30 one
    std::vector<uint8_t> shortData = MakePng(lessData);
    // The header sits at the same offset in both files, so the good file's position serves here; 8
    // + 4 reaches the height. With the checksum made right, the ten missing rows are what is left
    // to refuse.
    SetU32(shortData, header.at + 12, 30);
    FixCrc(shortData, ListChunks(shortData)[0]);

    // The end chunk has no data and so takes 4 + 4 + 4 = 12 bytes, which is what the last cut
    // removes. Rows that keep a stale checksum test the checksum; the others repair it so that the
    // refusal has to come from a later check.
    const struct {
        const char* what;
        std::vector<uint8_t> png;
    } cases[] = {
        {"nothing", {}},
        {"not a PNG", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"the signature alone", cut(8)},
        {"cut inside the header", cut(header.at + 14)},
        {"cut after the header", cut(data.at)},
        {"cut inside the image data", cut(data.at + 8 + data.length / 2)},
        {"cut before the end chunk", cut(good.size() - 12)},
        {"header checksum wrong", spoilt([&](auto& png) { png[header.at + 8 + 13] ^= 0x40; })},
        {"image data checksum wrong", spoilt([&](auto& png) { png[data.at + 8 + data.length / 2] ^= 0x40; })},
        {"image data does not inflate", spoilt([&](auto& png) {
             // Starts at 2 to leave the two-byte zlib header intact, so the damage is met in the
             // compressed stream itself.
             for (uint32_t i = 2; i < data.length; i += 3) png[data.at + 8 + i] ^= 0x5a;
             FixCrc(png, data);
         })},
        {"fewer rows than the header says", shortData},
        {"zero width", header_with(0, 0)},
        {"wider than any picture", header_with(0, uint32_t(kPngMaxSide) + 1)},
        {"taller than any picture", header_with(4, 0x7fffffffu)},
        {"no such bit depth", spoilt([&](auto& png) {
             png[header.at + 8 + 8] = 3;
             FixCrc(png, header);
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Result<PngPicture> picture = DecodePng(c.png);
        EXPECT_FALSE(picture);
        EXPECT_FALSE(picture.Error().empty());
        // Decoding in place is refused as well: at the header, or with the rows.
        Result<PngShape> shape = ReadPngShape(c.png);
        // Files with a bad header stop here, since without a shape there is no size to allocate
        // rows for. The others must go on to fail in the decoding below.
        if (!shape) {
            EXPECT_FALSE(shape.Error().empty());
            continue;
        }
        // Checked before the allocation, which would otherwise take its size from a header that
        // should have been refused.
        ASSERT_LE(shape->width, kPngMaxSide);
        ASSERT_LE(shape->height, kPngMaxSide);
        std::vector<uint8_t> rows(size_t(shape->width) * size_t(shape->height) * 4);
        Status decoded = DecodePngBgra(c.png, *shape, rows.data(), size_t(shape->width) * 4);
        EXPECT_FALSE(decoded);
        EXPECT_FALSE(decoded.Error().empty());
    }
    // Rows narrower than the picture are refused before anything is written.
    Result<PngShape> shape = ReadPngShape(good);
    ASSERT_TRUE(shape);
    // The buffer has room for the whole picture and just the stated pitch is one byte short, so
    // the refusal must come from the pitch. The next check uses the buffer again with a full
    // pitch.
    std::vector<uint8_t> narrow(size_t(shape->width) * 4 * size_t(shape->height));
    EXPECT_FALSE(DecodePngBgra(good, *shape, narrow.data(), size_t(shape->width) * 4 - 1));
    // A shape that is not the file's own is refused too.
    PngShape other = *shape;
    other.height -= 1;
    EXPECT_FALSE(DecodePngBgra(good, other, narrow.data(), size_t(shape->width) * 4));
}

TEST(PngCodec, WrittenFilesReadBackAndFailedWritesLeaveNothing) {
    TempDir dir;
    // Rows three pixels wide with a pixel's worth of padding after each.
    const int width = 3, height = 2;
    const size_t stride = 16;
    std::vector<uint8_t> rows(stride * height, 0xee);
    // The values reach at most 50 + 11 * 17 = 237 and none equals the padding's 0xee, 238, so
    // padding written into the file would show as a difference.
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width * 4; ++i) rows[size_t(y) * stride + size_t(i)] = uint8_t(y * 50 + i * 17);
    const std::string path = (dir.Path() / "shot.png").string();
    Status written = WritePngFile(path, width, height, rows, stride);
    ASSERT_TRUE(written) << written.Error();
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Result<PngPicture> back = DecodePng(bytes);
    ASSERT_TRUE(back) << back.Error();
    ASSERT_TRUE(back->alpha);
    ASSERT_EQ(back->width, width);
    ASSERT_EQ(back->height, height);
    // The source rows start 16 bytes apart, but the decoded ones are packed at 12, so each side
    // steps by its own stride.
    for (int y = 0; y < height; ++y)
        EXPECT_TRUE(std::equal(rows.begin() + long(size_t(y) * stride),
                               rows.begin() + long(size_t(y) * stride + width * 4),
                               back->pixels.begin() + long(size_t(y) * width * 4)))
            << "row " << y;

    const std::string missingFolder = (dir.Path() / "no-such-folder" / "shot.png").string();
    Status refused = WritePngFile(missingFolder, width, height, rows, stride);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.Error().find(missingFolder), std::string::npos) << refused.Error();
    // The span holds one row of 16 bytes while the height asks for two.
    EXPECT_FALSE(WritePngFile(path, width, height, std::span(rows).first(stride), stride)) << "too few rows";

    // A device that takes nothing fails the write part-way; it is reported, and what
    // is not a file of ours is not removed to clean up.
    if (std::filesystem::exists("/dev/full")) {
        std::vector<uint8_t> big(size_t(512) * 512 * 4, 0x7f);
        Status full = WritePngFile("/dev/full", 512, 512, big, 512 * 4);
        EXPECT_FALSE(full);
        EXPECT_NE(full.Error().find("/dev/full"), std::string::npos) << full.Error();
        EXPECT_TRUE(std::filesystem::exists("/dev/full"));
    }
}

// Every picture the game ships, in every variant, read by the game and by the
// tests' own reader written from the format's description.
TEST(PngCodec, ShippedPicturesReadAsTheFormatSays) {
    int pictures = 0;
    for (const char* variant : {"textures.1x", "textures.2x", "textures.4x"}) {
        Archive archive;
        // Reads archives from the build folder, so they must have been built before this test
        // runs.
        ASSERT_TRUE(archive.OpenFile(std::string(BAKERY_BINARY_DIR) + "/archives/bakery/1/Android/" + variant))
            << archive.Error();
        for (const std::string& name : archive.Entries()) {
            if (!name.ends_with(".png")) continue;
            SCOPED_TRACE(std::string(variant) + "/" + name);
            const auto bytes = archive.Read(name);
            ASSERT_TRUE(bytes);
            std::string why;
            const std::optional<PngPixels> reference = PngPixels::Decode(*bytes, &why);
            ASSERT_TRUE(reference) << why;
            const Result<PngPicture> picture = DecodePng(*bytes);
            ASSERT_TRUE(picture) << picture.Error();
            ASSERT_EQ(picture->alpha, reference->HasAlpha());
            ASSERT_EQ(picture->width, int(reference->Width()));
            ASSERT_EQ(picture->height, int(reference->Height()));
            const std::vector<uint8_t>& want = reference->Bytes();
            // The reference has four bytes a pixel throughout, while the decoder gives three when
            // there is no alpha, so the two are indexed with different steps. The loop stops at
            // the first difference, giving one failure per picture.
            for (size_t i = 0, n = size_t(picture->width) * size_t(picture->height); i < n; ++i) {
                const uint8_t* got = &picture->pixels[i * size_t(picture->BytesPerPixel())];
                const uint8_t alpha = picture->alpha ? got[3] : 255;
                if (got[0] != want[i * 4] || got[1] != want[i * 4 + 1] || got[2] != want[i * 4 + 2] ||
                    alpha != want[i * 4 + 3]) {
                    ADD_FAILURE() << "pixel " << i << " differs";
                    break;
                }
            }
            ++pictures;
        }
    }
    // Without this, archives that open but list no pictures would pass with nothing compared.
    EXPECT_GT(pictures, 100) << "the texture archives hold the game's pictures";
}

} // namespace
