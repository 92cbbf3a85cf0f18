#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/RectTransform.h"

namespace bakery {

class Scene;

// A node of the scene tree: name, tag, its own active flag, ordered children,
// a RectTransform and components. Destroy is deferred to the end of the frame.
class GameObject : public Object {
public:
    std::string name;
    std::string tag;
    RectTransform rect;

    ~GameObject() override;

    Scene* GetScene() const { return scene_; }
    GameObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    int SiblingIndex() const;
    // Moves on whenever a child is added, removed, reordered, shown or hidden, so
    // layouts can tell an unchanged child list without walking it.
    uint32_t ChildListVersion() const { return childListVersion_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    GameObject* CreateChild(std::string childName);
    // Moves under a new parent (nullptr: a root of the scene), as its last child.
    void SetParent(GameObject* newParent);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    void SetSiblingIndex(size_t index);

    // Deferred: the object and its subtree go at the end of the frame.
    void Destroy();
    bool IsDestroying() const { return destroying_; }
    // Kept alive when the scene changes (roots only, as the engine moves whole trees).
    void DontDestroyOnLoad();
    bool SurvivesSceneChange() const { return survives_; }
    // Undoes DontDestroyOnLoad: the object goes with the current scene.
    void StayInScene() { survives_ = false; }

    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds a component built elsewhere (the scene loader); runs Awake/OnEnable
    // at once unless the load is still wiring references.
    Component* Attach(std::unique_ptr<Component> component);

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Descendant by names joined with "/", first match in child order at each level.
    GameObject* Find(std::string_view path) const;
    // Names from the scene root down to this object, joined with "/".
    std::string Path() const;

private:
    friend class Scene;
    GameObject(Scene* scene, std::string objectName);
    void PropagateActive(bool nowActive);
    void Detach(std::unique_ptr<GameObject>& out);

    Scene* scene_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool survives_ = false;
    uint32_t childListVersion_ = 0;
};

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& c : children_)
        if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

} // namespace bakery
