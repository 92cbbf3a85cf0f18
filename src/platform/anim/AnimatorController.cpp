/*
 * Resolves state, parameter and clip names to their index in the controller's lists by a linear,
 * case-sensitive scan.
 */
#include "platform/anim/AnimatorController.h"

namespace bakery {

namespace {
template <typename List>
int IndexByName(const List& list, std::string_view name) {
    // The first match wins, so an entry that repeats an earlier name can't be found.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return int(i);
    return -1;
}
} // namespace

int AnimatorController::FindState(std::string_view stateName) const { return IndexByName(states, stateName); }
int AnimatorController::FindParameter(std::string_view parameterName) const {
    return IndexByName(parameters, parameterName);
}
int AnimatorController::FindClip(std::string_view clipName) const { return IndexByName(clips, clipName); }

} // namespace bakery
