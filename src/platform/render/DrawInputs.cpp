#include "platform/render/DrawInputs.h"

#include <bit>

#include "platform/scene/DrawnState.h"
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

uint32_t Flags(const Image& i) {
    return (i.GetFillClockwise() ? 1u : 0u) | (i.GetPreserveAspect() ? 2u : 0u) | (i.GetSliced() ? 4u : 0u);
}

// The image's own inputs besides its colours, as one more row of bits.
void PutImage(uint32_t* out, const Image& i) {
    out[0] = Bits(i.GetFillAmount());
    out[1] = static_cast<uint32_t>(i.GetFillMethod());
    out[2] = static_cast<uint32_t>(i.GetFillOrigin());
    out[3] = Flags(i);
    out[4] = i.sprite.Version();
    out[5] = Bits(i.GetBorder().left);
    out[6] = Bits(i.GetBorder().bottom);
    out[7] = Bits(i.GetBorder().right);
    out[8] = Bits(i.GetBorder().top);
}

// Which bits of the same row differ now.
uint32_t ImageDiff(const uint32_t* seen, const Image& i) {
    const Image::Border& b = i.GetBorder();
    return (seen[0] ^ Bits(i.GetFillAmount())) | (seen[1] ^ static_cast<uint32_t>(i.GetFillMethod())) |
           (seen[2] ^ static_cast<uint32_t>(i.GetFillOrigin())) | (seen[3] ^ Flags(i)) |
           (seen[4] ^ i.sprite.Version()) | (seen[5] ^ Bits(b.left)) | (seen[6] ^ Bits(b.bottom)) |
           (seen[7] ^ Bits(b.right)) | (seen[8] ^ Bits(b.top));
}

// Whether a rectangle still holds the bits it had when seen.
template <class Seen>
[[gnu::always_inline]] inline bool Same(const Seen& s) {
    const RectTransform& r = *s.rect;
    return ((s.v[0] ^ Bits(r.AnchorMin())) | (s.v[1] ^ Bits(r.AnchorMax())) | (s.v[2] ^ Bits(r.Pivot())) |
            (s.v[3] ^ Bits(r.AnchoredPosition())) | (s.v[4] ^ Bits(r.SizeDelta())) | (s.v[5] ^ Bits(r.LocalScale()))) ==
           0;
}

} // namespace

void DrawInputs::Begin(const Scene& scene) {
    Clear();
    scene_ = &scene;
    structure_ = scene.StructureVersion();
    textScale_ = Bits(Label::TextScale());
    // Taken before anything is read: a write during the recording moves the
    // version past it, and the next check compares in full.
    drawn_ = DrawnState::Version();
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
            {Bits(r.AnchorMin()), Bits(r.AnchorMax()), Bits(r.Pivot()), Bits(r.AnchoredPosition()), Bits(r.SizeDelta()),
             Bits(r.LocalScale())}};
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

void DrawInputs::Note(const CanvasGroup& g) { groups_.push_back({&g, Bits(g.GetAlpha())}); }

void DrawInputs::Note(const ScrollRect& s) {
    const std::size_t first = viewports_.size();
    for (const GameObject* o = s.ViewportObject(); o; o = o->Parent()) viewports_.push_back(SeenOf(o->rect));
    scrolls_.push_back({&s, s.Viewport().GetHandle(), first, viewports_.size()});
}

void DrawInputs::DropIfNothingDrawn(const Mark& since) {
    if (images_.size() + labels_.size() != since.graphics) return;
    objects_.resize(since.objects);
    groups_.resize(since.groups);
    scrolls_.resize(since.scrolls);
    viewports_.resize(since.viewports);
}

bool DrawInputs::Unchanged(const Scene& scene) const {
    // The structure first: while it holds, every pointer in the record is still alive.
    if (scene_ != &scene || structure_ != scene.StructureVersion()) return false;
    const uint64_t now = DrawnState::Version();
    if (now == drawn_) return true;
    // Something changed somewhere, perhaps nowhere this frame reads: compare in
    // full, and while the frame still matches, let the next checks be quick again.
    if (!Matches(scene)) return false;
    drawn_ = now;
    return true;
}

bool DrawInputs::Matches(const Scene& scene) const {
    if (scene_ != &scene || structure_ != scene.StructureVersion()) return false;
    ++fullChecks_;
    if (textScale_ != Bits(Label::TextScale())) return false;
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
        if (s.alpha != Bits(s.group->GetAlpha())) return false;
    // With the structure unchanged, the same viewport and the same rectangles
    // from it to the root give the same clip.
    for (const ScrollSeen& s : scrolls_) {
        if (!(s.scroll->Viewport().GetHandle() == s.viewport)) return false;
        for (std::size_t k = s.first; k < s.end; ++k)
            if (!Same(viewports_[k])) return false;
    }
    return true;
}

} // namespace bakery
