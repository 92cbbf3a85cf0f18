#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <memory>
#include <numeric>

#include "backend/sdl/SdlRenderer.h"
#include "platform/render/PngCodec.h"
#include "platform/system/ParallelFor.h"

// Making textures of many pictures at once (a new screen's first frame names
// dozens). Headers are read and textures made on this thread, which alone may
// call SDL; only the decoding, nearly all of the time, runs on other cores.
namespace bakery {
namespace {

// A screen's largest picture takes about as long as all the others together on
// three cores: more threads would only cost their stacks and heaps.
constexpr unsigned kDecodeThreads = 4;

// What the buffers of one round may hold when pictures cannot be decoded in place.
constexpr size_t kBufferedBytesPerRound = size_t(48) << 20;

struct Job {
    std::span<const uint8_t> png;
    PngShape shape;
    PixelSize made; // the texture's size: the picture's own, or the size it is shown at
    SDL_Texture* texture = nullptr;
    uint8_t* rows = nullptr;
    int pitch = 0;
    std::unique_ptr<uint8_t[]> buffer; // when not in place; left uninitialised, every byte is decoded
    std::string error;
    bool opaque = true;

    size_t Bytes() const { return size_t(made.w) * size_t(made.h) * 4; }
    bool Shrunk() const { return made.w != shape.width || made.h != shape.height; }
};

bool SoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The texture a decoded picture goes into, with the rows the decoder writes.
void MakeTexture(SDL_Renderer* renderer, bool inPlace, Job& job) {
    // B, G, R, A in memory: the first with alpha, the second without.
    const Uint32 format = job.shape.alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    job.texture = SDL_CreateTexture(renderer, format, inPlace ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                    job.made.w, job.made.h);
    if (!job.texture) {
        job.error = std::string("Cannot create a texture: ") + SDL_GetError();
        return;
    }
    if (!inPlace) {
        job.buffer.reset(new (std::nothrow) uint8_t[job.Bytes()]);
        job.rows = job.buffer.get();
        job.pitch = job.made.w * 4;
        if (!job.rows) job.error = "out of memory for the picture";
        return;
    }
    void* pixels = nullptr;
    if (SDL_LockTexture(job.texture, nullptr, &pixels, &job.pitch) != 0) {
        job.error = std::string("Cannot write the texture: ") + SDL_GetError();
        return;
    }
    job.rows = static_cast<uint8_t*>(pixels);
}

void Decode(Job& job) {
    if (!job.error.empty()) return;
    const Status decoded = job.Shrunk() ? DecodePngBgraScaled(job.png, job.shape, job.made.w, job.made.h, job.rows,
                                                              size_t(job.pitch))
                                        : DecodePngBgra(job.png, job.shape, job.rows, size_t(job.pitch));
    if (!decoded) {
        job.error = "Not a readable PNG picture: " + decoded.Error();
        return;
    }
    if (job.shape.alpha) job.opaque = BgraOpaque(job.rows, size_t(job.pitch), job.made.w, job.made.h);
}

} // namespace

std::vector<Result<TextureHandle>> SdlRenderer::CreateTexturesFromPngs(std::span<const std::span<const uint8_t>> pngs,
                                                                       std::span<const PixelSize> fit) {
    std::vector<Job> jobs(pngs.size());
    for (size_t i = 0; i < pngs.size(); ++i) {
        Job& job = jobs[i];
        job.png = pngs[i];
        Result<PngShape> shape = ReadPngShape(pngs[i]);
        if (!shape) {
            job.error = "Not a readable PNG picture: " + shape.Error();
            continue;
        }
        job.shape = *shape;
        job.made = {job.shape.width, job.shape.height};
        if (i < fit.size() && fit[i].w > 0 && fit[i].h > 0)
            job.made = {std::min(fit[i].w, kPngMaxSide), std::min(fit[i].h, kPngMaxSide)};
    }
    // The largest first, so no core is left with a big one at the end.
    std::vector<size_t> order(jobs.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return jobs[a].Bytes() > jobs[b].Bytes(); });

    const bool inPlace = SoftwareRenderer(renderer_);
    for (size_t from = 0; from < order.size();) {
        // In place there is nothing to hold but the textures; buffers are freed each round.
        size_t to = from, held = 0;
        do held += jobs[order[to++]].Bytes();
        while (to < order.size() && (inPlace || held + jobs[order[to]].Bytes() <= kBufferedBytesPerRound));
        for (size_t k = from; k < to; ++k)
            if (Job& job = jobs[order[k]]; job.error.empty()) MakeTexture(renderer_, inPlace, job);
        ParallelFor(
            to - from, [&](size_t k) { Decode(jobs[order[from + k]]); }, kDecodeThreads);
        for (size_t k = from; k < to; ++k) {
            Job& job = jobs[order[k]];
            if (!job.texture) continue;
            if (inPlace && job.rows) SDL_UnlockTexture(job.texture);
            if (job.error.empty() && !inPlace && SDL_UpdateTexture(job.texture, nullptr, job.rows, job.pitch) != 0)
                job.error = std::string("Cannot create a texture: ") + SDL_GetError();
            job.buffer.reset();
        }
        from = to;
    }

    // The decoding threads' buffers (whole pictures on their way to another size)
    // go back to the system: left in each thread's heap, they held tens of MB.
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    std::vector<Result<TextureHandle>> made;
    made.reserve(jobs.size());
    for (Job& job : jobs) {
        if (!job.error.empty()) {
            if (job.texture) SDL_DestroyTexture(job.texture);
            made.push_back(Result<TextureHandle>::Fail(job.error));
            continue;
        }
        SDL_SetTextureScaleMode(job.texture, SDL_ScaleModeLinear);
        made.push_back(Store(job.texture, job.made, job.opaque));
    }
    return made;
}

} // namespace bakery
