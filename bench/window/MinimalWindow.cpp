// The least a windowed SDL2 program can do: the game's window, size and renderer
// flags, cleared and presented every frame. The window benchmark compares the
// game's idle cost, start and memory with this.
//
//   bakery_minimal_window [--seconds S] [--no-vsync] [--picture] [--software] [--rate R]
//
// --software draws as the game does on a machine without a GPU: SDL's software
// renderer straight into the window, a frame each display refresh (its presents
// do not wait for the display, so the program waits itself).
//
// --picture also draws one small blended, smoothly scaled picture every frame:
// on a software GL driver the first textured draw brings in the shader compiler,
// a fixed cost any program that shows a picture pays, which a plain clear never does.
//
// --rate presents R frames a second, whatever the display's rate: the pace the
// game kept while the bot played it.
//
// Prints one line of key=value figures; times are on the monotonic clock, so the
// parent that started it can subtract its own exec time.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace {

double MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

long PeakRssKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const double mainAt = MonotonicMs();
    double seconds = 5;
    bool vsync = true, picture = false, software = false;
    double pace = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--no-vsync")) vsync = false;
        else if (!std::strcmp(argv[i], "--picture")) picture = true;
        else if (!std::strcmp(argv[i], "--software")) software = true;
        else if (!std::strcmp(argv[i], "--rate") && i + 1 < argc) pace = std::atof(argv[++i]);
    }
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 768,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    const Uint32 flags = software ? SDL_RENDERER_SOFTWARE
                                  : SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, flags) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "minimal window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* texture = nullptr;
    if (picture) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 230, 160, 90, 200));
        texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
        SDL_FreeSurface(surface);
        if (!texture) {
            std::fprintf(stderr, "minimal window: %s\n", SDL_GetError());
            return 1;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    SDL_DisplayMode mode{};
    double rate = pace;
    if (rate <= 0)
        rate = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    // As the game: the software renderer claims vsync but never waits.
    const bool waitHere = pace > 0 || (vsync && (software || !(info.flags & SDL_RENDERER_PRESENTVSYNC)));
    double nextAt = MonotonicMs();
    double firstFrameAt = 0;
    long frames = 0;
    const double start = MonotonicMs();
    for (bool quit = false; !quit && MonotonicMs() - start < seconds * 1e3;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        SDL_SetRenderDrawColor(renderer, 40, 30, 20, 255);
        SDL_RenderClear(renderer);
        if (texture) {
            const SDL_Rect where{100, 100, 300, 300};
            SDL_RenderCopy(renderer, texture, nullptr, &where);
        }
        SDL_RenderPresent(renderer);
        if (frames++ == 0) firstFrameAt = MonotonicMs();
        if (waitHere) {
            nextAt += 1e3 / rate;
            const double now = MonotonicMs();
            if (nextAt > now) SDL_Delay(static_cast<Uint32>(nextAt - now));
            else nextAt = now;
        }
    }
    const double elapsed = (MonotonicMs() - start) / 1e3;
    std::printf("main_at_ms=%.3f first_frame_at_ms=%.3f frames=%ld fps=%.1f peak_rss_kb=%ld\n", mainAt, firstFrameAt,
                frames, double(frames) / elapsed, PeakRssKb());
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
