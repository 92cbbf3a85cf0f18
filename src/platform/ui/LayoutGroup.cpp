/*
 * Arranges an object's active children in a row or column, redoing the work only when something
 * differs from what the last pass recorded. Changed compares the child list version, the group's
 * size and the children's transforms with that record; Rebuild measures the children, resizes the
 * group if asked, places them and writes the record again. Nested groups are refreshed before
 * their parent reads them, because fitting can change their size.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace bakery {
namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

bool InLayout(const GameObject* child) { return child->ActiveSelf() && !child->IsDestroying(); }

} // namespace

bool LayoutGroup::Changed() {
    const GameObject* self = GetGameObject();
    // The version test must come first: seen_ holds raw child pointers, which are followed only
    // while the child list is the one recorded.
    if (dirty_ || self->ChildListVersion() != seenVersion_ || self->rect.Size() != seenSize_) return true;
    bool changed = false;
    for (const Seen& s : seen_) {
        if (s.nested) s.nested->RebuildIfDirty();
        const RectTransform& r = s.child->rect;
        changed |= r.SizeDelta() != s.sizeDelta || r.LocalScale() != s.localScale || r.Pivot() != s.pivot;
    }
    return changed;
}

bool LayoutGroup::RebuildIfDirty() {
    if (!Changed()) return false;
    Rebuild();
    return true;
}

void LayoutGroup::Rebuild() {
    GameObject* self = GetGameObject();
    const int main = Axis(), cross = 1 - main;

    std::vector<GameObject*> kids;
    for (const auto& c : self->Children())
        if (InLayout(c.get())) kids.push_back(c.get());
    for (GameObject* k : kids)
        if (auto* g = k->GetComponent<LayoutGroup>()) g->RebuildIfDirty();

    Vec2 own = self->rect.Size();
    const Vec2 padMin{padding.left, padding.top}; // measured from the top-left corner
    const Vec2 padSum{padding.left + padding.right, padding.top + padding.bottom};
    const bool controlMain = main == 0 ? controlChildWidth : controlChildHeight;
    const bool controlCross = main == 0 ? controlChildHeight : controlChildWidth;
    // The empty case is split off because size() - 1 would wrap round on zero; three children with
    // spacing 10 give 20.
    const float gaps = spacing * float(kids.empty() ? 0 : kids.size() - 1);

    // Sizes as drawn (scaled), before any are imposed.
    std::vector<Vec2> sizes;
    sizes.reserve(kids.size());
    for (GameObject* k : kids) {
        const Rect r = k->rect.LocalRect({0, 0, own.x, own.y});
        sizes.push_back(Vec2{r.w, r.h} * k->rect.LocalScale());
    }
    if (controlMain && !kids.empty()) {
        // A width of 340 with padding 10 + 10 and two gaps of 10 leaves 300, so three children get
        // 100 each; too little room gives 0, not a negative size.
        const float share = std::max(0.0f, (At(own, main) - At(padSum, main) - gaps) / float(kids.size()));
        for (Vec2& s : sizes) At(s, main) = share;
    }
    if (controlCross)
        for (Vec2& s : sizes) At(s, cross) = std::max(0.0f, At(own, cross) - At(padSum, cross));

    float total = gaps, widest = 0;
    for (const Vec2& s : sizes) {
        total += At(s, main);
        widest = std::max(widest, At(s, cross));
    }
    const Vec2 needed = main == 0 ? Vec2{total + padSum.x, widest + padSum.y}
                                  : Vec2{widest + padSum.x, total + padSum.y};
    if (fitWidth) self->rect.SetSizeWithCurrentAnchors(0, needed.x);
    if (fitHeight) self->rect.SetSizeWithCurrentAnchors(1, needed.y);
    own = self->rect.Size();

    // Alignment as fractions of the spare room, x from the left, y from the top.
    const int a = int(childAlignment);
    // LowerCenter is 7: 7 % 3 = 1 gives x 0.5 and 7 / 3 = 2 gives y 1, so the enum must stay
    // ordered row by row.
    const Vec2 align{float(a % 3) * 0.5f, float(a / 3) * 0.5f};
    float cursor = At(padMin, main) + (At(own, main) - At(needed, main)) * At(align, main);

    for (size_t i = 0; i < kids.size(); ++i) {
        RectTransform& r = kids[i]->rect;
        const Vec2 s = sizes[i];
        Vec2 topLeft; // of the drawn rect, measured right and down from our top-left
        At(topLeft, main) = cursor;
        At(topLeft, cross) = At(padMin, cross) + (At(own, cross) - At(padSum, cross) - At(s, cross)) * At(align, cross);
        cursor += At(s, main) + spacing;

        r.SetAnchorMin({0, 1});
        r.SetAnchorMax({0, 1});
        const Vec2 scale = r.LocalScale();
        r.SetSizeDelta({scale.x != 0 ? s.x / scale.x : 0, scale.y != 0 ? s.y / scale.y : 0});
        // The position is that of the pivot, and y turns negative below the top anchor: top left
        // (10, 20), size 100 x 40 and a centred pivot give (60, -40).
        r.SetAnchoredPosition({topLeft.x + s.x * r.Pivot().x, -topLeft.y - s.y * (1 - r.Pivot().y)});
    }

    // Recorded after fitting and placing, so the group's own writes do not count as changes on the
    // next check.
    seen_.clear();
    for (GameObject* k : kids) {
        const RectTransform& r = k->rect;
        seen_.push_back({k, k->GetComponent<LayoutGroup>(), r.SizeDelta(), r.LocalScale(), r.Pivot()});
    }
    seenVersion_ = self->ChildListVersion();
    seenSize_ = own;
    dirty_ = false;
}

void LayoutGroup::RebuildAll(Scene& scene) {
    auto groups = scene.FindAll<LayoutGroup>();
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) (*it)->RebuildIfDirty();
}

} // namespace bakery
