#include "platform/ui/HitTest.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "platform/render/RectMath.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"

namespace bakery {
namespace {

// What a component type is to a hit test, found once per type: a cast through
// the type hierarchy for every component of every object at each tap was most
// of what a tap cost the bot.
enum class Role { None, Graphic, Group, Scroll };

Role RoleOf(const Component& c) {
    thread_local std::unordered_map<const std::type_info*, Role> roles;
    const std::type_info* type = &typeid(c);
    if (auto it = roles.find(type); it != roles.end()) return it->second;
    Role role = Role::None;
    if (dynamic_cast<const Graphic*>(&c)) role = Role::Graphic;
    else if (dynamic_cast<const CanvasGroup*>(&c)) role = Role::Group;
    else if (dynamic_cast<const ScrollRect*>(&c)) role = Role::Scroll;
    roles.emplace(type, role);
    return role;
}

// Unlike Overlap, keeps the corner of an empty overlap: a point on it still misses.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// One walk down the tree, placing each rect from its parent's, keeping the last hit.
struct HitWalk {
    Vec2 point;
    GameObject* hit = nullptr;

    void Visit(GameObject* o, const Rect& parentRect, Vec2 parentScale, const Rect* clip) {
        if (!o->ActiveInHierarchy() || o->IsDestroying()) return;
        const Rect r = o->rect.WorldRectIn(parentRect, parentScale);
        bool target = false;
        const ScrollRect* scroll = nullptr;
        for (const auto& c : o->Components()) {
            switch (RoleOf(*c)) {
            case Role::Graphic: target |= static_cast<const Graphic&>(*c).raycastTarget; break;
            case Role::Group:
                if (!static_cast<const CanvasGroup&>(*c).blocksRaycasts) return;
                break;
            case Role::Scroll: scroll = static_cast<const ScrollRect*>(c.get()); break;
            case Role::None: break;
            }
        }
        if (target && Positive(r).Contains(point)) hit = o;
        Rect inner;
        if (scroll) {
            const Rect view = Positive(scroll->ClipRect());
            inner = clip ? Intersect(*clip, view) : view;
            // Nothing below can be hit when the point lies outside the view.
            if (!inner.Contains(point)) return;
            clip = &inner;
        }
        const Vec2 scale = parentScale * o->rect.LocalScale();
        for (const auto& k : o->Children()) Visit(k.get(), r, scale, clip);
    }
};

} // namespace

GameObject* TopmostHit(const Scene& scene, Vec2 layoutPoint) {
    HitWalk walk{layoutPoint};
    for (const auto& root : scene.Roots()) walk.Visit(root.get(), RectTransform::kRootRect, {1, 1}, nullptr);
    return walk.hit;
}

} // namespace bakery
