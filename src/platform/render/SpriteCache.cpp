#include "platform/render/SpriteCache.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "platform/content/AssetStore.h"
#include "platform/render/PngCodec.h"
#include "platform/render/Renderer.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The size a picture of `own` pixels is made at to be shown in `box`.
PixelSize Fit(PixelSize own, PixelSize box, bool preserveAspect) {
    if (box.w <= 0 || box.h <= 0 || own.w <= 0 || own.h <= 0) return own;
    if (preserveAspect) {
        const float s = std::min(float(box.w) / float(own.w), float(box.h) / float(own.h));
        box = {std::max(1, int(float(own.w) * s)), std::max(1, int(float(own.h) * s))};
    }
    return {std::min(box.w, own.w), std::min(box.h, own.h)};
}

} // namespace

TextureHandle SpriteCache::Get(const std::string& name, PixelSize shown, bool preserveAspect) {
    auto want = [&] {
        Wanted& w = wanted_[name];
        w.shown = {std::max(w.shown.w, shown.w), std::max(w.shown.h, shown.h)};
        w.preserveAspect = w.preserveAspect || preserveAspect;
    };
    if (auto it = sprites_.find(name); it != sprites_.end()) {
        const PixelSize made = renderer_.TextureSize(it->second.texture);
        if (made.w > 0) {
            // Shown larger than it was made (by more than rounding), and the file has more to give.
            // A showing of no known size (scaled to nothing) takes what is there.
            const PixelSize fit = Fit(it->second.own, shown, preserveAspect);
            if (shown.w > 0 && shown.h > 0 && (fit.w > made.w + 1 || fit.h > made.h + 1)) want();
            return it->second.texture;
        }
    }
    if (!missing_.count(name)) want();
    return {};
}

bool SpriteCache::LoadWanted() {
    if (wanted_.empty()) return false;
    std::vector<std::string> names;
    std::vector<AssetStore::Bytes> files;
    std::vector<PixelSize> sizes, own;
    for (auto& [name, wanted] : wanted_) {
        auto png = assets_.Read("textures/" + name + ".png");
        if (!png) {
            NoteMissing(name, "");
            continue;
        }
        const Result<PngShape> shape = ReadPngShape(Bytes(*png));
        const PixelSize size = shape ? PixelSize{shape->width, shape->height} : PixelSize{};
        files.push_back(std::move(*png));
        names.push_back(name);
        own.push_back(size);
        sizes.push_back(Fit(size, wanted.shown, wanted.preserveAspect));
    }
    wanted_.clear();
    std::vector<std::span<const uint8_t>> pngs;
    for (const AssetStore::Bytes& file : files) pngs.push_back(Bytes(file));
    std::vector<Result<TextureHandle>> made = renderer_.CreateTexturesFromPngs(pngs, sizes);
    for (size_t i = 0; i < names.size(); ++i) {
        if (!made[i]) {
            NoteMissing(names[i], made[i].Error());
            continue;
        }
        auto [it, added] = sprites_.try_emplace(names[i]);
        if (!added) renderer_.DestroyTexture(it->second.texture);
        it->second = {*made[i], own[i]};
    }
    return true;
}

void SpriteCache::SetScale(float scale) {
    if (scale == scale_) return;
    scale_ = scale;
    Drop([](const std::string&, TextureHandle) { return false; });
}

void SpriteCache::Drop(const std::function<bool(const std::string&, TextureHandle)>& keep) {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (keep(it->first, it->second.texture)) {
            ++it;
            continue;
        }
        renderer_.DestroyTexture(it->second.texture);
        it = sprites_.erase(it);
    }
}

void SpriteCache::NoteMissing(const std::string& name, const std::string& error) {
    // Said once: the frame goes on without the picture.
    Log::Warning("Missing sprite \"" + name + "\"" + (error.empty() ? "" : ": " + error));
    missing_.insert(name);
}

} // namespace bakery
