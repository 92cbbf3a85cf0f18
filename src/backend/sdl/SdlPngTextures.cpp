#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <memory>
#include <numeric>
#include <thread>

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
    bool locked = false;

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
    job.locked = true;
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

// The pictures of one call from their headers to their textures, the largest
// first so no core is left with a big one at the end. Only Decode may run on
// another thread; what is not handed out as a result is destroyed with it.
class SdlTextureBatch {
public:
    SdlTextureBatch(SdlRenderer& owner, std::span<const std::span<const uint8_t>> pngs, std::span<const PixelSize> fit)
        : owner_(owner), inPlace_(SoftwareRenderer(owner.Native())), jobs_(pngs.size()), order_(pngs.size()) {
        for (size_t i = 0; i < pngs.size(); ++i) {
            Job& job = jobs_[i];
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
        std::iota(order_.begin(), order_.end(), size_t(0));
        std::stable_sort(order_.begin(), order_.end(),
                         [&](size_t a, size_t b) { return jobs_[a].Bytes() > jobs_[b].Bytes(); });
    }

    ~SdlTextureBatch() {
        for (Job& job : jobs_) {
            if (job.locked) SDL_UnlockTexture(job.texture);
            if (job.texture) SDL_DestroyTexture(job.texture);
        }
    }

    size_t Count() const { return jobs_.size(); }

    // Where the jobs after `from` that the buffers of one round may hold end: in
    // place there is nothing to hold but the textures.
    size_t RoundEnd(size_t from) const {
        size_t to = from, held = 0;
        do held += jobs_[order_[to++]].Bytes();
        while (to < order_.size() && (inPlace_ || held + jobs_[order_[to]].Bytes() <= kBufferedBytesPerRound));
        return to;
    }

    // The jobs [from, to) in the batch's order: their textures and rows.
    void Prepare(size_t from, size_t to) {
        for (size_t k = from; k < to; ++k)
            if (Job& job = jobs_[order_[k]]; job.error.empty()) MakeTexture(owner_.Native(), inPlace_, job);
    }

    void Decode(size_t from, size_t to) {
        ParallelFor(
            to - from, [&](size_t k) { bakery::Decode(jobs_[order_[from + k]]); }, kDecodeThreads);
    }

    // The decoded rows into their textures; buffers are freed.
    void Complete(size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            Job& job = jobs_[order_[k]];
            if (job.locked) SDL_UnlockTexture(job.texture);
            job.locked = false;
            if (job.texture && job.error.empty() && !inPlace_ &&
                SDL_UpdateTexture(job.texture, nullptr, job.rows, job.pitch) != 0)
                job.error = std::string("Cannot create a texture: ") + SDL_GetError();
            job.buffer.reset();
        }
    }

    std::vector<Result<TextureHandle>> Results() {
        // The decoding threads' buffers (whole pictures on their way to another size)
        // go back to the system: left in each thread's heap, they held tens of MB.
#ifdef __GLIBC__
        malloc_trim(0);
#endif
        std::vector<Result<TextureHandle>> made;
        made.reserve(jobs_.size());
        for (Job& job : jobs_) {
            if (!job.error.empty()) {
                made.push_back(Result<TextureHandle>::Fail(job.error));
                continue;
            }
            SDL_SetTextureScaleMode(job.texture, SDL_ScaleModeLinear);
            made.push_back(owner_.Store(job.texture, job.made, job.opaque));
            job.texture = nullptr;
        }
        return made;
    }

private:
    SdlRenderer& owner_;
    const bool inPlace_;
    std::vector<Job> jobs_;
    std::vector<size_t> order_;
};

namespace {

// One batch decoded on a thread of its own, all at once.
class SdlPendingTextures final : public PendingTextures {
public:
    SdlPendingTextures(SdlRenderer& owner, std::vector<std::string> pngs, std::vector<PixelSize> fit)
        : files_(std::move(pngs)), spans_(Spans(files_)), batch_(owner, spans_, fit) {
        batch_.Prepare(0, batch_.Count());
        worker_ = std::thread([this] {
            batch_.Decode(0, batch_.Count());
            done_.store(true, std::memory_order_release);
        });
    }
    ~SdlPendingTextures() override {
        if (worker_.joinable()) worker_.join();
    }

    bool Ready() const override { return done_.load(std::memory_order_acquire); }

    std::vector<Result<TextureHandle>> Finish() override {
        if (!worker_.joinable()) return {};
        worker_.join();
        batch_.Complete(0, batch_.Count());
        return batch_.Results();
    }

private:
    static std::vector<std::span<const uint8_t>> Spans(const std::vector<std::string>& files) {
        std::vector<std::span<const uint8_t>> spans;
        for (const std::string& f : files) spans.emplace_back(reinterpret_cast<const uint8_t*>(f.data()), f.size());
        return spans;
    }

    std::vector<std::string> files_;
    std::vector<std::span<const uint8_t>> spans_;
    SdlTextureBatch batch_;
    std::thread worker_;
    std::atomic<bool> done_{false};
};

} // namespace

std::vector<Result<TextureHandle>> SdlRenderer::CreateTexturesFromPngs(std::span<const std::span<const uint8_t>> pngs,
                                                                       std::span<const PixelSize> fit) {
    SdlTextureBatch batch(*this, pngs, fit);
    for (size_t from = 0; from < batch.Count();) {
        const size_t to = batch.RoundEnd(from);
        batch.Prepare(from, to);
        batch.Decode(from, to);
        batch.Complete(from, to);
        from = to;
    }
    return batch.Results();
}

std::unique_ptr<PendingTextures> SdlRenderer::StartTexturesFromPngs(std::vector<std::string> pngs,
                                                                    std::vector<PixelSize> fit) {
    return std::make_unique<SdlPendingTextures>(*this, std::move(pngs), std::move(fit));
}

} // namespace bakery
