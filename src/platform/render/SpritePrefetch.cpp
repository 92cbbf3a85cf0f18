/*
 * Turns a list of pictures into textures in two steps: a thread reads their files out of the
 * cached archive, then the renderer decodes them. The calling thread drives the change between the
 * two: Poll starts the decoding once read_ is set, and Take starts it itself, waiting for the
 * reader, when Poll has not. A joinable reader_ means decoding was not started yet, and only after
 * the join does the calling thread touch files_ or archive_.
 */
#include "platform/render/SpritePrefetch.h"

#include <utility>

#include "platform/content/Archive.h"
#include "platform/content/ArchiveCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteCache.h"

namespace bakery {

SpritePrefetch::SpritePrefetch(PictureList list, ArchiveCache& cache) : list_(std::move(list)) {
    reader_ = std::thread([this, &cache] {
        Read(cache);
        // Set after a failed read too, so Poll still joins the thread; files_ is then empty and
        // nothing is decoded.
        read_.store(true, std::memory_order_release);
    });
}

SpritePrefetch::~SpritePrefetch() {
    if (reader_.joinable()) reader_.join();
}

void SpritePrefetch::Read(ArchiveCache& cache) {
    std::optional<std::vector<uint8_t>> bytes = cache.Load(list_.archiveAddress, list_.archiveHash);
    if (!bytes) return;
    auto archive = std::make_shared<Archive>();
    if (!archive->OpenMemory(std::move(*bytes))) return;
    std::vector<std::string> files(list_.pictures.size());
    for (size_t i = 0; i < files.size(); ++i)
        if (auto file = archive->Read(list_.pictures[i].name + ".png")) files[i].assign(file->begin(), file->end());
    files_ = std::move(files);
    archive_ = std::move(archive);
}

std::shared_ptr<Archive> SpritePrefetch::TakeArchive() {
    if (reader_.joinable() || !read_.load(std::memory_order_acquire)) return nullptr;
    return std::move(archive_);
}

void SpritePrefetch::StartDecoding(Renderer& renderer) {
    reader_.join();
    if (renderer.OutputSize() != list_.output) return;
    std::vector<std::string> pngs;
    std::vector<PixelSize> sizes;
    // No more than the drawer's own pictures may hold, whatever the list says.
    const uint64_t budget = SpriteCache::kBudgetScreens * uint64_t(list_.output.w) * uint64_t(list_.output.h) * 4;
    uint64_t bytes = 0;
    for (size_t i = 0; i < files_.size(); ++i) {
        const PixelSize made = list_.pictures[i].made;
        const uint64_t more = uint64_t(made.w) * uint64_t(made.h) * 4;
        // Passed over rather than ending the loop, as a smaller picture later may still fit. At
        // 1280 x 768 five full-screen pictures of 3,932,160 bytes fill the budget exactly and a
        // sixth is left out.
        if (files_[i].empty() || bytes + more > budget) continue;
        bytes += more;
        // With the second of three files empty this becomes {0, 2}, so texture 1 leads back to
        // picture 2.
        pendingIndex_.push_back(i);
        pngs.push_back(std::move(files_[i]));
        sizes.push_back(made);
    }
    files_.clear();
    if (!pngs.empty()) pending_ = renderer.StartTexturesFromPngs(std::move(pngs), std::move(sizes));
}

void SpritePrefetch::Poll(Renderer& renderer) {
    if (!taken_ && reader_.joinable() && read_.load(std::memory_order_acquire)) StartDecoding(renderer);
}

std::vector<SpritePrefetch::Made> SpritePrefetch::Take(Renderer& renderer) {
    if (taken_) return {};
    if (reader_.joinable()) StartDecoding(renderer);
    taken_ = true;
    if (!pending_) return {};
    std::vector<Result<TextureHandle>> textures = pending_->Finish();
    pending_.reset();
    // Asked again, as the output may have changed since decoding started; the textures are
    // finished first so that they can be destroyed.
    const bool sameOutput = renderer.OutputSize() == list_.output;
    std::vector<Made> made;
    for (size_t k = 0; k < textures.size() && k < pendingIndex_.size(); ++k) {
        if (!textures[k]) continue;
        if (!sameOutput) {
            renderer.DestroyTexture(*textures[k]);
            continue;
        }
        const PictureList::Picture& p = list_.pictures[pendingIndex_[k]];
        made.push_back({p.name, p.box, p.preserveAspect, *textures[k]});
    }
    return made;
}

} // namespace bakery
