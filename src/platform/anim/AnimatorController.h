#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace bakery {

struct AnimatorParameter {
    enum class Type { Trigger, Bool };
    std::string name;
    Type type = Type::Trigger;
    bool defaultValue = false; // booleans only; a trigger starts unset
};

// Holds when a trigger is set, or when a boolean equals `value`.
struct AnimatorCondition {
    int parameter = 0;
    bool value = true;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1; // normalised time of the source state
    // From "Any" only: whether the transition may restart the state it leads to
    // while that state is playing.
    bool toSelf = false;
};

struct AnimatorState {
    std::string name;
    int clip = -1; // index into the controller's clips; -1: a state that shows nothing
    bool loop = false;
    float speed = 1;
    std::vector<int> transitions; // leaving this state, in data order
};

// A state machine read from data: parameters, states playing clips, and the
// transitions between them. Immutable once loaded; animators share it.
class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<int> anyStateTransitions; // checked before the current state's own
    std::vector<AnimationClip> clips;
    int defaultState = 0;

    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;
    int FindClip(std::string_view clipName) const;
    const AnimationClip* ClipOf(const AnimatorState& state) const {
        return state.clip >= 0 ? &clips[size_t(state.clip)] : nullptr;
    }
};

} // namespace bakery
