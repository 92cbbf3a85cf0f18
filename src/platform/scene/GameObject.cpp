/*
 * Keeps a tree in which each node owns its children and components, and keeps a cached active
 * state that combines a node's own flag with its ancestors'. Showing, hiding and reparenting call
 * PropagateActive when that state changes, and it runs OnEnable or OnDisable down the subtree.
 * Moves and reorders take the owning pointer out with Detach and put it into another place or
 * list. Such changes also mark the scene, which rebuilds its update lists from the mark. Destroy
 * only queues the object, and the scene tears it down later.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/system/Log.h"
#include "platform/scene/Scene.h"

namespace bakery {

GameObject::GameObject(Scene* scene, std::string objectName) : name(std::move(objectName)), scene_(scene) {
    // The rectangle finds its parent through this pointer; without it, it would be laid out as a
    // root.
    rect.SetOwner(this);
}

GameObject::~GameObject() {
    // Children first, then components, so nothing outlives what it hangs from.
    children_.clear();
    // Members would by default go in reverse order of declaration, components_ before children_,
    // hence the explicit clearing.
    components_.clear();
}

// Roots are counted among the scene's roots. The result is -1 while the object is in no list, as
// between Detach and reinsertion.
int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    return -1;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    const bool now = active && parentActive && !destroying_;
    if (now != activeInHierarchy_) PropagateActive(now);
    // Moves even under a hidden parent, where no callback runs.
    if (parent_) ++parent_->childListVersion_;
    scene_->MarkStructureChanged();
}

void GameObject::PropagateActive(bool nowActive) {
    // Set before any callback: the loops below read it again to notice that a listener has
    // reversed the change.
    activeInHierarchy_ = nowActive;
    // Snapshots: listeners may add, move or hide objects while we walk.
    std::vector<GameObject*> kids;
    kids.reserve(children_.size());
    for (auto& c : children_) kids.push_back(c.get());
    std::vector<Component*> comps;
    comps.reserve(components_.size());
    for (auto& c : components_) comps.push_back(c.get());

    if (nowActive) {
        for (Component* c : comps) {
            if (!activeInHierarchy_) break; // an OnEnable hid us again
            // A component still waiting for its batch to close is not awoken yet; EndBatch enables
            // it instead.
            if (c->awoken_ && !c->enabled_ && !c->destroyed_) {
                c->enabled_ = true;
                c->OnEnable();
            }
        }
        // A listener may have moved a child elsewhere, and SetParent has then already settled its
        // state, so only children still here are shown.
        for (GameObject* k : kids)
            if (activeInHierarchy_ && k->parent_ == this && k->activeSelf_ && !k->activeInHierarchy_ && !k->destroying_)
                k->PropagateActive(true);
    } else {
        // Hiding runs in the opposite order to showing: children first, then this object's own
        // components.
        for (GameObject* k : kids)
            if (k->parent_ == this && k->activeInHierarchy_) k->PropagateActive(false);
        for (Component* c : comps) {
            if (activeInHierarchy_) break; // an OnDisable showed us again
            if (c->enabled_) {
                c->enabled_ = false;
                c->CancelPending();
                c->OnDisable();
            }
        }
    }
}

GameObject* GameObject::CreateChild(std::string childName) { return scene_->CreateObject(std::move(childName), this); }

// Hands the owning pointer to the caller, who frees the object by dropping it. parent_ stays as it
// was, so a caller that moves the object must set it.
void GameObject::Detach(std::unique_ptr<GameObject>& out) {
    if (parent_) ++parent_->childListVersion_;
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == this) {
            out = std::move(*it);
            list.erase(it);
            return;
        }
    }
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_) {
        SetAsLastSibling();
        return;
    }
    // The walk starts at the new parent itself, so moving an object under itself is refused too.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("Cannot move " + Path() + " under its own descendant " + newParent->Path());
            return;
        }
    }
    if (newParent && newParent->scene_ != scene_) {
        Log::Error("Cannot move " + Path() + " into another scene");
        return;
    }
    std::unique_ptr<GameObject> self;
    // Must come before parent_ changes, because Detach uses parent_ to pick the list to search.
    Detach(self);
    parent_ = newParent;
    (newParent ? newParent->children_ : scene_->roots_).push_back(std::move(self));
    if (newParent) ++newParent->childListVersion_;
    const bool now = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true) && !destroying_;
    if (now != activeInHierarchy_) PropagateActive(now);
    scene_->MarkStructureChanged();
}

void GameObject::SetSiblingIndex(size_t index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    std::unique_ptr<GameObject> self;
    Detach(self);
    // The index counts positions after removal: in A B C, moving A to 1 leaves B C and then gives
    // B A C. Clamping here also turns the huge index of SetAsLastSibling into the end of the list.
    index = std::min(index, list.size());
    list.insert(list.begin() + long(index), std::move(self));
    scene_->MarkStructureChanged();
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(size_t(-1)); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

void GameObject::Destroy() {
    if (destroying_) return;
    // The object stays in the tree until the scene empties its queue, but can no longer be shown
    // once hidden.
    destroying_ = true;
    scene_->QueueDestroy(this);
}

void GameObject::DontDestroyOnLoad() {
    if (parent_) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + Path());
        return;
    }
    survives_ = true;
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Needed before ComponentAttached, which may run Awake and OnEnable at once and reads the
    // owner.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    scene_->ComponentAttached(raw);
    return raw;
}

// Empty parts are skipped, so "a//b" equals "a/b" and an empty path gives this object. There is no
// backtracking: if the first "a" has no "b", a second "a" is not tried. Hidden children match too.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& c : cur->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

} // namespace bakery
