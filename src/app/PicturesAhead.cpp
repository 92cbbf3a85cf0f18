#include "app/PicturesAhead.h"

#include <optional>
#include <utility>

#include "online/AssetManager.h"
#include "platform/content/Archive.h"
#include "platform/content/ArchiveCache.h"
#include "platform/content/ArchiveLoader.h"
#include "platform/content/ContentHash.h"
#include "platform/render/PictureList.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneDrawer.h"
#include "platform/render/SpritePrefetch.h"
#include "platform/storage/Paths.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

constexpr const char* kLoadingScene = "AssetLoadingScene";
constexpr const char* kTextures = "textures";

// The address and hash of the textures archive the loading screen mounted.
std::optional<std::pair<std::string, std::string>> LoadedTextures() {
    const AssetManager* assets = AssetManager::SharedInstance();
    return assets ? assets->LoadedFrom(kTextures) : std::nullopt;
}

bool SameArchive(const std::pair<std::string, std::string>& loaded, const std::string& address,
                 const std::string& hash) {
    return loaded.first == address && ContentHash::IsValid(hash) && ContentHash::IsValid(loaded.second) &&
           ContentHash::Normalize(loaded.second) == ContentHash::Normalize(hash);
}

} // namespace

PicturesAhead::PicturesAhead() = default;
PicturesAhead::~PicturesAhead() = default;

std::string PicturesAhead::ListPath() { return Paths::CacheDir() + "/first-frame-pictures.txt"; }

void PicturesAhead::BeforeDraw(const std::string& scene, const std::string& shown, Renderer& renderer,
                               SceneDrawer& drawer) {
    ArchiveLoader* loader = ArchiveLoader::Current();
    // Not before the splash is on screen: its first frame comes first.
    if (!tried_ && !shown.empty() && loader) {
        tried_ = true;
        if (std::optional<PictureList> list = PictureList::Load(ListPath()))
            prefetch_ = std::make_unique<SpritePrefetch>(std::move(*list), loader->Cache());
    }
    if (!prefetch_) return;
    prefetch_->Poll(renderer);
    if (std::shared_ptr<Archive> archive = prefetch_->TakeArchive())
        if (loader) loader->Offer(prefetch_->ArchiveAddress(), prefetch_->ArchiveHash(), std::move(archive));
    if (scene != prefetch_->Scene() || scene == shown) return;
    // Its first frame: every picture made ahead is waited for, so none pops in;
    // made from another archive than the one loaded now, none is used.
    const auto loaded = LoadedTextures();
    const bool same = loaded && SameArchive(*loaded, prefetch_->ArchiveAddress(), prefetch_->ArchiveHash());
    for (SpritePrefetch::Made& m : prefetch_->Take(renderer)) {
        if (!same) {
            renderer.DestroyTexture(m.texture);
            continue;
        }
        drawer.Sprites().Adopt(m.name, m.box, m.preserveAspect, m.texture);
        ++adopted_;
    }
    prefetch_.reset();
    // An archive offered and not taken (the loading screen chose another) goes.
    if (loader) loader->DropOffers();
}

void PicturesAhead::Shown(const std::string& scene, const std::string& previous, Renderer& renderer,
                          const SceneDrawer& drawer) {
    if (previous != kLoadingScene) return;
    const auto loaded = LoadedTextures();
    if (!loaded) return;
    PictureList list;
    list.scene = scene;
    list.archiveAddress = loaded->first;
    list.archiveHash = loaded->second;
    list.output = renderer.OutputSize();
    for (const SpriteCache::Used& u : drawer.ShownSprites())
        list.pictures.push_back({u.name, u.box, u.preserveAspect, u.made});
    if (!list.Save(ListPath())) Log::Warning("Cannot write " + ListPath());
}

} // namespace bakery
