/*
 * Checks how 4-byte pixels are shrunk and enlarged, on tiny pictures with hand-worked results and
 * on one real PNG. AreaScaler is given its output buffer up front and then fed the source rows
 * from top to bottom, while Resample takes a whole picture in one call. The PNG test ties both to
 * the decoder: a scaled decode has to give the same bytes as decoding at full size and scaling
 * afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/render/AreaScaler.h"
#include "platform/render/PngCodec.h"
#include "platform/render/Resample.h"

using namespace bakery;

namespace {

using Pixel = std::array<uint8_t, 4>;

// Fills the output with 1, 2, 3, 4 before scaling, so a pixel the scaler leaves unwritten shows up
// as a mismatch. The scaler writes straight into out, which therefore keeps its size until the
// last row is in. Both output sides must be at least 1, since out[0] is taken.
std::vector<Pixel> Shrink(const std::vector<Pixel>& src, int sw, int sh, int dw, int dh) {
    std::vector<Pixel> out(size_t(dw) * size_t(dh), Pixel{1, 2, 3, 4});
    AreaScaler scaler(sw, sh, dw, dh, out[0].data(), size_t(dw) * 4);
    for (int y = 0; y < sh; ++y) scaler.AddRow(src[size_t(y) * size_t(sw)].data());
    return out;
}

} // namespace

TEST(AreaScaler, EachPixelIsTheAverageOfTheAreaItCovers) {
    const Pixel red{200, 0, 0, 255}, blue{0, 0, 100, 255}, clear{0, 0, 0, 0}, green{0, 255, 0, 255};
    const struct {
        const char* name;
        int sw, sh, dw, dh;
        // Row by row, left to right. In "centre shared" an output pixel covers 1.5 source pixels:
        // the left one gets red 200 / 1.5 = 133 and green 255 * 0.5 / 1.5 = 85. In "edge of a
        // shape" colour is weighted by alpha, so red stays 200 while alpha becomes 255 / 2,
        // rounded to 128.
        std::vector<Pixel> src, expected;
    } cases[] = {
        {"halved", 4, 2, 2, 1, {red, red, blue, blue, red, red, blue, blue}, {red, blue}},
        {"mixed block", 2, 2, 1, 1, {red, blue, blue, red}, {{100, 0, 50, 255}}},
        // A third of the middle pixel goes to each side: 2/3 red + 1/3 blue, and back.
        {"three to two", 3, 1, 2, 1, {red, blue, blue}, {{133, 0, 33, 255}, {0, 0, 100, 255}}},
        {"three to two, centre shared", 3, 1, 2, 1, {red, green, blue}, {{133, 85, 0, 255}, {0, 85, 67, 255}}},
        // The clear half lends no colour, only its transparency.
        {"edge of a shape", 2, 1, 1, 1, {clear, red}, {{200, 0, 0, 128}}},
        {"all clear", 2, 2, 1, 1, {clear, clear, clear, clear}, {clear}},
        {"a column", 1, 3, 1, 1, {red, red, blue}, {{133, 0, 33, 255}}},
        {"kept size", 2, 1, 2, 1, {red, blue}, {red, blue}},
    };
    for (const auto& c : cases) {
        const std::vector<Pixel> got = Shrink(c.src, c.sw, c.sh, c.dw, c.dh);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        // A channel may be off by 1, because results such as 127.5 or 133.3 can be rounded either
        // way.
        for (size_t i = 0; i < got.size(); ++i)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(got[i][size_t(k)], c.expected[i][size_t(k)], 1)
                    << c.name << " pixel " << i << " channel " << k;
    }
}

TEST(AreaScaler, EveryOutputRowIsWrittenWhateverTheRatio) {
    // Odd ratios leave rounding in the row boundaries; none may be skipped or written twice.
    for (const auto& [sh, dh] : {std::pair{7, 3}, {100, 33}, {9, 9}, {10, 1}, {481, 160}}) {
        // With one colour throughout, the right average is that colour whatever the ratio. A wrong
        // row thus means it was not written or its weights do not add up to one; for 7 to 3, an
        // output row takes 2 1/3 source rows.
        std::vector<Pixel> src(size_t(sh), Pixel{10, 20, 30, 255});
        const std::vector<Pixel> got = Shrink(src, 1, sh, 1, dh);
        for (size_t y = 0; y < got.size(); ++y)
            EXPECT_EQ(got[y], (Pixel{10, 20, 30, 255})) << sh << " to " << dh << " row " << y;
    }
}

TEST(AreaScaler, AShrunkDecodeEqualsShrinkingTheWholeDecode) {
    const int w = 37, h = 23;
    std::vector<uint8_t> rgba;
    // The casts wrap modulo 256, which is fine for a test pattern. Columns whose x divides by 3
    // get alpha 60, so the alpha weighting of colours is put to work too.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {uint8_t(x * 7), uint8_t(y * 11), uint8_t(x * y), uint8_t(x % 3 ? 255 : 60)});
    const std::string path = ::testing::TempDir() + "/area-scaler.png";
    ASSERT_TRUE(WritePngFile(path, w, h, rgba, size_t(w) * 4));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Result<PngShape> shape = ReadPngShape(png);
    ASSERT_TRUE(shape);
    std::vector<uint8_t> whole(size_t(w) * h * 4);
    ASSERT_TRUE(DecodePngBgra(png, *shape, whole.data(), size_t(w) * 4));
    // Neither 37 / 15 nor 23 / 10 is a whole number, so output pixels straddle source pixels on
    // both axes.
    const int dw = 15, dh = 10;
    std::vector<uint8_t> expected(size_t(dw) * dh * 4), got(expected.size());
    AreaScaler scaler(w, h, dw, dh, expected.data(), size_t(dw) * 4);
    for (int y = 0; y < h; ++y) scaler.AddRow(whole.data() + size_t(y) * w * 4);
    ASSERT_TRUE(DecodePngBgraScaled(png, *shape, dw, dh, got.data(), size_t(dw) * 4));
    // Compared without tolerance: both ways have to round alike, byte for byte.
    EXPECT_EQ(got, expected);
    // Larger on one side: the whole picture through Resample.
    std::vector<uint8_t> wide(size_t(w + 9) * dh * 4), wideExpected(wide.size());
    Resample(whole.data(), w, h, size_t(w) * 4, wideExpected.data(), w + 9, dh, size_t(w + 9) * 4);
    ASSERT_TRUE(DecodePngBgraScaled(png, *shape, w + 9, dh, wide.data(), size_t(w + 9) * 4));
    EXPECT_EQ(wide, wideExpected);
    // The shape was read from the full file, so the failure has to come from decoding the pixels.
    // The contents of got were compared above and no longer matter.
    EXPECT_FALSE(DecodePngBgraScaled(std::span(png).first(png.size() / 2), *shape, dw, dh, got.data(), size_t(dw) * 4))
        << "a cut file";
}

TEST(Resample, EnlargingInterpolatesBetweenPixelCentresAndShrinkingAverages) {
    const Pixel red{200, 0, 0, 255}, blue{0, 0, 100, 255}, clear{0, 0, 0, 0};
    const Pixel redder{150, 0, 25, 255}, bluer{50, 0, 75, 255}; // a quarter and three quarters of the way to blue
    const struct {
        const char* name;
        int sw, sh, dw, dh;
        // When 2 pixels become 4, output centres fall at -0.25, 0.25, 0.75 and 1.25 in source
        // pixel positions; the outer two lie past the end centres and take the end colours. In
        // "edge enlarged" alpha is interpolated to 255 / 4 = 64 and 255 * 3 / 4 = 191, while the
        // colour stays red.
        std::vector<Pixel> src, expected;
    } cases[] = {
        {"one pixel everywhere", 1, 1, 3, 2, {red}, {red, red, red, red, red, red}},
        // Centres at 0.25 and 0.75 of the way: the outer quarters keep the end colours.
        {"doubled", 2, 1, 4, 1, {red, blue}, {red, {150, 0, 25, 255}, {50, 0, 75, 255}, blue}},
        {"doubled down", 1, 2, 1, 4, {red, blue}, {red, {150, 0, 25, 255}, {50, 0, 75, 255}, blue}},
        // The clear side lends its transparency, not its black.
        {"edge enlarged", 2, 1, 4, 1, {clear, red}, {clear, {200, 0, 0, 64}, {200, 0, 0, 191}, red}},
        {"wider, shorter", 2, 2, 4, 1, {red, blue, red, blue}, {red, {150, 0, 25, 255}, {50, 0, 75, 255}, blue}},
        {"halved", 4, 1, 2, 1, {red, red, blue, blue}, {red, blue}},
        // Taller than the few rows held at once: every output row still takes its own.
        {"wider, a third as tall", 1, 6, 2, 2, {red, red, red, blue, blue, blue}, {red, red, blue, blue}},
        {"wider and taller",
         1,
         3,
         2,
         6,
         {red, blue, red},
         {red, red, redder, redder, bluer, bluer, bluer, bluer, redder, redder, red, red}},
    };
    for (const auto& c : cases) {
        std::vector<Pixel> got(size_t(c.dw) * size_t(c.dh), Pixel{1, 2, 3, 4});
        Resample(c.src[0].data(), c.sw, c.sh, size_t(c.sw) * 4, got[0].data(), c.dw, c.dh, size_t(c.dw) * 4);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(got[i][size_t(k)], c.expected[i][size_t(k)], 1)
                    << c.name << " pixel " << i << " channel " << k;
    }
}
