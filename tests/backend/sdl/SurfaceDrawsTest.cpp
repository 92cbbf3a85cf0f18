/*
 * Compares SurfaceDraws with SDL byte by byte. Each case makes two Targets whose noise and picture
 * come from fixed seeds, so they start equal and a difference can only come from the draw. One is
 * drawn through SDL's renderer, the other through Fill or Copy, and both are read back by Bytes
 * and counted by Differing. Copy may decline a case; SDL then draws it on the second Target too,
 * and the test checks that it declined just where expected.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "backend/sdl/SurfaceDraws.h"

// The direct draws must give SDL's software renderer's bytes exactly: each case
// is drawn once by SDL and once by SurfaceDraws onto the same noisy picture, in
// each surface format the game draws into (the window's and the offscreen one's).
namespace bakery::test {
namespace {

constexpr int kW = 96, kH = 64;

// Owns a surface, the software renderer that draws into it and at most one picture. All the bytes
// are filled with noise, also any that pad a row, so a stray write anywhere shows up in the
// comparison.
struct Target {
    explicit Target(Uint32 format) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
        renderer = SDL_CreateSoftwareRenderer(surface);
        std::mt19937 random(7);
        auto* p = static_cast<uint8_t*>(surface->pixels);
        for (int i = 0; i < surface->pitch * kH; ++i) p[i] = uint8_t(random());
    }
    ~Target() {
        // The order matters: SDL_DestroyRenderer frees the textures made from it, so the texture
        // goes first, and the surface goes last because the renderer draws into it.
        if (texture) SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // A picture of every kind of pixel: clear, opaque and in between.
    SDL_Texture* Picture(int w, int h) {
        // `texture` holds one picture, so this is called once for each Target.
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        std::vector<uint8_t> px(size_t(w) * h * 4);
        std::mt19937 random(11);
        for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(random());
        // Byte 3 of each pixel is alpha in ARGB8888 on a little-endian machine. In each group of
        // four pixels the first becomes clear, the second opaque and the other two keep random
        // alpha. For 30 x 20 the last pair is at bytes 2387 and 2391 of 2400.
        for (size_t i = 3; i < px.size(); i += 16) px[i] = 0, px[i + 4] = 255;
        // A clear margin along the top, as most pictures have.
        for (size_t i = 3; i < size_t(w) * 4 * 2; i += 4) px[i] = 0;
        SDL_UpdateTexture(texture, nullptr, px.data(), w * 4);
        return texture;
    }
    std::vector<uint8_t> Bytes() {
        // SDL queues its draw commands; without the flush the surface could still lack them.
        SDL_RenderFlush(renderer);
        const auto* p = static_cast<const uint8_t*>(surface->pixels);
        return {p, p + size_t(surface->pitch) * kH};
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};

// SDL's RGB888 also takes 32 bits per pixel, with one byte unused, so it fits the depth the Target
// asks for.
constexpr Uint32 kFormats[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888};

// Counts a difference in length as differing bytes too, so 0 means the two are wholly equal.
size_t Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

TEST(SurfaceDraws, TranslucentFillsGiveSdlsBytes) {
    struct Case {
        const char* what;
        SDL_FRect rect;
        SDL_Rect clip;
        SDL_Color color;
    };
    // The clip {7, 5, 33, 21} lies wholly within its rectangle, so exactly the clip gets filled.
    // The one past the surface keeps 36 x 24 of its 100 x 100 pixels. Alphas 1 and 254 try the
    // blend close to both ends.
    const Case cases[] = {
        {"whole pixels", {10, 8, 40, 30}, {0, 0, kW, kH}, {200, 40, 90, 128}},
        {"fractional edges", {10.6f, 8.4f, 39.7f, 30.9f}, {0, 0, kW, kH}, {0, 0, 0, 160}},
        {"thinner than a pixel", {20.5f, 3.2f, 0.4f, 0.3f}, {0, 0, kW, kH}, {255, 255, 255, 90}},
        {"cut by the clip", {-5, -3, 80, 50}, {7, 5, 33, 21}, {12, 250, 3, 1}},
        {"past the surface", {60, 40, 100, 100}, {0, 0, kW, kH}, {90, 90, 255, 254}},
        {"outside the clip", {0, 0, 10, 10}, {50, 50, 10, 10}, {255, 0, 0, 200}},
    };
    for (Uint32 format : kFormats)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + ", " + c.what);
            Target sdl(format), direct(format);
            // Only SDL's renderer needs the clip and colour set; Fill gets them as arguments.
            SDL_RenderSetClipRect(sdl.renderer, &c.clip);
            SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl.renderer, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(sdl.renderer, &c.rect);
            SurfaceDraws draws;
            // Fill has no fallback here: it must report success even for the rectangle outside the
            // clip, where nothing changes.
            ASSERT_TRUE(draws.Fill(direct.renderer, direct.surface, c.clip, c.rect, c.color.r, c.color.g, c.color.b,
                                   c.color.a));
            EXPECT_EQ(Differing(sdl.Bytes(), direct.Bytes()), 0u);
        }
}

// Whether SurfaceDraws draws a picture or leaves it to SDL, which is quick there already.
enum Expected { Drawn, LeftToSdl, LeftToSdlInTheSameFormat };

TEST(SurfaceDraws, TintedFadedAndStretchedPicturesGiveSdlsBytes) {
    struct Case {
        const char* what;
        SDL_Rect source;
        SDL_FRect destination;
        SDL_Rect clip;
        // Red, green, blue and alpha factors, where 255 leaves that channel of the picture as it
        // is.
        uint8_t mod[4];
        bool blend;
        Expected expected;
    };
    // Tint, fade or stretch makes a case worth drawing directly, and 20 rows shown on 21 already
    // count as stretched. A stretched picture that leaves the surface goes to SDL: 80 + 45 = 125
    // is past 96. An unstretched one that does so, like the tinted one from y = 50 to 70, is still
    // drawn.
    const Case cases[] = {
        {"tinted", {0, 0, 30, 20}, {5, 6, 30, 20}, {0, 0, kW, kH}, {158, 91, 46, 255}, true, Drawn},
        {"fading", {0, 0, 30, 20}, {5.7f, 6.2f, 30, 20}, {0, 0, kW, kH}, {255, 255, 255, 85}, true, Drawn},
        {"tinted and fading, a part",
         {4, 3, 20, 12},
         {40, 30, 20, 12},
         {0, 0, kW, kH},
         {10, 200, 90, 170},
         true,
         Drawn},
        {"tinted, copied", {0, 0, 30, 20}, {5, 6, 30, 20}, {0, 0, kW, kH}, {200, 100, 50, 255}, false, Drawn},
        {"tinted, cut by the clip", {0, 0, 30, 20}, {-4, 50, 30, 20}, {0, 3, 90, 55}, {90, 90, 90, 200}, true, Drawn},
        {"stretched larger", {0, 0, 30, 20}, {10, 10, 47.3f, 31.6f}, {0, 0, kW, kH}, {255, 255, 255, 255}, true, Drawn},
        {"stretched smaller, fading",
         {0, 0, 30, 20},
         {3.5f, 2.5f, 21.7f, 14.2f},
         {0, 0, kW, kH},
         {255, 255, 255, 119},
         true,
         Drawn},
        {"stretched, tinted, cut by the clip",
         {2, 1, 26, 17},
         {8, 4, 70, 50},
         {13, 9, 41, 27},
         {158, 91, 46, 221},
         true,
         Drawn},
        {"stretched by one pixel", {0, 0, 30, 20}, {0, 0, 30, 21}, {0, 0, kW, kH}, {255, 255, 255, 255}, true, Drawn},
        {"stretched, copied",
         {0, 0, 30, 20},
         {10, 10, 45, 30},
         {0, 0, kW, kH},
         {255, 255, 255, 255},
         false,
         LeftToSdlInTheSameFormat},
        {"stretched past the edge",
         {0, 0, 30, 20},
         {80, 50, 45, 30},
         {0, 0, kW, kH},
         {255, 255, 255, 170},
         true,
         LeftToSdl},
        {"plain", {0, 0, 30, 20}, {5, 6, 30, 20}, {0, 0, kW, kH}, {255, 255, 255, 255}, true, LeftToSdl},
    };
    for (Uint32 format : kFormats)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + ", " + c.what);
            Target sdl(format), direct(format);
            // Both Targets get the same picture and the same SDL state, because the second may
            // need SDL to draw it after all.
            for (Target* t : {&sdl, &direct}) {
                SDL_Texture* picture = t->Picture(30, 20);
                SDL_SetTextureBlendMode(picture, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                SDL_SetTextureColorMod(picture, c.mod[0], c.mod[1], c.mod[2]);
                SDL_SetTextureAlphaMod(picture, c.mod[3]);
                SDL_RenderSetClipRect(t->renderer, &c.clip);
            }
            SDL_RenderCopyF(sdl.renderer, sdl.texture, &c.source, &c.destination);
            SurfaceDraws draws;
            const bool handled = draws.Copy(direct.renderer, direct.surface, c.clip, direct.texture, c.source,
                                            c.destination, c.mod, c.blend);
            // The stretched copy without blending is declined only on ARGB8888, the picture's own
            // format; on the other two it must be drawn directly.
            EXPECT_EQ(handled, c.expected == Drawn ||
                                   (c.expected == LeftToSdlInTheSameFormat && format != SDL_PIXELFORMAT_ARGB8888));
            // When Copy declines it must have left the surface alone. Anything it had already
            // blended would lie under SDL's draw and show up as differing bytes.
            if (!handled) SDL_RenderCopyF(direct.renderer, direct.texture, &c.source, &c.destination);
            EXPECT_EQ(Differing(sdl.Bytes(), direct.Bytes()), 0u);
        }
}

} // namespace
} // namespace bakery::test
