/*
 * Times one fixed picture of sprites and labels through the renderer wrapper with its text cache,
 * through bare SDL calls, and through the wrapper again with one text that differs in each frame.
 * Every benchmark builds its own Frame, and the fixed seed gives each the same textures, places
 * and labels, so the timings can be set against each other. Untimed work comes first: a Draw that
 * warms the cache, or loops that look up native textures and pixel rectangles.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include <SDL.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "backend/sdl/SdlRenderer.h"
#include "backend/sdl/SdlTextCache.h"
#include "platform/system/Log.h"

// A busy frame of the shop: 500 sprites and 100 labels that did not change,
// drawn through Renderer and TextCache, against SDL_RenderCopy calls drawing the
// same textures at the same places on the same kind of renderer.
namespace {

using namespace bakery;

struct Sprite {
    TextureHandle texture;
    Rect rect;
};

struct Label {
    std::string text;
    Rect box;
};

// The renderer is declared before the text cache built on it: members are destroyed in reverse
// order, so the cache goes first.
struct Frame {
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlTextCache> text;
    std::vector<TextureHandle> textures;
    std::vector<Sprite> sprites;
    std::vector<Label> labels;
    TextStyle style;

    Frame() {
        Log::SetEcho(false);
        renderer = SdlRenderer::CreateOffscreen(1);
        text = std::make_unique<SdlTextCache>(*renderer);
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        std::vector<uint8_t> font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (Status added = text->AddFont("body", font); !added) Log::Warning("benchmark font: " + added.Error());
        style.font = "body";
        style.size = 16;
        style.outlineWidth = 1;

        for (int t = 0; t < 8; ++t) {
            std::vector<uint8_t> px(48 * 48 * 4);
            for (size_t i = 0; i < px.size(); i += 4) {
                // Red tells the textures apart: 40 * 3 is 120, while the last, 40 * 7 = 280, wraps
                // to 24 in a byte. Green climbs by column from 0 to 47 * 5 = 235.
                px[i] = uint8_t(40 * t);
                px[i + 1] = uint8_t(i / 4 % 48 * 5);
                px[i + 2] = 200;
                px[i + 3] = (i / 4 % 7) ? 255 : 128; // some translucency, as sprites have
            }
            textures.push_back(renderer->CreateTextureFromPixels(48, 48, px).Value());
        }
        uint32_t seed = 12345;
        auto next = [&seed](int range) {
            // Wraps at 32 bits by design. From 12345 the first state is 87628868; without its low
            // 8 bits, the least random ones, that is 342300, and next(760) gives 300.
            seed = seed * 1664525u + 1013904223u;
            return float((seed >> 8) % uint32_t(range));
        };
        // Braces evaluate left to right, so the numbers are used as x, y, width, height; sides run
        // from 32 to 63.
        for (int i = 0; i < 500; ++i)
            sprites.push_back({textures[i % textures.size()], {next(760), next(440), 32 + next(32), 32 + next(32)}});
        for (int i = 0; i < 100; ++i) {
            std::string price = std::to_string(i * 37);
            price.insert(0, 1, '$');
            price.append(".00");
            // Ten columns and ten rows: label 47 reads $1739.00 and sits at x 560, y 192.
            labels.push_back({price, {float(i % 10) * 80, float(i / 10) * 48, 80, 24}});
        }
    }

    void Draw() {
        renderer->BeginFrame(Color(0.9f, 0.85f, 0.7f));
        for (const Sprite& s : sprites) renderer->DrawTexture(s.texture, std::nullopt, s.rect);
        for (const Label& l : labels)
            renderer->DrawText(text->Prepare(style, l.text), l.box, {HorizontalAlign::Center, VerticalAlign::Middle});
        renderer->EndFrame();
    }
};

void BM_FrameThroughRenderer(benchmark::State& state) {
    Frame f;
    f.Draw(); // fills the text cache
    // Read after the warming draw, so the counter shows only texts rendered again while timed.
    int before = f.text->RenderCount();
    for (auto _ : state) f.Draw();
    state.counters["textRenders"] = f.text->RenderCount() - before;
}
BENCHMARK(BM_FrameThroughRenderer)->Unit(benchmark::kMicrosecond);

void BM_FrameRawSdlBaseline(benchmark::State& state) {
    Frame f;
    // Everything a raw loop would have ready: native textures and pixel rectangles.
    struct Copy {
        SDL_Texture* texture;
        SDL_FRect dst;
    };
    std::vector<Copy> sprites, labels;
    const LayoutMapping& m = f.renderer->Mapping();
    for (const Sprite& s : f.sprites) {
        PixelRect p = m.ToPixel(s.rect);
        sprites.push_back({f.renderer->NativeTexture(s.texture), {p.x, p.y, p.w, p.h}});
    }
    for (const Label& l : f.labels) {
        TextImage img = f.text->Prepare(f.style, l.text);
        Rect at{l.box.x + (l.box.w - img.Width()) / 2, l.box.y + (l.box.h - img.Height()) / 2, img.Width(),
                img.Height()};
        PixelRect p = m.ToPixel(at);
        // Positions are rounded here, outside the timing, so the int casts in the loop drop
        // nothing.
        labels.push_back(
            {f.renderer->NativeTexture(img.texture), {float(std::lround(p.x)), float(std::lround(p.y)), p.w, p.h}});
    }
    SDL_Renderer* r = f.renderer->Native();
    for (auto _ : state) {
        // Draw's background in bytes: 0.9, 0.85 and 0.7 of 255 round to 230, 217 and 179.
        SDL_SetRenderDrawColor(r, 230, 217, 179, 255);
        SDL_RenderClear(r);
        for (const Copy& c : sprites) SDL_RenderCopyF(r, c.texture, nullptr, &c.dst);
        for (const Copy& c : labels) {
            SDL_Rect d{int(c.dst.x), int(c.dst.y), int(std::lround(c.dst.w)), int(std::lround(c.dst.h))};
            SDL_RenderCopy(r, c.texture, nullptr, &d);
        }
        SDL_RenderPresent(r);
    }
}
BENCHMARK(BM_FrameRawSdlBaseline)->Unit(benchmark::kMicrosecond);

// A score label that changes every frame among 99 that do not.
void BM_FrameOneLabelChanging(benchmark::State& state) {
    Frame f;
    f.text->SetBudget(4u << 20);
    f.Draw();
    int before = f.text->RenderCount();
    int64_t frames = 0;
    for (auto _ : state) {
        // The number makes a text no earlier frame had, so a result near 1 per frame means the
        // other labels stayed cached.
        f.labels[0].text = "Coins " + std::to_string(frames++);
        f.Draw();
    }
    state.counters["textRendersPerFrame"] = double(f.text->RenderCount() - before) / double(frames);
}
BENCHMARK(BM_FrameOneLabelChanging)->Unit(benchmark::kMicrosecond);

} // namespace
