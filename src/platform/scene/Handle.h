#pragma once
#include <cstdint>

namespace bakery {

// Index and generation of a live engine object. Index 0 never names an object.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class Object;

// The table behind every weak reference: a slot per live object, whose generation
// moves on when the object dies, so stale handles resolve to null.
class HandleTable {
public:
    static Handle Register(Object* object);
    static void Release(Handle handle);
    static Object* Resolve(Handle handle);
};

// Base of everything a Ref can point at.
class Object {
public:
    Object() : handle_(HandleTable::Register(this)) {}
    virtual ~Object() { HandleTable::Release(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    Handle GetHandle() const { return handle_; }

private:
    Handle handle_;
};

} // namespace bakery
