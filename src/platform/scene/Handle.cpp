/*
 * Maps handles to live objects through one process-wide table of reusable slots. Register takes a
 * freed slot or appends one, and Release empties it and raises its generation, so Resolve gives
 * null for handles to the former object.
 */
#include "platform/scene/Handle.h"

#include <vector>

namespace bakery {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty
    std::vector<uint32_t> free;
};

// Built on first use, so objects constructed during static initialization can register too.
Table& T() {
    static Table table;
    return table;
}

} // namespace

Handle HandleTable::Register(Object* object) {
    auto& t = T();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = uint32_t(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = object;
    return {index, t.slots[index].generation};
}

void HandleTable::Release(Handle handle) {
    auto& t = T();
    if (handle.index == 0 || handle.index >= t.slots.size()) return;
    Slot& s = t.slots[handle.index];
    if (s.generation != handle.generation) return;
    s.object = nullptr;
    // After {5, 1} is released, the next object in slot 5 gets {5, 2}, and the old handle no
    // longer matches.
    ++s.generation;
    t.free.push_back(handle.index);
}

Object* HandleTable::Resolve(Handle handle) {
    auto& t = T();
    if (handle.index == 0 || handle.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[handle.index];
    return s.generation == handle.generation ? s.object : nullptr;
}

} // namespace bakery
