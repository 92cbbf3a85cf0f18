/*
 * Builds a frame from two sets of four thin images and fits it round a target. The pieces are
 * anchored to the ring's edges, so Update only has to place and size the ring itself. A missing or
 * inactive target hides the pieces.
 */
#include "platform/ui/FocusRing.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"

namespace bakery {
namespace {

const Color kEdge{0.35f, 0.18f, 0.07f, 1}; // the bars' dark brown
const Color kBand{1.0f, 0.79f, 0.29f, 1};  // warm gold, bright on every theme

// One side of a frame `inset` in from the ring's edge and `width` wide.
void AddSide(GameObject& ring, int side, float inset, float width, Color color) {
    GameObject* o = ring.CreateChild("Side");
    RectTransform& r = o->rect;
    // 0 bottom, 1 top, 2 left, 3 right: anchored to that edge, stretched along it.
    const bool horizontal = side < 2;
    const float edge = side == 0 || side == 2 ? 0.f : 1.f;
    r.SetAnchorMin(horizontal ? Vec2{0, edge} : Vec2{edge, 0});
    r.SetAnchorMax(horizontal ? Vec2{1, edge} : Vec2{edge, 1});
    r.SetPivot(horizontal ? Vec2{0.5f, edge} : Vec2{edge, 0.5f});
    // Positive offsets run right and up, so the top and right sides need a negative one to move
    // inward.
    const float in = edge == 0 ? inset : -inset;
    r.SetAnchoredPosition(horizontal ? Vec2{0, in} : Vec2{in, 0});
    r.SetSizeDelta(horizontal ? Vec2{-2 * inset, width} : Vec2{width, -2 * inset});
    auto* image = o->AddComponent<Image>();
    image->SetColor(color);
    // The hit test keeps the last hit, so a piece taking the pointer would block the control
    // beneath.
    image->raycastTarget = false;
}

} // namespace

FocusRing* FocusRing::Create(Scene& scene) {
    GameObject* o = scene.CreateObject("FocusRing");
    o->rect.SetAnchorMin({0, 0});
    o->rect.SetAnchorMax({0, 0});
    o->rect.SetPivot({0, 0});
    for (int side = 0; side < 4; ++side) AddSide(*o, side, 0, kWidth, kEdge);
    // Created after the edge pieces to lie over them: 4 units wide within their 7, leaving 1.5 of
    // brown on either side.
    for (int side = 0; side < 4; ++side) AddSide(*o, side, 1.5f, kWidth - 3, kBand);
    auto* ring = o->AddComponent<FocusRing>();
    o->SetActive(false);
    return ring;
}

void FocusRing::ShowPieces(bool on) {
    if (on == piecesShown_) return;
    piecesShown_ = on;
    for (const auto& c : GetGameObject()->Children()) c->SetActive(on);
}

void FocusRing::Update(float) {
    GameObject* t = target.Get();
    if (!t || !t->ActiveInHierarchy()) {
        ShowPieces(false);
        return;
    }
    Rect r = t->rect.WorldRect();
    // A negative size is turned round, x first: x 100, w -40 becomes x 60, w 40.
    if (r.w < 0) r.x += r.w, r.w = -r.w;
    if (r.h < 0) r.y += r.h, r.h = -r.h;
    RectTransform& self = GetGameObject()->rect;
    self.SetAnchoredPosition({r.x - kMargin, r.y - kMargin});
    self.SetSizeDelta({r.w + 2 * kMargin, r.h + 2 * kMargin});
    ShowPieces(true);
}

} // namespace bakery
