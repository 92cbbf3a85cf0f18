#include "platform/render/DrawInputs.h"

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

void DrawInputs::Note(const GameObject& o) {
    const RectTransform& r = o.rect;
    objects_.push_back({&o, r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta, r.localScale});
}

void DrawInputs::Note(const Image& i) {
    images_.push_back({&i, i.GetColor(), i.GetTint(), i.GetFillAmount(), static_cast<int>(i.fillMethod),
                       i.fillOrigin, i.fillClockwise, i.preserveAspect, i.sprite});
}

void DrawInputs::Note(const Label& l) { labels_.push_back({&l, l.Version(), l.GetTint()}); }

void DrawInputs::Note(const CanvasGroup& g) { groups_.push_back({&g, g.alpha}); }

void DrawInputs::Note(const ScrollRect& s, const Rect& clip) { scrolls_.push_back({&s, clip}); }

bool DrawInputs::Unchanged(const Scene& scene) const {
    // The structure first: while it holds, every pointer below is still alive.
    if (scene_ != &scene || structure_ != scene.StructureVersion()) return false;
    for (const ObjectSeen& o : objects_) {
        const RectTransform& r = o.object->rect;
        if (!(r.anchoredPosition == o.anchoredPosition && r.sizeDelta == o.sizeDelta &&
              r.localScale == o.localScale && r.anchorMin == o.anchorMin && r.anchorMax == o.anchorMax &&
              r.pivot == o.pivot))
            return false;
    }
    for (const ImageSeen& s : images_) {
        const Image& i = *s.image;
        if (!(i.GetColor() == s.color && i.GetTint() == s.tint && i.GetFillAmount() == s.fillAmount &&
              static_cast<int>(i.fillMethod) == s.fillMethod && i.fillOrigin == s.fillOrigin &&
              i.fillClockwise == s.fillClockwise && i.preserveAspect == s.preserveAspect && i.sprite == s.sprite))
            return false;
    }
    for (const LabelSeen& s : labels_)
        if (s.label->Version() != s.version || !(s.label->GetTint() == s.tint)) return false;
    for (const GroupSeen& s : groups_)
        if (s.group->alpha != s.alpha) return false;
    // A viewport need not be among the walked objects: its place is worked out again.
    for (const ScrollSeen& s : scrolls_)
        if (!(s.scroll->ClipRect() == s.clip)) return false;
    return true;
}

} // namespace bakery
