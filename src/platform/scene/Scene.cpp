/*
 * Owns the root objects and takes the components in their tree through Awake, OnEnable, Start,
 * Update and OnDestroy. Tree changes only set a mark, and the next RunUpdates walks the active
 * objects and rebuilds the lists it steps. Components attached during a batch wait for EndBatch.
 * Destroyed objects wait for DestroyPending, so a Destroy made inside an Update does not free
 * anything the running loop still points at.
 */
#include "platform/scene/Scene.h"

#include "platform/system/Log.h"

namespace bakery {
namespace {
// Shared by every scene, so a scene made where an old one was freed never
// repeats its versions.
uint64_t g_structureVersions = 0;
} // namespace

// Counting up before use means no version is ever 0, the value SharedInstance keeps for "no search
// has failed".
Scene::Scene(std::string name, Engine* engine)
    : name_(std::move(name)), engine_(engine), structureVersion_(++g_structureVersions),
      joinVersion_(++g_structureVersions) {}

void Scene::MarkStructureChanged() {
    // RebuildUpdateList clears this flag, while the version stays for outside callers to compare.
    structureChanged_ = true;
    structureVersion_ = ++g_structureVersions;
}

Scene::~Scene() {
    tearingDown_ = true;
    // All roots are torn down before the first is freed, so an OnDestroy can still reach objects
    // under other roots.
    for (auto& r : roots_) TearDown(r.get());
    roots_.clear();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> o(new GameObject(this, std::move(name)));
    GameObject* raw = o.get();
    raw->parent_ = parent;
    // Set directly, without PropagateActive, since a new object has no components or children to
    // tell.
    raw->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    (parent ? parent->children_ : roots_).push_back(std::move(o));
    if (parent) ++parent->childListVersion_;
    MarkStructureChanged();
    return raw;
}

// Leading slashes are dropped. Only the first root with the right name is searched, even if a
// later one of that name holds the rest of the path.
GameObject* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name != first) continue;
        return slash == std::string_view::npos ? r.get() : r->Find(path.substr(slash + 1));
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<GameObject*> out;
    Walk(includeInactive, [&](GameObject* o) {
        if (o->tag == tag) out.push_back(o);
        return true;
    });
    return out;
}

void Scene::ComponentAttached(Component* c) {
    MarkStructureChanged();
    // Moved before Awake runs, so a SharedInstance lookup made from Awake searches again and can
    // find this component.
    joinVersion_ = ++g_structureVersions;
    if (batchDepth_ > 0) {
        pendingAwake_.push_back(c);
        return;
    }
    c->awoken_ = true;
    c->Awake();
    GameObject* o = c->owner_;
    // Checked after Awake, which may have hidden the object, or hidden and shown it again and so
    // enabled the component already.
    if (o && o->activeInHierarchy_ && !c->enabled_ && !c->destroyed_) {
        c->enabled_ = true;
        c->OnEnable();
    }
}

void Scene::EndBatch() {
    // Inner batches only count down, and a call without an open batch does nothing.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Taken out first, since an Awake may open a batch of its own and fill the member again. The
    // entries are weak, so a component that has died meanwhile is skipped.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& ref : pending)
        if (Component* c = ref.Get(); c && !c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
    for (auto& ref : pending)
        if (Component* c = ref.Get(); c && c->owner_->activeInHierarchy_ && !c->enabled_ && !c->destroyed_) {
            c->enabled_ = true;
            c->OnEnable();
        }
}

// Components on hidden objects are left out; showing an object marks the structure and brings them
// back.
void Scene::RebuildUpdateList() {
    updateList_.clear();
    tickList_.clear();
    hasUnstarted_ = false;
    Walk(false, [&](GameObject* o) {
        for (const auto& c : o->components_)
            if (c->awoken_ && !c->destroyed_) {
                updateList_.push_back(c.get());
                if (c->WantsUpdate()) tickList_.push_back(c.get());
                hasUnstarted_ |= !c->started_;
            }
        return true;
    });
    structureChanged_ = false;
}

void Scene::RunUpdates(float dt) {
    // The lists change only here, so the loops below can run over them while callbacks add
    // objects. Those get Start and Update from the next call on.
    if (structureChanged_) RebuildUpdateList();
    if (hasUnstarted_) {
        hasUnstarted_ = false;
        for (size_t i = 0; i < updateList_.size(); ++i) {
            Component* c = updateList_[i];
            if (c->started_) continue;
            if (!c->enabled_) {
                // Still waiting to be enabled, so the next frame has to look again.
                hasUnstarted_ = true;
                continue;
            }
            c->started_ = true;
            c->Start();
        }
    }
    for (size_t i = 0; i < tickList_.size(); ++i) {
        Component* c = tickList_[i];
        // An earlier Start or Update in this frame may have disabled it.
        if (c->enabled_ && c->started_) c->Update(dt);
    }
}

void Scene::QueueDestroy(GameObject* o) {
    destroyQueue_.push_back(o);
    MarkStructureChanged();
}

// Runs the callbacks but frees nothing; the callers do that. Hiding comes first, so OnDisable runs
// ahead of OnDestroy.
void Scene::TearDown(GameObject* o) {
    if (o->activeInHierarchy_) o->PropagateActive(false);
    // OnDestroy children first; the destroyed flag keeps anything from re-enabling them.
    for (auto& k : o->children_) {
        k->destroying_ = true;
        TearDown(k.get());
    }
    for (auto& c : o->components_) {
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        c->CancelPending();
        // A component whose Awake never ran, as in a batch still open, gets no OnDestroy.
        if (c->awoken_) c->OnDestroy();
    }
}

void Scene::DestroyPending() {
    // OnDestroy may destroy more objects; keep going until the queue stays empty.
    while (!destroyQueue_.empty()) {
        // OnDestroy may add to the queue, which would upset a loop running over the member itself.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : queue) {
            GameObject* o = ref.Get();
            if (!o) continue; // already gone with an ancestor
            TearDown(o);
            std::unique_ptr<GameObject> owned;
            // Comes after TearDown, so OnDestroy still sees the object in its place. The object is
            // freed when owned leaves scope at the end of this round.
            o->Detach(owned);
        }
        MarkStructureChanged();
    }
}

// Gives null for an object that has a parent. No callbacks run, and the tree keeps pointing at
// this scene until AdoptRoot, so the caller must keep the pointer alive until then.
std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* root) {
    std::unique_ptr<GameObject> owned;
    if (root->parent_) return owned;
    root->Detach(owned);
    MarkStructureChanged();
    return owned;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> root) {
    std::vector<GameObject*> stack{root.get()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Each descendant holds its own scene pointer and uses it to create, destroy and mark
        // changes, so the whole tree is rewritten.
        o->scene_ = this;
        for (auto& k : o->children_) stack.push_back(k.get());
    }
    roots_.push_back(std::move(root));
    MarkStructureChanged();
    joinVersion_ = ++g_structureVersions;
}

} // namespace bakery
