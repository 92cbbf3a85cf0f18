#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace bakery {

// One number for "something the drawer reads has changed". Every setter of a
// field the scene drawer reads (rectangles, image and label looks, canvas group
// alpha, scroll viewports) calls Touch() when, and only when, the stored bits
// change, so an idle frame can tell that nothing moved by comparing one number.
//
// It counts for every scene at once: a change in a scene that is not on screen
// moves it too, and costs the next check one full comparison. Scenes live on the
// main thread only, so a plain counter is enough.
class DrawnState {
public:
    static uint64_t Version() { return version_; }
    static void Touch() { ++version_; }

    // Stores `value` in `field` and moves the version when their bits differ:
    // writing back what is already there, as animations do every frame, moves
    // nothing, and 0 over -0 counts as a change, as it does for DrawInputs.
    // For plain values without padding (numbers, enums, Vec2, Color, borders).
    template <class T>
    static bool Change(T& field, const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        // The bits are what is compared, as said above.
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return false; // NOLINT(bugprone-suspicious-memory-comparison)
        field = value;
        Touch();
        return true;
    }

private:
    static inline uint64_t version_ = 1;
};

} // namespace bakery
