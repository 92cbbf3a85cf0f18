#pragma once
#include "platform/scene/Handle.h"

namespace bakery {

// Weak reference to a game object or component: reads as null once the target has
// been destroyed, so no pointer outlives what it points at.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->GetHandle() : Handle{}) {}

    T* Get() const { return static_cast<T*>(HandleTable::Resolve(handle_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return handle_ == o.handle_; }
    void Reset() { handle_ = {}; }
    Handle GetHandle() const { return handle_; }

private:
    Handle handle_;
};

} // namespace bakery
