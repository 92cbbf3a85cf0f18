/*
 * Keeps the textures of named pictures at the pixel sizes they are asked for. Get answers at once
 * from what is held and only writes a miss into wanted_; LoadWanted later reads, decodes and
 * stores all of those together, so a caller has to ask again to see them. BeginFrame advances
 * frame_, the count a picture is stamped with on use, and Trim goes by those stamps to destroy the
 * longest unused first. Textures belong to the cache once stored, and it destroys them through the
 * renderer when it lets them go.
 */
#include "platform/render/SpriteCache.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/content/AssetStore.h"
#include "platform/render/PngCodec.h"
#include "platform/render/Renderer.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// The size a picture of `own` pixels is made at to be shown in `box`: larger
// too, since a picture stretched in every frame can be neither copied pixel for
// pixel nor redrawn in part.
PixelSize Fit(PixelSize own, PixelSize box, bool preserveAspect) {
    if (box.w <= 0 || box.h <= 0 || own.w <= 0 || own.h <= 0) return own;
    // The smaller ratio wins, so both sides stay inside the box: 200 x 100 in a 100 x 100 box
    // gives s = 0.5 and 100 x 50. The floor of 1 keeps a thin picture from vanishing: 1000 x 2 in
    // that box would come out 0 high.
    if (preserveAspect) {
        const float s = std::min(float(box.w) / float(own.w), float(box.h) / float(own.h));
        box = {std::max(1, int(float(own.w) * s)), std::max(1, int(float(own.h) * s))};
    }
    return box;
}

// Widened before multiplying, so a large size does not overflow int.
long long Area(PixelSize s) { return (long long)s.w * s.h; }

} // namespace

TextureHandle SpriteCache::Get(const std::string& name, PixelSize shown, bool preserveAspect) {
    const bool sized = shown.w > 0 && shown.h > 0;
    auto it = sprites_.find(name);
    // Textures another renderer frame destroyed (a dropped scene) no longer count.
    if (it != sprites_.end())
        std::erase_if(it->second, [&](const Made& m) { return renderer_.TextureSize(m.texture).w <= 0; });
    Made* largest = nullptr;
    if (it != sprites_.end())
        for (Made& m : it->second) {
            // Matched by the box asked for, not by the texture's own size: with its shape kept, a
            // 100 x 100 box may hold a 100 x 50 texture.
            if (sized && m.box == shown && m.preserveAspect == preserveAspect) {
                m.usedInFrame = frame_;
                return m.texture;
            }
            if (!largest || Area(renderer_.TextureSize(m.texture)) > Area(renderer_.TextureSize(largest->texture)))
                largest = &m;
        }
    // The substitute is stamped as well, so Trim spares it while this frame shows it.
    if (largest) largest->usedInFrame = frame_;
    if (largest && !sized) return largest->texture;
    // A picture that failed at one size may still be held at another, which then serves.
    if (missing_.count(name)) return largest ? largest->texture : TextureHandle{};
    // Past the sizes a picture may have, only a showing larger than all of them makes another.
    const bool room = !largest || it->second.size() < kSizesPerPicture;
    const PixelSize made = largest ? renderer_.TextureSize(largest->texture) : PixelSize{};
    // One pixel of slack: past the limit, with a largest of 100 x 50, a request for 101 x 51
    // settles for it while 102 x 50 is noted. The set keeps equal requests once.
    if (room || shown.w > made.w + 1 || shown.h > made.h + 1) wanted_[name].insert({shown, preserveAspect});
    return largest ? largest->texture : TextureHandle{};
}

bool SpriteCache::LoadWanted() {
    if (wanted_.empty()) return false;
    struct Job {
        std::string name;
        Wanted wanted;
        size_t file;
    };
    std::vector<Job> jobs;
    std::vector<AssetStore::Bytes> files;
    std::vector<PixelSize> sizes;
    for (auto& [name, all] : wanted_) {
        auto png = assets_.Read("textures/" + name + ".png");
        if (!png) {
            NoteMissing(name, "");
            continue;
        }
        const Result<PngShape> shape = ReadPngShape(Bytes(*png));
        const PixelSize own = shape ? PixelSize{shape->width, shape->height} : PixelSize{};
        files.push_back(std::move(*png));
        for (const Wanted& w : all) {
            // All sizes of one picture share a single read of its file, found by index.
            jobs.push_back({name, w, files.size() - 1});
            sizes.push_back(Fit(own, w.box, w.preserveAspect));
        }
    }
    wanted_.clear();
    // Room is made before the new ones are decoded, so the two are never held at once.
    uint64_t incoming = 0;
    for (const PixelSize& size : sizes) incoming += uint64_t(Area(size)) * 4;
    Trim(incoming);
    std::vector<std::span<const uint8_t>> pngs;
    pngs.reserve(jobs.size());
    // Taken only now that files has stopped growing: a reallocation would move the strings, and
    // the bytes of a short one move with it.
    for (const Job& job : jobs) pngs.push_back(Bytes(files[job.file]));
    std::vector<Result<TextureHandle>> made = renderer_.CreateTexturesFromPngs(pngs, sizes);
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Job& job = jobs[i];
        if (!made[i]) {
            NoteMissing(job.name, made[i].Error());
            continue;
        }
        std::vector<Made>& all = sprites_[job.name];
        // Full: the smallest makes room.
        if (all.size() >= kSizesPerPicture) {
            auto smallest = std::min_element(all.begin(), all.end(), [&](const Made& a, const Made& b) {
                return Area(renderer_.TextureSize(a.texture)) < Area(renderer_.TextureSize(b.texture));
            });
            renderer_.DestroyTexture(smallest->texture);
            all.erase(smallest);
        }
        all.push_back({job.wanted.box, job.wanted.preserveAspect, *made[i], frame_});
        ++made_;
    }
    return true;
}

void SpriteCache::Adopt(const std::string& name, PixelSize box, bool preserveAspect, TextureHandle texture) {
    std::vector<Made>& all = sprites_[name];
    // The size check passes over an entry whose texture the renderer has already destroyed.
    const bool held = std::any_of(all.begin(), all.end(), [&](const Made& m) {
        return m.box == box && m.preserveAspect == preserveAspect && renderer_.TextureSize(m.texture).w > 0;
    });
    // The texture is the cache's from this call on, so one it does not keep has to be destroyed
    // here.
    if (held || all.size() >= kSizesPerPicture) {
        renderer_.DestroyTexture(texture);
        return;
    }
    all.push_back({box, preserveAspect, texture, frame_});
}

// Pictures asked for without a size are left out, since they have no box to report.
std::vector<SpriteCache::Used> SpriteCache::Held(const std::function<bool(TextureHandle)>& which) const {
    std::vector<Used> held;
    for (const auto& [name, all] : sprites_)
        for (const Made& m : all)
            if (m.box.w > 0 && m.box.h > 0 && which(m.texture))
                held.push_back({name, m.box, m.preserveAspect, renderer_.TextureSize(m.texture)});
    return held;
}

void SpriteCache::BeginFrame(PixelSize output, float scale) {
    ++frame_;
    // At 1280 x 768 this is 5 * 1280 * 768 * 4 = 19,660,800 bytes.
    budgetBytes_ = kBudgetScreens * uint64_t(std::max(output.w, 1)) * uint64_t(std::max(output.h, 1)) * 4;
    if (scale == scale_) return;
    scale_ = scale;
    // Keeps nothing. scale_ starts at 0, so the first frame with a real scale comes through here
    // too.
    Drop([](const std::string&, TextureHandle) { return false; });
}

void SpriteCache::Trim(uint64_t incoming) {
    uint64_t held = 0;
    std::vector<std::pair<uint64_t, Made*>> byUse;
    for (auto& [name, all] : sprites_)
        for (Made& m : all) {
            held += uint64_t(Area(renderer_.TextureSize(m.texture))) * 4;
            if (m.usedInFrame < frame_) byUse.emplace_back(m.usedInFrame, &m);
        }
    // Stops at zero: a batch larger than the whole budget sends away everything this frame has not
    // used. With a budget of 20 MB, 6 incoming and 18 held, pictures go until 14 or less are left.
    const uint64_t keep = budgetBytes_ > incoming ? budgetBytes_ - incoming : 0;
    if (held <= keep) return;
    std::sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [used, m] : byUse) {
        if (held <= keep) break;
        held -= uint64_t(Area(renderer_.TextureSize(m->texture))) * 4;
        renderer_.DestroyTexture(m->texture);
        // Only the handle is emptied: byUse points into these vectors, and erasing now would shift
        // entries it still has to visit.
        m->texture = {};
    }
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        std::erase_if(it->second, [](const Made& m) { return !m.texture.Valid(); });
        it = it->second.empty() ? sprites_.erase(it) : std::next(it);
    }
}

void SpriteCache::Drop(const std::function<bool(const std::string&, TextureHandle)>& keep) {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        // The predicate runs exactly once for each picture, so destroying inside it cannot hit the
        // same one twice.
        std::erase_if(it->second, [&](const Made& m) {
            if (keep(it->first, m.texture)) return false;
            renderer_.DestroyTexture(m.texture);
            return true;
        });
        it = it->second.empty() ? sprites_.erase(it) : std::next(it);
    }
}

void SpriteCache::NoteMissing(const std::string& name, const std::string& error) {
    // Said once: the frame goes on without the picture.
    Log::Warning("Missing sprite \"" + name + "\"" + (error.empty() ? "" : ": " + error));
    // Get looks here before noting a want, which stops a new read and a new warning in every
    // frame.
    missing_.insert(name);
}

} // namespace bakery
