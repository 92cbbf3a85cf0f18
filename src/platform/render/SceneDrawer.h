#pragma once
#include <cstdint>
#include <set>
#include <typeinfo>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/scene/Color.h"
#include "platform/render/DrawInputs.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SpriteCache.h"
#include "platform/scene/Vec2.h"

namespace bakery {

class AssetStore;
class Component;
class GameObject;
class Image;
class Label;
class Renderer;
class Scene;
class TextCache;

// Draws a scene's UI in tree order: parents under their children, later siblings
// over earlier ones, scroll views clipping their content. Pictures and fonts are
// taken from the loaded archives on first use and kept.
//
// A frame is first written down as a draw list. When it equals the frame on
// screen nothing is drawn or presented: an idle game costs no rasterised screen.
// Draws hidden under opaque ones are left out. What the recording read from the
// scene is kept too (DrawInputs): while none of it changed, the frame is not
// even written down again, so an idle frame costs a pass over flat lists. On an
// output that keeps its picture, a frame that differs redraws only the areas
// where it differs (FrameDamage).
class SceneDrawer {
public:
    SceneDrawer(Renderer& renderer, TextCache& text, AssetStore& assets);

    // One whole frame: begin, every active graphic, end; skipped when it would
    // show what is already there. True when the frame was drawn.
    bool DrawFrame(Scene& scene, Color clear = Color::Black());
    // The scene's graphics into a frame already begun, always drawn.
    void Draw(Scene& scene);
    // The screen's picture is gone or stale (the window was exposed, resized,
    // restored): the next DrawFrame draws whatever the scene shows.
    void Invalidate() {
        valid_ = false;
        inputs_.Clear();
    }

    // The pictures made so far; one made ahead of its frame may be adopted here.
    SpriteCache& Sprites() { return sprites_; }
    const SpriteCache& Sprites() const { return sprites_; }
    // The pictures the frame on screen shows, with the sizes they were asked for.
    std::vector<SpriteCache::Used> ShownSprites() const;

    // What the last drawn frame made, and how often frames were skipped.
    int DrawnLastFrame() const { return drawn_; }
    int CulledLastFrame() const { return culled_; }
    uint64_t FramesDrawn() const { return framesDrawn_; }
    uint64_t FramesSkipped() const { return framesSkipped_; }
    // Of the skipped frames, those told unchanged without being written down.
    uint64_t FramesUnrecorded() const { return framesUnrecorded_; }
    const DrawInputs& Inputs() const { return inputs_; }
    const DrawList& LastFrame() const { return shown_; }
    // The output areas the last drawn frame redrew: one over the layout when it
    // was drawn whole.
    const std::vector<PixelBox>& LastAreas() const { return lastAreas_; }

private:
    // `inputs`, when given, notes what the walk reads.
    void Record(Scene& scene, DrawList& list, DrawInputs* inputs = nullptr);
    void Cull(DrawList& list);
    // `shows`, when given, says which draws (by where they show) the area drawn needs.
    void Make(DrawList& list, const DrawList::AreaTest& shows = {});
    // Whether a draw cut by an area's edge gives the pixels it gives whole.
    bool CutsExactly(const DrawList::Command& c);
    // `parentAlpha` is what the canvas groups above multiply opacity by: carried
    // down the walk instead of looked up from every graphic. `clip` is where
    // anything can show (the layout, narrowed by scroll views): a picture wholly
    // outside it is not written down, so it is not decoded before it is shown.
    struct Walk {
        Rect parentWorld;
        Vec2 parentScale;
        float parentAlpha;
        Rect clip;
        DrawInputs* inputs;
    };
    void RecordObject(GameObject& o, const Walk& walk, DrawList& list);
    // The same for an object known to be active, its inputs noted already.
    void RecordVisible(GameObject& o, const Walk& walk, DrawList& list);
    void RecordImage(const Image& image, const Rect& world, Vec2 scale, float alpha, const Rect& clip, DrawList& list);
    // Output pixels an image of `world` (layout units, under `scale`) takes at rest.
    PixelSize ShownSize(const Rect& world, Vec2 scale) const;
    void RecordLabel(const Label& label, const Rect& world, float alpha, DrawList& list);
    enum class Role { None, Image, Label, Scroll, Group };
    Role RoleOf(const Component& c);
    // Once a new scene is on screen, the pictures only the old one showed go.
    void DropUnusedSprites();
    std::unordered_set<uint32_t> ShownTextures() const;
    // Before a new scene's first frame: the pictures none of its images names go.
    void DropSpritesNotIn(const Scene& scene);
    bool EnsureFont(const std::string& name);

    Renderer& renderer_;
    TextCache& text_;
    AssetStore& assets_;
    SpriteCache sprites_;
    // What each component type is to the drawer, found once per type: a cast
    // through the type hierarchy for every component of every frame was most of
    // an idle frame's cost.
    std::unordered_map<const std::type_info*, Role> roles_;
    std::set<std::string> missingFonts_;
    // The frame on screen and the one being built; swapped, so neither is reallocated.
    DrawList shown_, next_;
    DrawInputs inputs_;
    std::vector<PixelBox> lastAreas_;
    Color shownClear_;
    PixelSize shownOutput_;
    // A new scene may be made where the last one was freed; its name tells them apart.
    const Scene* shownScene_ = nullptr;
    std::string shownSceneName_;
    bool valid_ = false;
    int drawn_ = 0;
    int culled_ = 0;
    uint64_t framesDrawn_ = 0;
    uint64_t framesSkipped_ = 0;
    uint64_t framesUnrecorded_ = 0;
};

} // namespace bakery
