#pragma once
#include "platform/runtime/Engine.h"
#include "platform/scene/Ref.h"

namespace bakery {

// The scene-wide instance of a manager: the cached one while it lives, else the
// first one found in the loaded scene (inactive objects included, as managers may
// sit on hidden panels), which is then cached. A scene without one is not walked
// again until components join it: callers ask every frame for managers that live
// in other scenes only (the account's, say), while play shows and hides objects
// all the time.
template <typename T>
class SharedInstance {
public:
    T* Get() {
        if (T* t = cached_.Get()) return t;
        Engine* engine = Engine::Current();
        if (!engine || !engine->ActiveScene()) return nullptr;
        const Scene& scene = *engine->ActiveScene();
        if (missedAt_ != 0 && missedAt_ == scene.JoinVersion()) return nullptr;
        cached_ = Ref<T>(scene.FindFirst<T>(true));
        missedAt_ = cached_.Get() ? 0 : scene.JoinVersion();
        return cached_.Get();
    }
    void Set(T* t) {
        cached_ = Ref<T>(t);
        missedAt_ = 0;
    }
    void Reset() {
        cached_.Reset();
        missedAt_ = 0;
    }

private:
    Ref<T> cached_;
    // The join version of the scene last walked in vain; 0 when none.
    uint64_t missedAt_ = 0;
};

} // namespace bakery
