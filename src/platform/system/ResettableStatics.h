#pragma once
#include <functional>

namespace bakery {

// Process-wide values that a fresh run starts with (a static flag, a shared list, a
// once-a-run notice). Each is registered where it is defined, by a ResetsWith beside
// it, so ResetStatics puts every one back, as a test harness does between tests,
// without a list kept by hand that a new static could be missing from.
//
//     static inline bool reSortSlots = false;                     // the header
//     const ResetsWith kReSort([] { SlotManager::reSortSlots = false; }); // its .cpp
class ResetsWith {
public:
    explicit ResetsWith(std::function<void()> reset);
    ResetsWith(const ResetsWith&) = delete;
    ResetsWith& operator=(const ResetsWith&) = delete;
};

// Runs every registered reset, in the order they were registered.
void ResetStatics();

} // namespace bakery
