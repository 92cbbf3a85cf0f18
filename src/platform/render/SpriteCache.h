#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <tuple>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderTypes.h"

namespace bakery {

class AssetStore;
class Renderer;

// The pictures a drawer shows, read from the loaded archives on first use and
// made at the size they are shown at: a picture made for a larger screen is
// shrunk once, as it is decoded, instead of in every frame it is drawn (a
// smaller one enlarged once), and a picture copied at its own size can be
// redrawn in part. One picture shown at
// a few sizes (a button sprite behind buttons of several widths) is made at
// each; past kSizesPerPicture the largest made serves the others. What they
// hold together is kept within kBudgetScreens outputs' worth of pixels (at 1280 x 768, 20 MB). A new
// output scale makes them all again.
class SpriteCache {
public:
    static constexpr size_t kSizesPerPicture = 12;
    static constexpr uint64_t kBudgetScreens = 5;

    SpriteCache(Renderer& renderer, AssetStore& assets) : renderer_(renderer), assets_(assets) {}

    // The texture of the picture made for `shown` output pixels (zero: any
    // size), or the closest made so far while that one is noted as wanted, or
    // none for now; with `preserveAspect` it keeps its shape inside that box.
    TextureHandle Get(const std::string& name, PixelSize shown, bool preserveAspect);
    // Makes the pictures wanted since the last call, decoded side by side: a new
    // screen names dozens in its first frame. True when there were any.
    bool LoadWanted();
    // Before each frame is written down: the output's size (pictures made for
    // another scale go) and the frame's count, so the pictures it uses are known.
    void BeginFrame(PixelSize output, float scale);
    // A picture made elsewhere for `box` (decoded ahead of the frame that shows
    // it), kept as if this cache had made it; one it holds for that box already
    // wins and the newcomer is destroyed.
    void Adopt(const std::string& name, PixelSize box, bool preserveAspect, TextureHandle texture);
    struct Used {
        std::string name;
        PixelSize box;
        bool preserveAspect = false;
        PixelSize made;
    };
    // How many pictures LoadWanted has made (not those adopted).
    uint64_t MadeCount() const { return made_; }
    // The pictures made for a size that `which` picks.
    std::vector<Used> Held(const std::function<bool(TextureHandle texture)>& which) const;
    // Destroys the pictures `keep` says no to.
    void Drop(const std::function<bool(const std::string& name, TextureHandle texture)>& keep);

private:
    struct Made {
        PixelSize box; // what it was asked for
        bool preserveAspect = false;
        TextureHandle texture;
        uint64_t usedInFrame = 0;
    };
    struct Wanted {
        PixelSize box;
        bool preserveAspect = false;
        bool operator<(const Wanted& o) const {
            return std::tie(box.w, box.h, preserveAspect) < std::tie(o.box.w, o.box.h, o.preserveAspect);
        }
    };
    void NoteMissing(const std::string& name, const std::string& error);
    // Past the budget less `incoming` bytes about to be made, the pictures used
    // longest ago go (never one the frame uses): every size of every picture of
    // every screen seen would add up.
    void Trim(uint64_t incoming);

    Renderer& renderer_;
    AssetStore& assets_;
    std::unordered_map<std::string, std::vector<Made>> sprites_;
    std::map<std::string, std::set<Wanted>> wanted_;
    std::set<std::string> missing_;
    float scale_ = 0;
    uint64_t frame_ = 0;
    uint64_t budgetBytes_ = 0;
    uint64_t made_ = 0;
};

} // namespace bakery
