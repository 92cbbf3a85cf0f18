#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Engine;

// Owns a tree of game objects and steps their components.
class Scene {
public:
    explicit Scene(std::string name, Engine* engine = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    Engine* GetEngine() const { return engine_; }

    // A new object, active, as the last child of `parent` (nullptr: a root).
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }

    // Root-relative path of names joined with "/", first match at each level.
    GameObject* Find(std::string_view path) const;
    std::vector<GameObject*> FindWithTag(std::string_view tag, bool includeInactive = false) const;

    template <typename T>
    T* FindFirst(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](GameObject* o) {
            if (!found) found = o->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        Walk(includeInactive, [&](GameObject* o) {
            for (const auto& c : o->Components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    // Visits objects in tree order; the visitor returns false to stop.
    template <typename F>
    void Walk(bool includeInactive, F&& visit) const {
        for (const auto& r : roots_)
            if (!WalkFrom(r.get(), includeInactive, visit)) return;
    }

    // While a batch is open (a scene or template being loaded), new components get
    // Awake and OnEnable only when the outermost batch closes: all Awakes first, in
    // order of creation, then OnEnable for those active in the hierarchy.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    // Frame phases, called by the engine.
    void RunUpdates(float dt);
    void DestroyPending();
    // Moves a surviving root into another scene.
    std::unique_ptr<GameObject> TakeRoot(GameObject* root);
    void AdoptRoot(std::unique_ptr<GameObject> root);

    // Called whenever what the update walk would visit may have changed.
    void MarkStructureChanged();
    // Moves on with each such change: objects made, moved, reordered, shown,
    // hidden or destroyed, components added. No two scenes ever share a value, so
    // an equal version means the same scene with the same tree.
    uint64_t StructureVersion() const { return structureVersion_; }
    // Moves on only when components join the scene (attached, or brought in with
    // a root from another scene), never when objects are shown, hidden or moved:
    // a search that found no component of a kind holds while it is equal. Unique
    // across scenes as the structure version is.
    uint64_t JoinVersion() const { return joinVersion_; }

private:
    friend class GameObject;
    template <typename F>
    static bool WalkFrom(GameObject* o, bool includeInactive, F& visit) {
        if (!includeInactive && !o->ActiveInHierarchy()) return true;
        if (!visit(o)) return false;
        for (const auto& c : o->Children())
            if (!WalkFrom(c.get(), includeInactive, visit)) return false;
        return true;
    }
    void ComponentAttached(Component* c);
    void QueueDestroy(GameObject* o);
    void RebuildUpdateList();
    void TearDown(GameObject* o);

    std::string name_;
    Engine* engine_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Component*> updateList_; // every awake component, for Start
    std::vector<Component*> tickList_;   // those of them that want Update
    std::vector<Ref<Component>> pendingAwake_;
    bool hasUnstarted_ = false;
    int batchDepth_ = 0;
    bool structureChanged_ = true;
    uint64_t structureVersion_;
    uint64_t joinVersion_;
    bool tearingDown_ = false;
};

} // namespace bakery
