#pragma once
#include <string>
#include <vector>

#include "platform/data/Argument.h"
#include "platform/anim/AnimationTrack.h"

namespace bakery {

// A method called by name on the animated object's components when the clip's
// time passes `time`.
struct AnimationEvent {
    float time = 0;
    std::string method;
    Argument argument;
};

class AnimationClip {
public:
    std::string name;
    float length = 1; // seconds, > 0
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events; // sorted by time, stable for equal times

    // Indices of the events with lo < time <= hi (lo itself included when
    // `includeLo`), appended to `out` in time order.
    void EventsBetween(float lo, float hi, bool includeLo, std::vector<size_t>& out) const;
};

} // namespace bakery
