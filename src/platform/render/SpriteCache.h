#pragma once
#include <functional>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/render/RenderTypes.h"

namespace bakery {

class AssetStore;
class Renderer;

// The pictures a drawer shows, read from the loaded archives on first use and
// made at the size they are shown at: a picture made for a larger screen is
// shrunk once, as it is decoded, instead of in every frame it is drawn. Shown
// larger later, it is made again at the larger size; a new output scale makes
// them all again.
class SpriteCache {
public:
    SpriteCache(Renderer& renderer, AssetStore& assets) : renderer_(renderer), assets_(assets) {}

    // The texture of a picture made before, or none for now: the picture is
    // noted as wanted at `shown` output pixels (zero: its own size); with
    // `preserveAspect` it keeps its shape inside that box.
    TextureHandle Get(const std::string& name, PixelSize shown, bool preserveAspect);
    // Makes the pictures wanted since the last call, decoded side by side: a new
    // screen names dozens in its first frame. True when there were any.
    bool LoadWanted();
    // The output's layout scale: pictures made for another go.
    void SetScale(float scale);
    // Destroys the pictures `keep` says no to.
    void Drop(const std::function<bool(const std::string& name, TextureHandle texture)>& keep);

private:
    struct Sprite {
        TextureHandle texture;
        PixelSize own; // the picture's size in its file
    };
    struct Wanted {
        PixelSize shown;
        bool preserveAspect = false;
    };
    void NoteMissing(const std::string& name, const std::string& error);

    Renderer& renderer_;
    AssetStore& assets_;
    std::unordered_map<std::string, Sprite> sprites_;
    std::unordered_map<std::string, Wanted> wanted_;
    std::set<std::string> missing_;
    float scale_ = 0;
};

} // namespace bakery
