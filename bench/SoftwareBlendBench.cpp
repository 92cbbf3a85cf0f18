#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "PairedTimer.h"
#include "backend/sdl/SdlRenderer.h"
#include "platform/system/Log.h"

// The draws of a popup coming in, at 1280 x 768 in software: the shade over the
// screen, a tinted panel, the popup's picture stretched as it grows and fades,
// a faded one at its own size. The renderer making them straight into its
// surface against the same renderer leaving every draw to SDL, in turn.
namespace {

using namespace bakery;

// A picture with clear, opaque and translucent pixels, as the game's are.
TextureHandle Picture(SdlRenderer& renderer, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t alpha = (x < 8 || y < 8) ? 0 : (x < 16 || y < 16) ? 128 : 255;
            px[y * (s->pitch / 4) + x] = alpha << 24 | uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h) << 8 | 90;
        }
    return renderer.AdoptSurface(s);
}

void BM_PopupComingInDrawnInSoftware(benchmark::State& state) {
    Log::SetEcho(false);
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::CreateOffscreen(1280, 768);
    const TextureHandle panel = Picture(*renderer, 400, 300), popup = Picture(*renderer, 1120, 640);
    const TextureHandle backdrop = Picture(*renderer, 1280, 768);
    int frame = 0;
    auto draw = [&] {
        // A growing popup is shown at a new size, and a new alpha, every frame.
        const float grow = 0.8f + 0.2f * float(frame % 20) / 20;
        renderer->BeginFrame(Color(0.9f, 0.85f, 0.7f), false);
        renderer->DrawTexture(backdrop, std::nullopt, {0, 0, 800, 480});
        renderer->FillRect({0, 0, 800, 480}, Color(0, 0, 0, 0.6f));
        renderer->DrawTexture(panel, std::nullopt, {60, 40, 250, 187.5f}, Color(0.62f, 0.36f, 0.18f, 1));
        renderer->DrawTexture(popup, std::nullopt, {400 - 350 * grow, 240 - 200 * grow, 700 * grow, 400 * grow},
                              Color(1, 1, 1, grow));
        renderer->DrawTexture(panel, std::nullopt, {500, 300, 250, 187.5f}, Color(1, 1, 1, 0.5f));
        renderer->EndFrame();
    };
    PairedTimer timer;
    for (auto _ : state) {
        renderer->DrawEverythingThroughSdl(false);
        timer.Game(draw);
        renderer->DrawEverythingThroughSdl(true);
        timer.Baseline(draw);
        ++frame;
    }
    timer.Report(state);
}
BENCHMARK(BM_PopupComingInDrawnInSoftware)->Unit(benchmark::kMillisecond);

} // namespace
