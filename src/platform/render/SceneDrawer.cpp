/*
 * Turns a scene's object tree into a flat list of draw commands and plays that list through the
 * renderer, doing no more than the change since the last frame asks for. DrawFrame can stop at
 * three points: the noted inputs are unchanged, the new list equals the shown one, or no output
 * area differs. Recording may run twice, since the first pass tells the sprite cache which
 * pictures are wanted and the second uses them. The shown list and the one being written are
 * members that trade places, so the next frame has something to compare with. Draw takes the same
 * path without the comparisons.
 */
#include "platform/render/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "platform/content/AssetStore.h"
#include "platform/system/Log.h"
#include "platform/scene/Scene.h"
#include "platform/render/FrameDamage.h"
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

// Gives nothing only when the file cannot be opened; an empty file gives an empty string.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A view, not a copy: the string must outlive it and stay unchanged.
std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

Fill ToFill(const Image& image) {
    Fill f;
    f.amount = image.GetFillAmount();
    f.clockwise = image.GetFillClockwise();
    switch (image.GetFillMethod()) {
    case Image::FillMethod::Horizontal:
        f.method = FillMethod::Horizontal;
        // The image's origin is a bare number whose meaning depends on the method: here 1 is Right
        // and any other value Left, while for Vertical 1 is Top.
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
        // Out-of-range origins go to the nearest end: -1 becomes 0 (Bottom), 7 becomes 3 (Left).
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
    : renderer_(renderer), text_(text), assets_(assets), sprites_(renderer, assets) {}

// True when a frame was drawn and ended, false when the output was left as it is.
bool SceneDrawer::DrawFrame(Scene& scene, Color clear) {
    const PixelSize output = renderer_.OutputSize();
    sprites_.BeginFrame(renderer_.OutputSize(), renderer_.Mapping().Scale());
    const bool sameScreen = valid_ && clear == shownClear_ && output == shownOutput_;
    // The cheapest way out, as the tree is not even recorded. These frames add to both counters,
    // so framesUnrecorded_ is a part of framesSkipped_.
    if (sameScreen && inputs_.Unchanged(scene)) {
        ++framesSkipped_;
        ++framesUnrecorded_;
        return false;
    }
    // A new scene's pictures are decoded as its first frame is written down: the
    // old scene's go first, so the two sets are never held at once.
    const bool newScene = shownScene_ != &scene || shownSceneName_ != scene.Name();
    // Newness goes by address and name together, because a new scene may be built where a
    // destroyed one stood. Pictures that both scenes name stay and need no second decoding.
    if (newScene && shownScene_) DropSpritesNotIn(scene);
    inputs_.Begin(scene);
    Record(scene, next_, &inputs_);
    // Pictures the frame names for the first time are made all together, then
    // the frame is written down again with them.
    if (sprites_.LoadWanted()) {
        // Record clears the list but not the inputs, so they are begun anew here; otherwise the
        // notes of both passes would pile up.
        inputs_.Begin(scene);
        Record(scene, next_, &inputs_);
    }
    // Something noted has changed, but not the commands. No swap is needed, and inputs_ already
    // describes this recording, so the next unchanged frame can leave by the earlier test.
    if (sameScreen && next_ == shown_) {
        ++framesSkipped_;
        return false;
    }
    Cull(next_);
    const bool covered = next_.Covers(RectTransform::kRootRect);
    // The same screen kept on the output changes only where its draws did; a
    // new scene, a window event or another size redraws everything.
    if (sameScreen && !newScene && renderer_.KeepsFrame()) {
        const FrameDamage damage(renderer_.Mapping(), [this](const DrawList::Command& c) { return CutsExactly(c); });
        lastAreas_ = damage.Between(shown_, next_);
        // The lists differ without touching an output pixel. The newer one still becomes shown_,
        // so later comparisons start from it; scene, clear colour and size are known to be the
        // same here.
        if (lastAreas_.empty()) {
            std::swap(shown_, next_);
            ++framesSkipped_;
            return false;
        }
        renderer_.BeginPartialFrame();
        for (const PixelBox& area : lastAreas_) {
            renderer_.DrawArea(area, clear, covered);
            // The list is replayed once for each area, with draws that do not reach it left out.
            // The area's own clip cuts those that reach beyond it.
            Make(next_, [&](const Rect& shows) {
                const PixelBox box = damage.Touched(shows);
                // Boxes leave out their far edge, so two that merely touch share no pixel: one
                // ending at x1 = 100 and one starting at x0 = 100 fail the test.
                return box.x0 < area.x1 && area.x0 < box.x1 && box.y0 < area.y1 && area.y0 < box.y1;
            });
        }
    } else {
        // A full redraw counts as one area, the whole layout. This FrameDamage serves only to turn
        // the layout into pixels, so it gets no test for cutting.
        lastAreas_.assign(1, FrameDamage(renderer_.Mapping(), {}).Touched(RectTransform::kRootRect));
        renderer_.BeginFrame(clear, covered);
        Make(next_);
    }
    renderer_.EndFrame();
    // From here shown_ is what the output holds. DropUnusedSprites reads it, so the swap has to
    // come first. The old list left in next_ is cleared by the next Record.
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

// Works on a list of its own and leaves shown_, next_ and inputs_ alone. The caller opens and ends
// the renderer's frame around it.
void SceneDrawer::Draw(Scene& scene) {
    sprites_.BeginFrame(renderer_.OutputSize(), renderer_.Mapping().Scale());
    DrawList list;
    Record(scene, list);
    if (sprites_.LoadWanted()) Record(scene, list);
    Cull(list);
    Make(list);
}

// Walks depth first, each object before its children and roots in order, so later commands lie
// over earlier ones.
void SceneDrawer::Record(Scene& scene, DrawList& list, DrawInputs* inputs) {
    list.Clear();
    const Walk top{RectTransform::kRootRect, {1, 1}, 1, RectTransform::kRootRect, inputs};
    for (const auto& root : scene.Roots()) RecordObject(*root, top, list);
}

void SceneDrawer::Cull(DrawList& list) {
    // One output pixel in layout units: at a scale of 2 it is 0.5. A scale of zero falls back to 1
    // instead of dividing by it.
    const float pixel = renderer_.Mapping().Scale() > 0 ? 1 / renderer_.Mapping().Scale() : 1;
    list.Cull([this](TextureHandle t) { return renderer_.TextureOpaque(t); }, pixel);
}

// The counts are taken from the whole list, not from what `shows` lets through, and clips are not
// counted as draws.
void SceneDrawer::Make(DrawList& list, const DrawList::AreaTest& shows) {
    list.Replay(renderer_, shows);
    culled_ = static_cast<int>(list.HiddenCount());
    drawn_ = 0;
    for (const DrawList::Command& c : list.Commands())
        if (!c.hidden && c.kind != DrawList::Kind::PushClip && c.kind != DrawList::Kind::PopClip) ++drawn_;
}

void SceneDrawer::RecordObject(GameObject& o, const Walk& walk, DrawList& list) {
    // An inactive object ends the walk for its whole subtree.
    if (!o.ActiveInHierarchy()) return;
    DrawInputs* inputs = walk.inputs;
    if (!inputs) {
        RecordVisible(o, walk, list);
        return;
    }
    // Taken before the object is noted, so that the mark covers the object itself as well as
    // everything under it.
    const DrawInputs::Mark mark = inputs->Here();
    inputs->Note(o);
    RecordVisible(o, walk, list);
    inputs->DropIfNothingDrawn(mark);
}

// Records the object's own pictures and texts in component order, then its children over them.
// World rectangle, scale, alpha and clip come down in `walk`, so nothing has to climb back up the
// tree.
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
            // Nested groups multiply: 0.5 inside 0.5 shows at 0.25. The break keeps a second group
            // on the same object from counting.
            alpha *= group.GetAlpha();
            break;
        }
    const ScrollRect* scroll = nullptr;
    for (const auto& c : o.Components()) {
        switch (RoleOf(*c)) {
        case Role::Image: {
            const auto& image = static_cast<const Image&>(*c);
            if (inputs) inputs->Note(image);
            RecordImage(image, world, scale, alpha, walk.clip, list);
            break;
        }
        case Role::Label: {
            const auto& label = static_cast<const Label&>(*c);
            if (inputs) inputs->Note(label);
            RecordLabel(label, world, alpha, list);
            break;
        }
        // Only remembered here, because the clip applies to the children and not to this object's
        // own image or label. Of several, the last counts.
        case Role::Scroll: scroll = static_cast<const ScrollRect*>(c.get()); break;
        case Role::Group:
        case Role::None: break;
        }
    }
    if (o.ChildCount() == 0) return;
    const Rect scrollClip = scroll ? scroll->ClipRect() : Rect{};
    if (scroll && inputs) inputs->Note(*scroll);
    // The overlap only lets RecordImage skip images that cannot show. The list gets scrollClip
    // itself, since the renderer narrows nested clips on its own; each push needs its pop after
    // the children.
    const Walk inner{world, scale, alpha, scroll ? Overlap(walk.clip, scrollClip) : walk.clip, inputs};
    if (scroll) list.PushClip(scrollClip);
    for (const auto& child : o.Children()) RecordObject(*child, inner, list);
    if (scroll) list.PopClip();
}

// Whether a draw cut by a clip leaves the same pixels as when drawn whole, which redrawing just an
// area depends on.
bool SceneDrawer::CutsExactly(const DrawList::Command& c) {
    const LayoutMapping& mapping = renderer_.Mapping();
    switch (c.kind) {
    case DrawList::Kind::Text: return std::fabs(c.text.scale - mapping.Scale()) < 1e-3f;
    case DrawList::Kind::Texture: {
        if (c.fill && c.fill->amount < 1) return false;
        // A plain colour is filled; a picture is copied pixel for pixel only at its own size.
        if (c.texture == renderer_.WhiteTexture()) return true;
        const PixelSize size = renderer_.TextureSize(c.texture);
        const PixelRect p = mapping.ToPixel(c.rect);
        // Fractions are cut off as in ShownSize, so a picture made 64 wide still matches a box of
        // 64.7. Empty and mirrored boxes do not pass.
        return p.w > 0 && p.h > 0 && int(p.w) == size.w && int(p.h) == size.h;
    }
    case DrawList::Kind::Rect:
    case DrawList::Kind::PushClip:
    case DrawList::Kind::PopClip: break;
    }
    return true;
}

PixelSize SceneDrawer::ShownSize(const Rect& world, Vec2 scale) const {
    // Without the scale an animation gives it: a popup growing in wants its
    // pictures at the size it ends at, not the size it starts from. Rounded down
    // as the rasteriser rounds a box, so that a picture at rest is copied pixel
    // for pixel.
    if (std::fabs(scale.x) < 1e-3f || std::fabs(scale.y) < 1e-3f) return {};
    const float s = renderer_.Mapping().Scale();
    const float w = scale.x == 1 ? world.w : world.w / scale.x, h = scale.y == 1 ? world.h : world.h / scale.y;
    // With a box 50 wide at half scale and 1.5 output pixels to a unit: 50 / 0.5 = 100, times 1.5
    // is 150 pixels. Mirrored boxes give positive sizes too.
    return {int(std::fabs(w) * s), int(std::fabs(h) * s)};
}

SceneDrawer::Role SceneDrawer::RoleOf(const Component& c) {
    const std::type_info* type = &typeid(c);
    // The chain of casts runs once for each concrete type and the answer is kept, Role::None
    // included. Classes derived from Image and the others get their base's role, which is what
    // makes the static_casts on a role valid.
    if (auto it = roles_.find(type); it != roles_.end()) return it->second;
    Role role = Role::None;
    if (dynamic_cast<const Image*>(&c)) role = Role::Image;
    else if (dynamic_cast<const Label*>(&c)) role = Role::Label;
    else if (dynamic_cast<const ScrollRect*>(&c)) role = Role::Scroll;
    else if (dynamic_cast<const CanvasGroup*>(&c)) role = Role::Group;
    roles_.emplace(type, role);
    return role;
}

void SceneDrawer::RecordImage(const Image& image, const Rect& world, Vec2 scale, float alpha, const Rect& clip,
                              DrawList& list) {
    const Color color = Shown(image, alpha);
    if (color.a <= 0 || world.w == 0 || world.h == 0) return;
    // Overlap takes a negative width for empty, so a mirrored box is turned first: x = 100, w =
    // -40 covers 60 to 100. Leaving here, before sprites_.Get, also means a picture wholly clipped
    // away is not asked for.
    if (IsEmpty(Overlap(Positive(world), clip))) return;
    TextureHandle tex = image.sprite.empty()
                            ? renderer_.WhiteTexture()
                            : sprites_.Get(image.sprite, ShownSize(world, scale), image.GetPreserveAspect());
    // Without a texture nothing is recorded, and the rest of the frame goes on.
    if (!tex.Valid()) return;
    Rect dest = world;
    if (image.GetPreserveAspect() && !image.sprite.empty()) {
        const PixelSize px = renderer_.TextureSize(tex);
        if (px.w > 0 && px.h > 0) {
            const float aspect = float(px.w) / float(px.h);
            // The largest box of the picture's shape that fits, centred: a square picture in 200 x
            // 100 gets w = min(200, 100) = 100 and h = 100, moved in by 50 on the left.
            const float w = std::min(world.w, world.h * aspect), h = w / aspect;
            dest = {world.x + (world.w - w) / 2, world.y + (world.h - h) / 2, w, h};
        }
    }
    std::optional<Fill> fill;
    // A full image carries no fill at all, and ToFill is never called for the method None.
    if (image.GetFillMethod() != Image::FillMethod::None && image.GetFillAmount() < 1) fill = ToFill(image);
    list.AddTexture(tex, dest, color, fill);
}

void SceneDrawer::RecordLabel(const Label& label, const Rect& world, float alpha, DrawList& list) {
    // The text is tested first, so an empty label does not load its font.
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
    // Without shrinking to fit and at a text scale of 1, this equals the floor below: the loop
    // does not run and long text may stick out of its box.
    style.size = own * Label::TextScale();
    TextImage image = text_.Prepare(style, label.GetText());
    if (image.Empty()) return;
    // Grown text, or text asked to fit, takes no more room than its box gives.
    const float floor = label.GetShrinkToFit() ? own * 0.5f : own;
    // Glyphs do not scale exactly with the size, so a second or third try may be needed.
    for (int tries = 0; tries < 3 && style.size > floor && world.w > 0 && world.h > 0; ++tries) {
        float fit = 1;
        // Wrapped text was already given the box's width to break at, so only its height is
        // judged.
        if (!label.GetWrap() && image.Width() > world.w) fit = world.w / image.Width();
        if (image.Height() > world.h) fit = std::min(fit, world.h / image.Height());
        if (fit >= 1) break;
        // For example, size 40 with a floor of 20 and text 300 wide in a box of 200: 40 * 0.667 *
        // 0.98 is about 26.1. The extra 2% makes another try less likely.
        style.size = std::max(floor, style.size * fit * 0.98f);
        const TextImage smaller = text_.Prepare(style, label.GetText());
        // The last picture that worked is kept.
        if (smaller.Empty()) break;
        image = smaller;
    }
    list.AddText(image, world, align, color.a);
}

void SceneDrawer::DropSpritesNotIn(const Scene& scene) {
    std::unordered_set<std::string> wanted;
    scene.Walk(true, [&](GameObject* o) {
        for (const auto& c : o->Components())
            if (RoleOf(*c) == Role::Image) wanted.insert(static_cast<const Image&>(*c).sprite);
        return true;
    });
    sprites_.Drop([&](const std::string& name, TextureHandle) { return wanted.count(name) > 0; });
}

// Goes by slot alone, as two living textures never share one. Commands culled as hidden count too,
// so a covered picture keeps its texture.
std::unordered_set<uint32_t> SceneDrawer::ShownTextures() const {
    std::unordered_set<uint32_t> used;
    for (const DrawList::Command& c : shown_.Commands())
        if (c.kind == DrawList::Kind::Texture) used.insert(c.texture.index);
    return used;
}

// Stricter than DropSpritesNotIn, which goes by name before recording: this also drops what the
// new scene names but its first frame did not record, such as pictures on inactive objects.
void SceneDrawer::DropUnusedSprites() {
    const std::unordered_set<uint32_t> used = ShownTextures();
    sprites_.Drop([&](const std::string&, TextureHandle texture) { return used.count(texture.index) > 0; });
}

std::vector<SpriteCache::Used> SceneDrawer::ShownSprites() const {
    const std::unordered_set<uint32_t> used = ShownTextures();
    return sprites_.Held([&](TextureHandle texture) { return used.count(texture.index) > 0; });
}

bool SceneDrawer::EnsureFont(const std::string& name) {
    if (text_.HasFont(name)) return true;
    if (missingFonts_.count(name)) return false;
    // The archives come before the system's fonts. A file that is found but refused by AddFont
    // ends the search.
    auto ttf = assets_.Read("fonts/" + name + ".ttf");
    if (!ttf) ttf = ReadFile(kSystemFontDir + name + ".ttf");
    std::string error;
    if (ttf) {
        Status added = text_.AddFont(name, Bytes(*ttf));
        if (added) return true;
        error = added.Error();
    }
    Log::Warning("Missing font \"" + name + "\"" + (error.empty() ? "" : ": " + error));
    // Remembered so that the files are not tried and the warning not repeated for each label on
    // each frame. Labels in such a font draw nothing.
    missingFonts_.insert(name);
    return false;
}

} // namespace bakery
