/*
 * Finds the events that a stretch of playback passed, giving their indices rather than copies.
 */
#include "platform/anim/AnimationClip.h"

namespace bakery {

void AnimationClip::EventsBetween(float lo, float hi, bool includeLo, std::vector<size_t>& out) const {
    for (size_t i = 0; i < events.size(); ++i) {
        const float t = events[i].time;
        // The events are sorted by time, so none after this one can fall inside the range.
        if (t > hi) break;
        if (t > lo || (includeLo && t == lo)) out.push_back(i);
    }
}

} // namespace bakery
