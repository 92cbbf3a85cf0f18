#include "platform/render/SceneDrawer.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "platform/content/AssetStore.h"
#include "platform/system/Log.h"
#include "platform/scene/Scene.h"
#include "platform/render/RectMath.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextCache.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"

namespace bakery {
namespace {

// The start scenes draw before any archive is loaded, with the system's copy of
// the fonts the archives carry.
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

Fill ToFill(const Image& image) {
    Fill f;
    f.amount = image.GetFillAmount();
    f.clockwise = image.GetFillClockwise();
    switch (image.GetFillMethod()) {
    case Image::FillMethod::Horizontal:
        f.method = FillMethod::Horizontal;
        f.origin = image.GetFillOrigin() == 1 ? FillOrigin::Right : FillOrigin::Left;
        break;
    case Image::FillMethod::Vertical:
        f.method = FillMethod::Vertical;
        f.origin = image.GetFillOrigin() == 1 ? FillOrigin::Top : FillOrigin::Bottom;
        break;
    default: {
        f.method = FillMethod::Radial360;
        static constexpr FillOrigin kRadial[] = {FillOrigin::Bottom, FillOrigin::Right, FillOrigin::Top,
                                                 FillOrigin::Left};
        f.origin = kRadial[std::clamp(image.GetFillOrigin(), 0, 3)];
    }
    }
    return f;
}

// As Graphic::DrawColor, with the canvas groups' alpha already known.
Color Shown(const Graphic& g, float alpha) {
    Color c = g.GetColor() * g.GetTint();
    c.a *= alpha;
    return c;
}

} // namespace

SceneDrawer::SceneDrawer(Renderer& renderer, TextCache& text, AssetStore& assets)
    : renderer_(renderer), text_(text), assets_(assets) {}

bool SceneDrawer::DrawFrame(Scene& scene, Color clear) {
    const PixelSize output = renderer_.OutputSize();
    const bool sameScreen = valid_ && clear == shownClear_ && output == shownOutput_;
    if (sameScreen && inputs_.Unchanged(scene)) {
        ++framesSkipped_;
        ++framesUnrecorded_;
        return false;
    }
    // A new scene's pictures are decoded as its first frame is written down: the
    // old scene's go first, so the two sets are never held at once.
    const bool newScene = shownScene_ != &scene || shownSceneName_ != scene.Name();
    if (newScene && shownScene_) DropSpritesNotIn(scene);
    inputs_.Begin(scene);
    Record(scene, next_, &inputs_);
    // Pictures the frame names for the first time are made all together, then
    // the frame is written down again with them.
    if (LoadWantedSprites()) {
        inputs_.Begin(scene);
        Record(scene, next_, &inputs_);
    }
    if (sameScreen && next_ == shown_) {
        ++framesSkipped_;
        return false;
    }
    Cull(next_);
    renderer_.BeginFrame(clear, next_.Covers(RectTransform::kRootRect));
    Make(next_);
    renderer_.EndFrame();
    std::swap(shown_, next_);
    if (shownScene_ != &scene || shownSceneName_ != scene.Name()) {
        if (shownScene_) DropUnusedSprites();
        shownScene_ = &scene;
        shownSceneName_ = scene.Name();
    }
    shownClear_ = clear;
    shownOutput_ = renderer_.OutputSize();
    valid_ = true;
    ++framesDrawn_;
    return true;
}

void SceneDrawer::Draw(Scene& scene) {
    DrawList list;
    Record(scene, list);
    if (LoadWantedSprites()) Record(scene, list);
    Cull(list);
    Make(list);
}

void SceneDrawer::Record(Scene& scene, DrawList& list, DrawInputs* inputs) {
    list.Clear();
    const Walk top{RectTransform::kRootRect, {1, 1}, 1, RectTransform::kRootRect, inputs};
    for (const auto& root : scene.Roots()) RecordObject(*root, top, list);
}

void SceneDrawer::Cull(DrawList& list) {
    const float pixel = renderer_.Mapping().Scale() > 0 ? 1 / renderer_.Mapping().Scale() : 1;
    list.Cull([this](TextureHandle t) { return renderer_.TextureOpaque(t); }, pixel);
}

void SceneDrawer::Make(DrawList& list) {
    list.Replay(renderer_);
    culled_ = static_cast<int>(list.HiddenCount());
    drawn_ = 0;
    for (const DrawList::Command& c : list.Commands())
        if (!c.hidden && c.kind != DrawList::Kind::PushClip && c.kind != DrawList::Kind::PopClip) ++drawn_;
}

void SceneDrawer::RecordObject(GameObject& o, const Walk& walk, DrawList& list) {
    if (!o.ActiveInHierarchy()) return;
    DrawInputs* inputs = walk.inputs;
    if (!inputs) {
        RecordVisible(o, walk, list);
        return;
    }
    const DrawInputs::Mark mark = inputs->Here();
    inputs->Note(o);
    RecordVisible(o, walk, list);
    inputs->DropIfNothingDrawn(mark);
}

void SceneDrawer::RecordVisible(GameObject& o, const Walk& walk, DrawList& list) {
    DrawInputs* inputs = walk.inputs;
    const Rect world = o.rect.WorldRectIn(walk.parentWorld, walk.parentScale);
    const Vec2 scale = walk.parentScale * o.rect.LocalScale();
    // The first canvas group of an object counts, as for hit tests and Graphic::DrawColor.
    float alpha = walk.parentAlpha;
    for (const auto& c : o.Components())
        if (RoleOf(*c) == Role::Group) {
            const auto& group = static_cast<const CanvasGroup&>(*c);
            if (inputs) inputs->Note(group);
            alpha *= group.GetAlpha();
            break;
        }
    const ScrollRect* scroll = nullptr;
    for (const auto& c : o.Components()) {
        switch (RoleOf(*c)) {
        case Role::Image: {
            const auto& image = static_cast<const Image&>(*c);
            if (inputs) inputs->Note(image);
            RecordImage(image, world, alpha, walk.clip, list);
            break;
        }
        case Role::Label: {
            const auto& label = static_cast<const Label&>(*c);
            if (inputs) inputs->Note(label);
            RecordLabel(label, world, alpha, list);
            break;
        }
        case Role::Scroll: scroll = static_cast<const ScrollRect*>(c.get()); break;
        case Role::Group:
        case Role::None: break;
        }
    }
    if (o.ChildCount() == 0) return;
    const Rect scrollClip = scroll ? scroll->ClipRect() : Rect{};
    if (scroll && inputs) inputs->Note(*scroll);
    const Walk inner{world, scale, alpha, scroll ? Overlap(walk.clip, scrollClip) : walk.clip, inputs};
    if (scroll) list.PushClip(scrollClip);
    for (const auto& child : o.Children()) RecordObject(*child, inner, list);
    if (scroll) list.PopClip();
}

SceneDrawer::Role SceneDrawer::RoleOf(const Component& c) {
    const std::type_info* type = &typeid(c);
    if (auto it = roles_.find(type); it != roles_.end()) return it->second;
    Role role = Role::None;
    if (dynamic_cast<const Image*>(&c)) role = Role::Image;
    else if (dynamic_cast<const Label*>(&c)) role = Role::Label;
    else if (dynamic_cast<const ScrollRect*>(&c)) role = Role::Scroll;
    else if (dynamic_cast<const CanvasGroup*>(&c)) role = Role::Group;
    roles_.emplace(type, role);
    return role;
}

void SceneDrawer::RecordImage(const Image& image, const Rect& world, float alpha, const Rect& clip,
                              DrawList& list) {
    const Color color = Shown(image, alpha);
    if (color.a <= 0 || world.w == 0 || world.h == 0) return;
    if (IsEmpty(Overlap(Positive(world), clip))) return;
    TextureHandle tex = image.sprite.empty() ? renderer_.WhiteTexture() : Sprite(image.sprite);
    if (!tex.Valid()) return;
    Rect dest = world;
    if (image.GetPreserveAspect() && !image.sprite.empty()) {
        const PixelSize px = renderer_.TextureSize(tex);
        if (px.w > 0 && px.h > 0) {
            const float aspect = float(px.w) / float(px.h);
            const float w = std::min(world.w, world.h * aspect), h = w / aspect;
            dest = {world.x + (world.w - w) / 2, world.y + (world.h - h) / 2, w, h};
        }
    }
    std::optional<Fill> fill;
    if (image.GetFillMethod() != Image::FillMethod::None && image.GetFillAmount() < 1) fill = ToFill(image);
    list.AddTexture(tex, dest, color, fill);
}

void SceneDrawer::RecordLabel(const Label& label, const Rect& world, float alpha, DrawList& list) {
    if (label.GetText().empty() || !EnsureFont(label.GetFont())) return;
    const Color color = Shown(label, alpha);
    if (color.a <= 0) return;
    TextStyle style;
    style.font = label.GetFont();
    // Opacity is applied when drawing, so a fading label keeps its cached picture.
    style.color = color.WithAlpha(1);
    style.outlineWidth = label.GetOutline();
    style.outlineColor = label.GetOutlineColor();
    style.wrapWidth = label.GetWrap() ? world.w : 0;
    TextAlign align;
    switch (label.GetHorizontalAlign()) {
    case Label::HorizontalAlign::Left: align.horizontal = HorizontalAlign::Left; break;
    case Label::HorizontalAlign::Center: align.horizontal = HorizontalAlign::Center; break;
    case Label::HorizontalAlign::Right: align.horizontal = HorizontalAlign::Right; break;
    }
    switch (label.GetVerticalAlign()) {
    case Label::VerticalAlign::Top: align.vertical = VerticalAlign::Top; break;
    case Label::VerticalAlign::Middle: align.vertical = VerticalAlign::Middle; break;
    case Label::VerticalAlign::Bottom: align.vertical = VerticalAlign::Bottom; break;
    }
    style.align = align.horizontal;
    const float own = label.GetFontSize();
    style.size = own * Label::TextScale();
    TextImage image = text_.Prepare(style, label.GetText());
    if (image.Empty()) return;
    // Grown text, or text asked to fit, takes no more room than its box gives.
    const float floor = label.GetShrinkToFit() ? own * 0.5f : own;
    // Glyphs do not scale exactly with the size, so a second or third try may be needed.
    for (int tries = 0; tries < 3 && style.size > floor && world.w > 0 && world.h > 0; ++tries) {
        float fit = 1;
        if (!label.GetWrap() && image.Width() > world.w) fit = world.w / image.Width();
        if (image.Height() > world.h) fit = std::min(fit, world.h / image.Height());
        if (fit >= 1) break;
        style.size = std::max(floor, style.size * fit * 0.98f);
        const TextImage smaller = text_.Prepare(style, label.GetText());
        if (smaller.Empty()) break;
        image = smaller;
    }
    list.AddText(image, world, align, color.a);
}

TextureHandle SceneDrawer::Sprite(const std::string& name) {
    if (auto it = sprites_.find(name); it != sprites_.end() && renderer_.TextureSize(it->second).w > 0)
        return it->second;
    if (!missing_.count(name)) wanted_.push_back(name);
    return {};
}

bool SceneDrawer::LoadWantedSprites() {
    if (wanted_.empty()) return false;
    std::sort(wanted_.begin(), wanted_.end());
    wanted_.erase(std::unique(wanted_.begin(), wanted_.end()), wanted_.end());
    std::vector<std::string> names;
    std::vector<AssetStore::Bytes> files;
    for (std::string& name : wanted_) {
        if (auto png = assets_.Read("textures/" + name + ".png")) {
            files.push_back(std::move(*png));
            names.push_back(std::move(name));
        } else {
            NoteMissing(name, "");
        }
    }
    wanted_.clear();
    std::vector<std::span<const uint8_t>> pngs;
    pngs.reserve(files.size());
    for (const AssetStore::Bytes& file : files) pngs.push_back(Bytes(file));
    std::vector<Result<TextureHandle>> made = renderer_.CreateTexturesFromPngs(pngs);
    for (size_t i = 0; i < names.size(); ++i) {
        if (made[i]) sprites_[names[i]] = *made[i];
        else NoteMissing(names[i], made[i].Error());
    }
    return true;
}

void SceneDrawer::NoteMissing(const std::string& name, const std::string& error) {
    // Said once: the frame goes on without the picture.
    Log::Warning("Missing sprite \"" + name + "\"" + (error.empty() ? "" : ": " + error));
    missing_.insert(name);
}

void SceneDrawer::DropSpritesNotIn(const Scene& scene) {
    std::unordered_set<std::string> wanted;
    scene.Walk(true, [&](GameObject* o) {
        for (const auto& c : o->Components())
            if (RoleOf(*c) == Role::Image) wanted.insert(static_cast<const Image&>(*c).sprite);
        return true;
    });
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        renderer_.DestroyTexture(it->second);
        it = sprites_.erase(it);
    }
}

void SceneDrawer::DropUnusedSprites() {
    std::unordered_set<uint32_t> used;
    for (const DrawList::Command& c : shown_.Commands())
        if (c.kind == DrawList::Kind::Texture) used.insert(c.texture.index);
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (used.count(it->second.index)) {
            ++it;
            continue;
        }
        renderer_.DestroyTexture(it->second);
        it = sprites_.erase(it);
    }
}

bool SceneDrawer::EnsureFont(const std::string& name) {
    if (text_.HasFont(name)) return true;
    if (missing_.count("font:" + name)) return false;
    auto ttf = assets_.Read("fonts/" + name + ".ttf");
    if (!ttf) ttf = ReadFile(kSystemFontDir + name + ".ttf");
    std::string error;
    if (ttf) {
        Status added = text_.AddFont(name, Bytes(*ttf));
        if (added) return true;
        error = added.Error();
    }
    Log::Warning("Missing font \"" + name + "\"" + (error.empty() ? "" : ": " + error));
    missing_.insert("font:" + name);
    return false;
}

} // namespace bakery
