#include "platform/system/ResettableStatics.h"

#include <utility>
#include <vector>

namespace bakery {
namespace {

// Reached through a function so a static of any file can register during start-up,
// whatever order the files' statics are made in.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

} // namespace

ResetsWith::ResetsWith(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetStatics() {
    for (const auto& reset : Resets()) reset();
}

} // namespace bakery
