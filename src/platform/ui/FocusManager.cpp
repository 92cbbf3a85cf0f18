#include "platform/ui/FocusManager.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Engine.h"
#include "platform/scene/DrawnState.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusGeometry.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PadGlyphs.h"
#include "platform/ui/PressHandler.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shortcut.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIInput.h"

namespace bakery {
namespace {

constexpr size_t kHistory = 8; // popups over popups deep

Rect Normalized(Rect r) {
    if (r.w < 0) r.x += r.w, r.w = -r.w;
    if (r.h < 0) r.y += r.h, r.h = -r.h;
    return r;
}

// The control a press on `o` goes to: the nearest press handler on it or its parents.
Component* PressTarget(GameObject* o) {
    for (; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (dynamic_cast<PressHandler*>(c.get())) return c.get();
    return nullptr;
}

Component* FirstPressHandler(const GameObject& o) {
    for (const auto& c : o.Components())
        if (auto* h = dynamic_cast<PressHandler*>(c.get()); h && h->AcceptsPress()) return c.get();
    return nullptr;
}

const ScrollRect* EnclosingScroll(const GameObject* o) {
    for (const GameObject* p = o->Parent(); p; p = p->Parent())
        if (auto* s = p->GetComponent<ScrollRect>(); s && s->IsActiveInHierarchy()) return s;
    return nullptr;
}

bool IsWithin(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

// Whether `a` is drawn after all of `b` and what `b` holds (a later sibling of
// `b` or of one of its parents, or something inside one).
bool DrawnAfter(const GameObject* a, const GameObject* b) {
    std::vector<const GameObject*> up;
    for (const GameObject* p = b; p; p = p->Parent()) up.push_back(p);
    for (const GameObject* x = a; x; x = x->Parent()) {
        const GameObject* parent = x->Parent();
        const auto below = std::find_if(up.begin(), up.end(),
                                        [&](const GameObject* y) { return y->Parent() == parent; });
        if (below == up.end()) continue;
        return *below != x && x->SiblingIndex() > (*below)->SiblingIndex();
    }
    return false;
}

Vec2 DirectionOf(NavAction a) {
    switch (a) {
    case NavAction::Up: return {0, 1}; // layout y grows upwards
    case NavAction::Down: return {0, -1};
    case NavAction::Left: return {-1, 0};
    case NavAction::Right: return {1, 0};
    default: return {};
    }
}

Ref<GameObject> AuthoredNeighbour(const Component* focused, NavAction a) {
    const auto* b = dynamic_cast<const Button*>(focused);
    if (!b) return {};
    switch (a) {
    case NavAction::Up: return b->navUp;
    case NavAction::Down: return b->navDown;
    case NavAction::Left: return b->navLeft;
    case NavAction::Right: return b->navRight;
    default: return {};
    }
}

// Reading order: rows from the top, each from the left. A scroll view's
// controls stay together, placed where the view is, so Tab reads one list to
// its end before the next.
void SortReadingOrder(std::vector<FocusManager::Candidate>& list) {
    std::vector<Rect> own, block;
    std::vector<const void*> group;
    for (const auto& c : list) {
        const ScrollRect* outer = nullptr;
        for (const ScrollRect* s = EnclosingScroll(c.object); s; s = EnclosingScroll(s->GetGameObject())) outer = s;
        own.push_back(c.rect);
        block.push_back(outer ? Normalized(outer->ClipRect()) : c.rect);
        group.push_back(outer ? static_cast<const void*>(outer) : c.object);
    }
    std::vector<FocusManager::Candidate> sorted;
    sorted.reserve(list.size());
    for (size_t i : focus_geometry::ReadingOrder(own, block, group)) sorted.push_back(list[i]);
    list.swap(sorted);
}

} // namespace

bool FocusManager::Reach(Component* handler, Candidate& out, ViewCache* views) const {
    GameObject* o = handler ? handler->GetGameObject() : nullptr;
    if (!o || !o->ActiveInHierarchy() || o->IsDestroying()) return false;
    if (auto* h = dynamic_cast<PressHandler*>(handler); !h || !h->AcceptsPress()) return false;
    const Rect r = Normalized(o->rect.WorldRect());
    if (r.w < 1 || r.h < 1) return false;
    const Rect screen = RectTransform::kRootRect;
    const ScrollRect* scroll = EnclosingScroll(o);
    // The middle first: that is where a script's tap lands too. Then further
    // out, round a badge or a bubble sitting on the control.
    static constexpr Vec2 kPoints[] = {{0.5f, 0.5f}, {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.25f}, {0.5f, 0.75f},
                                       {0.5f, 0.1f}, {0.5f, 0.9f},  {0.1f, 0.5f},  {0.9f, 0.5f}};
    for (const Vec2 at : kPoints) {
        const Vec2 p{r.x + r.w * at.x, r.y + r.h * at.y};
        if (scroll) {
            const Rect view = Normalized(scroll->ClipRect());
            if (!view.Contains(p)) {
                // Scrolled out of sight: reachable once the view, itself reachable, brings it in.
                if (!ViewReachable(*scroll, views)) return false;
                out = {handler, o, r, r.Center(), scroll};
                return true;
            }
        }
        if (!screen.Contains(p)) continue;
        GameObject* hit = input_.ElementAt(p);
        if (PressTarget(hit) == handler) {
            out = {handler, o, r, p, nullptr};
            return true;
        }
        // Covered whole by something drawn over it (a popup's overlay): no other point will do.
        if (hit && Normalized(hit->rect.WorldRect()).Contains(r.Min()) &&
            Normalized(hit->rect.WorldRect()).Contains(r.Max()) && DrawnAfter(hit, o))
            return false;
    }
    return false;
}

bool FocusManager::ViewReachable(const ScrollRect& scroll, ViewCache* views) const {
    if (views)
        for (const auto& [seen, reachable] : *views)
            if (seen == &scroll) return reachable;
    const Rect view = Normalized(scroll.ClipRect());
    const bool reachable = IsWithin(input_.ElementAt(view.Center()), scroll.GetGameObject());
    if (views) views->emplace_back(&scroll, reachable);
    return reachable;
}

std::vector<FocusManager::Candidate> FocusManager::Candidates() const {
    std::vector<Candidate> out;
    Scene* scene = engine_.ActiveScene();
    if (!scene) return out;
    // A long list has many rows out of sight, all behind the one view.
    ViewCache views;
    scene->Walk(false, [&](GameObject* o) {
        if (Component* h = FirstPressHandler(*o)) {
            Candidate c;
            if (Reach(h, c, &views)) out.push_back(c);
        }
        return true;
    });
    SortReadingOrder(out);
    return out;
}

Component* FocusManager::Focused() const {
    Candidate c;
    return Reach(focused_.Get(), c) ? c.handler : nullptr;
}

GameObject* FocusManager::FocusedObject() const {
    Component* c = Focused();
    return c ? c->GetGameObject() : nullptr;
}

bool FocusManager::SetFocus(GameObject* object) {
    Candidate c;
    if (!Reach(PressTarget(object), c)) return false;
    Focus(c);
    return true;
}

void FocusManager::Focus(const Candidate& c) {
    focused_ = c.handler;
    focusedPath_ = c.object->Path();
    provisional_ = false;
    // Typing ends when the focus leaves the field.
    if (InputField* typing = input_.FocusedField(); typing && typing != c.handler) input_.Focus(nullptr);
    FollowFocus();
}

void FocusManager::FollowFocus() {
    Component* f = focused_.Get();
    if (!f) return;
    GameObject* o = f->GetGameObject();
    // Innermost view first: an outer view then sees where the inner one put it.
    for (GameObject* p = o->Parent(); p; p = p->Parent())
        if (auto* s = p->GetComponent<ScrollRect>(); s && s->IsActiveInHierarchy())
            s->ScrollIntoView(Normalized(o->rect.WorldRect()));
    if (FocusRing* ring = ring_.Get()) ring->target = o;
}

bool FocusManager::EnsureFocus(Candidate& out) {
    if (Reach(focused_.Get(), out)) return true;
    Scene* scene = engine_.ActiveScene();
    // A list built anew puts a new row where the focused one was.
    if (!focused_.Get() && scene && !focusedPath_.empty())
        if (Component* again = PressTarget(scene->Find(focusedPath_)); Reach(again, out)) {
            Focus(out);
            return true;
        }
    if (Restore(out)) return true;
    // A new layer on top: the focus under it is kept to go back to.
    const std::vector<Candidate> all = Candidates();
    if (all.empty()) return false;
    if (!focusedPath_.empty()) {
        history_.push_back({focused_, focusedPath_});
        if (history_.size() > kHistory) history_.erase(history_.begin());
    }
    out = all.front();
    Focus(out);
    provisional_ = true;
    return true;
}

bool FocusManager::Restore(Candidate& out) {
    // Back to where the player was before the layer that has gone; what was
    // focused after that went with the layer.
    Scene* scene = engine_.ActiveScene();
    for (size_t i = history_.size(); i-- > 0;) {
        Component* back = history_[i].control.Get();
        if (!back && scene) back = PressTarget(scene->Find(history_[i].path));
        if (!Reach(back, out)) continue;
        history_.erase(history_.begin() + long(i), history_.end());
        Focus(out);
        return true;
    }
    return false;
}

void FocusManager::ShowRing() {
    ringShown_ = true;
    Scene* scene = engine_.ActiveScene();
    if (!scene) return;
    FocusRing* ring = ring_.Get();
    if (!ring || ring->GetScene() != scene) {
        ring = FocusRing::Create(*scene);
        ring_ = ring;
    }
    GameObject* o = ring->GetGameObject();
    // Whatever was made after it would be drawn over it; the pad's badges go over it.
    const GameObject* last = scene->Roots().back().get();
    const PadGlyphs* glyphs = glyphs_.Get();
    if (last != o && !(glyphs && last == glyphs->GetGameObject())) o->SetAsLastSibling();
    o->SetActive(true);
    Candidate c;
    ring->target = EnsureFocus(c) ? c.object : nullptr;
    ring->Update(0);
}

void FocusManager::PointerUsed() {
    if (!ringShown_) return;
    ringShown_ = false;
    held_ = NavAction::None;
    if (FocusRing* ring = ring_.Get()) ring->GetGameObject()->SetActive(false);
    ShowGlyphs();
}

void FocusManager::Press(NavAction action, bool repeat, bool padHold) {
    if (action == NavAction::None) return;
    usingPad_ = padHold;
    if (!ShortcutName(action).empty()) {
        if (repeat) return;
        PressShortcut(action);
        ShowRing();
        return;
    }
    if (action == NavAction::Submit) {
        if (repeat || pressing_) return; // a held press is held, not repeated
        const bool wasShown = ringShown_;
        ShowRing();
        Candidate c;
        if (!wasShown || !EnsureFocus(c)) return;
        if (InputField* typing = input_.FocusedField(); typing && typing == c.handler) {
            input_.Submit();
            return;
        }
        pressing_ = true;
        pressPoint_ = c.tapPoint;
        input_.PointerDown(pressPoint_);
        return;
    }
    if (!repeat) {
        held_ = action;
        heldRepeats_ = padHold;
        heldFor_ = 0;
        nextRepeat_ = kRepeatDelay;
    }
    if (!ringShown_) {
        ShowRing();
        return;
    }
    if (action == NavAction::Next || action == NavAction::Previous) Step(action == NavAction::Next ? 1 : -1);
    else Move(action);
}

void FocusManager::Release(NavAction action) {
    if (action == held_) held_ = NavAction::None;
    if (action != NavAction::Submit || !pressing_) return;
    pressing_ = false;
    input_.PointerUp(pressPoint_);
}

void FocusManager::Update(float dt) {
    if (held_ != NavAction::None && heldRepeats_) {
        heldFor_ += dt;
        if (heldFor_ >= nextRepeat_) {
            nextRepeat_ += kRepeatEvery;
            Move(held_);
        }
    }
    if (!ringShown_ || pressing_) return;
    if (FocusRing* ring = ring_.Get(); !ring || ring->GetScene() != engine_.ActiveScene()) {
        ShowRing(); // a new scene: the ring goes with the old one
        return;
    }
    // A focus the player did not choose gives way as soon as the one before the
    // layer is back: a closing popup leaves it for a frame or two first.
    Candidate c;
    if (!Reach(focused_.Get(), c)) EnsureFocus(c);
    else if (provisional_) Restore(c);
    ShowGlyphs();
}

void FocusManager::Move(NavAction direction) {
    Candidate from;
    if (!EnsureFocus(from)) return;
    if (auto* slider = dynamic_cast<Slider*>(from.handler);
        slider && (direction == NavAction::Left || direction == NavAction::Right)) {
        slider->SetNormalizedValue(slider->NormalizedValue() + (direction == NavAction::Right ? 0.1f : -0.1f));
        return;
    }
    if (GameObject* next = AuthoredNeighbour(from.handler, direction).Get(); next && SetFocus(next)) return;
    const Vec2 dir = DirectionOf(direction);
    const std::vector<Candidate> all = Candidates();
    for (const bool strict : {true, false}) {
        const Candidate* best = nullptr;
        float bestScore = 0;
        for (const Candidate& c : all) {
            if (c.handler == from.handler || !focus_geometry::IsAhead(from.rect, c.rect, dir, strict)) continue;
            if (c.hiddenIn && c.hiddenIn != EnclosingScroll(from.object)) continue;
            const float score = focus_geometry::MoveScore(from.rect, c.rect, dir);
            if (!best || score < bestScore) best = &c, bestScore = score;
        }
        if (best) {
            Focus(*best);
            return;
        }
    }
}

void FocusManager::Step(int by) {
    Candidate from;
    if (!EnsureFocus(from)) return;
    const std::vector<Candidate> all = Candidates();
    const auto at = std::find_if(all.begin(), all.end(), [&](const Candidate& c) { return c.handler == from.handler; });
    if (at == all.end()) return;
    const long n = long(all.size());
    Focus(all[size_t((at - all.begin() + by + n) % n)]);
}

bool FocusManager::ShortcutTarget(const std::vector<Shortcut*>& shortcuts, NavAction action, Candidate& out) const {
    const std::string name = ShortcutName(action);
    // The last one in drawing order is the one on top.
    bool found = false;
    for (Shortcut* s : shortcuts) {
        if (std::find(s->actions.begin(), s->actions.end(), name) == s->actions.end()) continue;
        std::vector<GameObject*> targets;
        for (const auto& t : s->targets)
            if (GameObject* o = t.Get()) targets.push_back(o);
        if (s->targets.empty()) targets.push_back(s->GetGameObject());
        for (GameObject* t : targets)
            if (Reach(PressTarget(t), out)) {
                found = true;
                break;
            }
    }
    return found;
}

void FocusManager::PressShortcut(NavAction action) {
    Scene* scene = engine_.ActiveScene();
    Candidate hit;
    if (scene && ShortcutTarget(scene->FindAll<Shortcut>(), action, hit)) input_.Tap(hit.tapPoint);
}

void FocusManager::ShowGlyphs() {
    Scene* scene = engine_.ActiveScene();
    PadGlyphs* glyphs = glyphs_.Get();
    if (!ringShown_ || !usingPad_ || !scene) {
        if (glyphs) glyphs->Show({});
        glyphsSeen_ = {};
        return;
    }
    if (!glyphs || glyphs->GetScene() != scene) {
        glyphs = PadGlyphs::Create(*scene);
        glyphs_ = glyphs;
    }
    if (scene->Roots().back().get() != glyphs->GetGameObject()) glyphs->GetGameObject()->SetAsLastSibling();
    // Where the badges go changes only with what is drawn or with the focus: an
    // idle screen keeps them, for a glance at two numbers.
    const Seen now{scene->StructureVersion(), DrawnState::Version(), focused_.GetHandle()};
    if (now == glyphsSeen_) return;
    std::vector<PadGlyphs::Badge> badges;
    if (GameObject* f = FocusedObject()) badges.push_back({f, "A"});
    const std::vector<Shortcut*> shortcuts = scene->FindAll<Shortcut>();
    static constexpr std::pair<NavAction, const char*> kButtons[] = {
        {NavAction::Cancel, "B"}, {NavAction::PreviousPage, "LB"}, {NavAction::NextPage, "RB"}};
    for (const auto& [action, text] : kButtons) {
        Candidate c;
        if (ShortcutTarget(shortcuts, action, c)) badges.push_back({c.object, text});
    }
    glyphs->Show(badges);
    glyphsSeen_ = {scene->StructureVersion(), DrawnState::Version(), focused_.GetHandle()};
}

} // namespace bakery
