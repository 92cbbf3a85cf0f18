/*
 * Runs the built program as a separate process and judges it by its exit code, its output and the
 * pictures it writes. The first test scripts two screenshots, samples single pixels from them and
 * then starts the program again on the same data folder for a picture at double scale. The second
 * takes the display away and expects a message and a particular exit code.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "support/PngFile.h"
#include "support/TempDir.h"

using bakery::PngPicture;
using bakery::Result;
using bakery::test::TempDir;

namespace {

struct Pixel {
    int r, g, b;
};

// Reads one pixel of a PNG, (0, 0) being the top-left corner.
bool ReadPixel(const std::string& png, int x, int y, Pixel& out) {
    const Result<PngPicture> picture = bakery::test::ReadPngFile(png);
    // Only the upper bounds are tested, so callers pass coordinates of zero or more.
    if (!picture || x >= picture->width || y >= picture->height) return false;
    // Rows are Stride() bytes apart: (700, 5) lies 5 strides plus 700 pixels into the data.
    const uint8_t* p = picture->pixels.data() + size_t(y) * picture->Stride() +
                       size_t(x) * size_t(picture->BytesPerPixel());
    out = {p[0], p[1], p[2]};
    return true;
}

// Returns the program's exit code, or -1 if the shell could not be started or did not exit
// normally. Error output is merged into the same pipe, so it shows up in failure messages too.
int RunBakery(const std::string& args, std::string* output = nullptr) {
    const std::string cmd = std::string(BAKERY_BINARY_DIR) + "/bakery " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf{};
    size_t n;
    // Reads to the end even when the caller wants no output, so the program cannot stall on a full
    // pipe.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        if (output) output->append(buf.data(), n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each channel may differ by up to 12: a wanted 0x9E (158) accepts 146 to 170.
void ExpectNear(const Pixel& p, Pixel want, const char* where) {
    EXPECT_NEAR(p.r, want.r, 12) << where;
    EXPECT_NEAR(p.g, want.g, 12) << where;
    EXPECT_NEAR(p.b, want.b, 12) << where;
}

} // namespace

// The main scene drawn headless: a few regions whose colours only the right
// layout, sprites and states produce.
TEST(RenderedDemo, HeadlessScreenshotsShowTheShopAndThenTheKitchen) {
    TempDir dir;
    const std::string data = (dir.Path() / "data").string();
    // The shop picture is taken before the tap that leads to the kitchen, so one run yields both.
    const auto script = dir.Write("shots.txt", "wait 9\nscreenshot " + (dir.Path() / "shop.png").string() +
                                                   "\ntap Main/TopBar/ToKitchen\nscreenshot " +
                                                   (dir.Path() / "kitchen.png").string() + "\n");
    std::string out;
    ASSERT_EQ(RunBakery("--headless --data-dir " + data + " --script " + script.string(), &out), 0) << out;

    Pixel p;
    const std::string shop = (dir.Path() / "shop.png").string();
    ASSERT_TRUE(ReadPixel(shop, 420, 120, p));
    ExpectNear(p, {0xF6, 0xE3, 0xC6}, "shop floor background, between the title and the kitchen doorway");
    ASSERT_TRUE(ReadPixel(shop, 700, 5, p));
    ExpectNear(p, {0x9E, 0x5B, 0x2E}, "top bar, above the buttons");
    ASSERT_TRUE(ReadPixel(shop, 400, 455, p));
    ExpectNear(p, {0xA5, 0x6C, 0x36}, "the counter's front, bottom middle");
    ASSERT_TRUE(ReadPixel(shop, 100, 200, p));
    ExpectNear(p, {0xF2, 0xDC, 0xB8}, "back of the first pastry shelf, upper board");

    const std::string kitchen = (dir.Path() / "kitchen.png").string();
    ASSERT_TRUE(ReadPixel(kitchen, 400, 120, p));
    ExpectNear(p, {0xE8, 0xD8, 0xC8}, "kitchen background, between the oven strip and the pantry");
    ASSERT_TRUE(ReadPixel(kitchen, 170, 265, p));
    ExpectNear(p, {0xD9, 0xC4, 0xAD}, "the second oven's place, still locked");

    // Twice the size on request.
    const std::string big = (dir.Path() / "big.png").string();
    ASSERT_EQ(RunBakery("--headless --seconds 1 --screenshot-scale 2 --screenshot " + big + " --data-dir " + data), 0);
    const Result<PngPicture> s = bakery::test::ReadPngFile(big);
    ASSERT_TRUE(s) << s.Error();
    EXPECT_EQ(s->width, 1600);
    EXPECT_EQ(s->height, 960);
}

TEST(RenderedDemo, WithoutADisplayTheWindowedGameSaysSoAndExits) {
    TempDir dir;
    // Both display variables are removed and SDL is held to X11, so it cannot fall back to another
    // video driver and open a window after all.
    const int codeNoDisplay = std::system(("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " +
                                           std::string(BAKERY_BINARY_DIR) + "/bakery --data-dir " +
                                           dir.Path().string() + " > " + (dir.Path() / "out.txt").string() + " 2>&1")
                                              .c_str());
    ASSERT_TRUE(WIFEXITED(codeNoDisplay));
    EXPECT_EQ(WEXITSTATUS(codeNoDisplay), 3);
    FILE* f = std::fopen((dir.Path() / "out.txt").c_str(), "r");
    ASSERT_TRUE(f);
    // One byte less than the buffer is read, and the string is built from n, so an empty file
    // gives an empty string.
    char buf[4096] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    EXPECT_NE(std::string(buf, n).find("cannot open a window"), std::string::npos) << std::string(buf, n);
}
