#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

// The components of a scene's active objects that have something to do every
// frame, in tree order: what a bare update loop over the scene has to call.
inline void CollectTicking(const bakery::GameObject& o, std::vector<bakery::Component*>& out) {
    if (!o.ActiveInHierarchy()) return;
    for (const auto& c : o.Components())
        if (c->WantsUpdate()) out.push_back(c.get());
    for (const auto& child : o.Children()) CollectTicking(*child, out);
}

inline std::vector<bakery::Component*> TickingComponents(const bakery::Scene& scene) {
    std::vector<bakery::Component*> out;
    for (const auto& root : scene.Roots()) CollectTicking(*root, out);
    return out;
}

inline void CollectAll(const bakery::GameObject& o, std::vector<bakery::Component*>& out) {
    if (!o.ActiveInHierarchy()) return;
    for (const auto& c : o.Components()) out.push_back(c.get());
    for (const auto& child : o.Children()) CollectAll(*child, out);
}

// Every component of the scene's active objects, in tree order.
inline std::vector<bakery::Component*> AllComponents(const bakery::Scene& scene) {
    std::vector<bakery::Component*> out;
    for (const auto& root : scene.Roots()) CollectAll(*root, out);
    return out;
}
