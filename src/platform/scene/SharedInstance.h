#pragma once
#include "platform/runtime/Engine.h"
#include "platform/scene/Ref.h"

namespace bakery {

// The scene-wide instance of a manager: the cached one while it lives, else the
// first one found in the loaded scene (inactive objects included, as managers may
// sit on hidden panels), which is then cached.
template <typename T>
class SharedInstance {
public:
    T* Get() {
        if (T* t = cached_.Get()) return t;
        Engine* engine = Engine::Current();
        if (!engine || !engine->ActiveScene()) return nullptr;
        cached_ = Ref<T>(engine->ActiveScene()->FindFirst<T>(true));
        return cached_.Get();
    }
    void Set(T* t) { cached_ = Ref<T>(t); }
    void Reset() { cached_.Reset(); }

private:
    Ref<T> cached_;
};

} // namespace bakery
