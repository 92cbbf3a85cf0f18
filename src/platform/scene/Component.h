#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/DelayedAction.h"
#include "platform/scene/Handle.h"

namespace bakery {

class GameObject;
class Scene;
class Task;
struct TypeInfo;

// Behaviour attached to a game object. The engine calls, in this order:
//
//   Awake      once, when the object is created (for a loaded scene or template:
//              after every object of the load exists and references are set),
//              whether or not the object is active.
//   OnEnable   each time the object becomes active in the hierarchy (also right
//              after Awake when it starts active). Parents before children.
//   Start      once, before the first Update, at the start of the frame's update
//              phase; all pending Starts run before that frame's Updates.
//   Update     every frame while active in the hierarchy, in tree order.
//   OnDisable  each time the object stops being active in the hierarchy, and
//              before OnDestroy when an active object is destroyed. Children
//              before parents.
//   OnDestroy  once, at the end of the frame in which the object was destroyed.
//              Children before parents.
//
// Delayed actions and coroutines belong to their component: they end without
// running when its object stops being active, when it is destroyed, or on
// CancelPending. Starting one while the object is inactive (hidden, not yet in a
// running scene, or destroyed) drops it: it never runs, not even once the object
// is shown again, and a warning names the component's type and object path. A
// component that must act after being shown schedules from OnEnable.
class Component : public Object {
public:
    ~Component() override;

    GameObject* GetGameObject() const { return owner_; }
    Scene* GetScene() const;
    bool IsActiveInHierarchy() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // False for components with nothing to do every frame (most UI elements): the
    // scene leaves them out of the update walk, so a large idle screen costs only
    // what actually ticks. Start still runs. Asked when the update list is rebuilt.
    virtual bool WantsUpdate() const { return true; }

    // Run `action` after `seconds` of game time, in the first frame whose clock has
    // reached that time. The handle cancels just this action; it is empty when the
    // action was dropped.
    DelayedAction Invoke(float seconds, std::function<void()> action);
    // Run a coroutine until its first suspension now; it resumes as it awaits.
    void StartCoroutine(Task task);
    // End every pending delayed action and coroutine without running them.
    void CancelPending();
    size_t PendingCoroutineCount() const { return coroutines_.size(); }

    // The data type that made this component, set by whoever created it from data;
    // null for components made in code.
    const TypeInfo* RegisteredType() const { return registeredType_; }
    void SetRegisteredType(const TypeInfo* type) { registeredType_ = type; }

    // Used by the scheduler and the awaiters.
    uint32_t Epoch() const { return epoch_; }
    void ResumeCoroutine(std::coroutine_handle<> h);

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    const TypeInfo* registeredType_ = nullptr;
    uint32_t epoch_ = 0;
    bool awoken_ = false;
    bool enabled_ = false; // OnEnable delivered and not yet matched by OnDisable
    bool started_ = false;
    bool destroyed_ = false;
    std::vector<std::coroutine_handle<>> coroutines_;
};

} // namespace bakery
