#include "platform/render/DrawInputs.h"

#include <bit>

#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"

namespace bakery {

namespace {

uint64_t Bits(Vec2 v) { return std::bit_cast<uint64_t>(v); }
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

void PutColor(uint32_t* out, const Color& c) {
    out[0] = Bits(c.r);
    out[1] = Bits(c.g);
    out[2] = Bits(c.b);
    out[3] = Bits(c.a);
}

uint32_t ColorDiff(const uint32_t* seen, const Color& c) {
    return (seen[0] ^ Bits(c.r)) | (seen[1] ^ Bits(c.g)) | (seen[2] ^ Bits(c.b)) | (seen[3] ^ Bits(c.a));
}

// The image's own inputs besides its colours, as one more row of bits.
void PutImage(uint32_t* out, const Image& i) {
    out[0] = Bits(i.GetFillAmount());
    out[1] = static_cast<uint32_t>(i.fillMethod);
    out[2] = static_cast<uint32_t>(i.fillOrigin);
    out[3] = (i.fillClockwise ? 1u : 0u) | (i.preserveAspect ? 2u : 0u) | (i.sliced ? 4u : 0u);
    out[4] = i.sprite.Version();
    out[5] = Bits(i.border.left);
    out[6] = Bits(i.border.bottom);
    out[7] = Bits(i.border.right);
    out[8] = Bits(i.border.top);
}

// Which bits of the same row differ now.
uint32_t ImageDiff(const uint32_t* seen, const Image& i) {
    return (seen[0] ^ Bits(i.GetFillAmount())) | (seen[1] ^ static_cast<uint32_t>(i.fillMethod)) |
           (seen[2] ^ static_cast<uint32_t>(i.fillOrigin)) |
           (seen[3] ^ ((i.fillClockwise ? 1u : 0u) | (i.preserveAspect ? 2u : 0u) | (i.sliced ? 4u : 0u))) |
           (seen[4] ^ i.sprite.Version()) | (seen[5] ^ Bits(i.border.left)) | (seen[6] ^ Bits(i.border.bottom)) |
           (seen[7] ^ Bits(i.border.right)) | (seen[8] ^ Bits(i.border.top));
}

// Whether a rectangle still holds the bits it had when seen.
template <class Seen>
[[gnu::always_inline]] inline bool Same(const Seen& s) {
    const RectTransform& r = *s.rect;
    return ((s.v[0] ^ Bits(r.anchorMin)) | (s.v[1] ^ Bits(r.anchorMax)) | (s.v[2] ^ Bits(r.pivot)) |
            (s.v[3] ^ Bits(r.anchoredPosition)) | (s.v[4] ^ Bits(r.sizeDelta)) | (s.v[5] ^ Bits(r.localScale))) == 0;
}

} // namespace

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
    viewports_.clear();
}

DrawInputs::RectSeen DrawInputs::SeenOf(const RectTransform& r) {
    return {&r,
            {Bits(r.anchorMin), Bits(r.anchorMax), Bits(r.pivot), Bits(r.anchoredPosition), Bits(r.sizeDelta),
             Bits(r.localScale)}};
}

void DrawInputs::Note(const GameObject& o) { objects_.push_back(SeenOf(o.rect)); }

void DrawInputs::Note(const Image& i) {
    ImageSeen s{&i, {}};
    PutColor(s.bits, i.GetColor());
    PutColor(s.bits + 4, i.GetTint());
    PutImage(s.bits + 8, i);
    images_.push_back(s);
}

void DrawInputs::Note(const Label& l) {
    LabelSeen s{&l, l.Version(), {}};
    PutColor(s.tint, l.GetTint());
    labels_.push_back(s);
}

void DrawInputs::Note(const CanvasGroup& g) { groups_.push_back({&g, Bits(g.alpha)}); }

void DrawInputs::Note(const ScrollRect& s) {
    const std::size_t first = viewports_.size();
    for (const GameObject* o = s.ViewportObject(); o; o = o->Parent()) viewports_.push_back(SeenOf(o->rect));
    scrolls_.push_back({&s, s.viewport.GetHandle(), first, viewports_.size()});
}

void DrawInputs::DropIfNothingDrawn(const Mark& since) {
    if (images_.size() + labels_.size() != since.graphics) return;
    objects_.resize(since.objects);
    groups_.resize(since.groups);
    scrolls_.resize(since.scrolls);
    viewports_.resize(since.viewports);
}

bool DrawInputs::Unchanged(const Scene& scene) const {
    // The structure first: while it holds, every pointer below is still alive.
    if (scene_ != &scene || structure_ != scene.StructureVersion()) return false;
    for (const RectSeen& o : objects_)
        if (!Same(o)) return false;
    for (const ImageSeen& s : images_) {
        const Image& i = *s.image;
        if ((ColorDiff(s.bits, i.GetColor()) | ColorDiff(s.bits + 4, i.GetTint()) | ImageDiff(s.bits + 8, i)) != 0)
            return false;
    }
    for (const LabelSeen& s : labels_)
        if (s.label->Version() != s.version || ColorDiff(s.tint, s.label->GetTint()) != 0) return false;
    for (const GroupSeen& s : groups_)
        if (s.alpha != Bits(s.group->alpha)) return false;
    // With the structure unchanged, the same viewport and the same rectangles
    // from it to the root give the same clip.
    for (const ScrollSeen& s : scrolls_) {
        if (!(s.scroll->viewport.GetHandle() == s.viewport)) return false;
        for (std::size_t k = s.first; k < s.end; ++k)
            if (!Same(viewports_[k])) return false;
    }
    return true;
}

} // namespace bakery
