#include "platform/render/DrawInputs.h"

#include <cstring>

#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"

namespace bakery {

void DrawInputs::Begin(const Scene& scene) {
    Clear();
    scene_ = &scene;
    structure_ = scene.StructureVersion();
}

void DrawInputs::Clear() {
    scene_ = nullptr;
    objects_.clear();
    images_.clear();
    labels_.clear();
    groups_.clear();
    scrolls_.clear();
}

DrawInputs::RectBits DrawInputs::BitsOf(const RectTransform& r) {
    return {{r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta, r.localScale}};
}

DrawInputs::ImageBits DrawInputs::BitsOf(const Image& i) {
    // Four-byte members only: no padding bytes to compare.
    static_assert(sizeof(ImageBits) == 2 * sizeof(Color) + 4 * sizeof(int));
    static_assert(sizeof(RectBits) == 6 * sizeof(Vec2));
    ImageBits b;
    b.color = i.GetColor();
    b.tint = i.GetTint();
    b.fillAmount = i.GetFillAmount();
    b.fillMethod = static_cast<int>(i.fillMethod);
    b.fillOrigin = i.fillOrigin;
    b.flags = (i.fillClockwise ? 1 : 0) | (i.preserveAspect ? 2 : 0);
    return b;
}

void DrawInputs::Note(const GameObject& o) { objects_.push_back({&o, BitsOf(o.rect)}); }

void DrawInputs::Note(const Image& i) { images_.push_back({&i, BitsOf(i), i.sprite}); }

void DrawInputs::Note(const Label& l) { labels_.push_back({&l, l.Version(), l.GetTint()}); }

void DrawInputs::Note(const CanvasGroup& g) { groups_.push_back({&g, g.alpha}); }

void DrawInputs::Note(const ScrollRect& s, const Rect& clip) { scrolls_.push_back({&s, clip}); }

void DrawInputs::DropIfNothingDrawn(const Mark& since) {
    if (images_.size() + labels_.size() != since.graphics) return;
    objects_.resize(since.objects);
    groups_.resize(since.groups);
    scrolls_.resize(since.scrolls);
}

bool DrawInputs::Unchanged(const Scene& scene) const {
    // The structure first: while it holds, every pointer below is still alive.
    if (scene_ != &scene || structure_ != scene.StructureVersion()) return false;
    for (const ObjectSeen& o : objects_) {
        const RectBits now = BitsOf(o.object->rect);
        if (std::memcmp(&now, &o.rect, sizeof now) != 0) return false;
    }
    for (const ImageSeen& s : images_) {
        const ImageBits now = BitsOf(*s.image);
        if (std::memcmp(&now, &s.bits, sizeof now) != 0 || s.image->sprite != s.sprite) return false;
    }
    for (const LabelSeen& s : labels_)
        if (s.label->Version() != s.version || !(s.label->GetTint() == s.tint)) return false;
    for (const GroupSeen& s : groups_)
        if (s.group->alpha != s.alpha) return false;
    for (const ScrollSeen& s : scrolls_)
        if (!(s.scroll->ClipRect() == s.clip)) return false;
    return true;
}

} // namespace bakery
