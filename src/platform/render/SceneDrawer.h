#pragma once
#include <set>
#include <string>
#include <unordered_map>

#include "platform/scene/Color.h"
#include "platform/render/RenderTypes.h"

namespace bakery {

class AssetStore;
class GameObject;
class Image;
class Label;
class Renderer;
class Scene;
class TextCache;
struct Rect;
struct Vec2;

// Draws a scene's UI in tree order: parents under their children, later siblings
// over earlier ones, scroll views clipping their content. Pictures and fonts are
// taken from the loaded archives on first use and kept.
class SceneDrawer {
public:
    SceneDrawer(Renderer& renderer, TextCache& text, AssetStore& assets);

    // One whole frame: begin, every active graphic, end.
    void DrawFrame(Scene& scene, Color clear = Color::Black());
    // The scene's graphics into a frame already begun.
    void Draw(Scene& scene);

    int DrawnLastFrame() const { return drawn_; }

private:
    void DrawObject(GameObject& o, const Rect& parentWorld, Vec2 parentScale);
    void DrawImage(const Image& image, const Rect& world);
    void DrawLabel(const Label& label, const Rect& world);
    TextureHandle Sprite(const std::string& name);
    bool EnsureFont(const std::string& name);

    Renderer& renderer_;
    TextCache& text_;
    AssetStore& assets_;
    std::unordered_map<std::string, TextureHandle> sprites_;
    std::set<std::string> missing_;
    int drawn_ = 0;
};

} // namespace bakery
