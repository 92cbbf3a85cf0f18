/*
 * Steps an animator's state machine by frame time and writes the sampled tracks to the scene.
 * Update binds the named controller, tries a transition, then lets Advance collect the due events,
 * pose the targets and fire those events. Posing and firing can run foreign code that hides,
 * restarts or rebinds this same component, so both compare generation_ with a copy taken
 * beforehand and stop when it moved. Parameter writes only store a value and wake a resting
 * animator; the next Update acts on them.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/system/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/anim/AnimatedAlpha.h"
#include "platform/anim/AnimationLibrary.h"

namespace bakery {

namespace {
// Frames of 1/60 s never add up exactly to a clip's length in floating point.
constexpr double kEndTolerance = 1e-5;
// A looping clip far shorter than a frame would otherwise fire thousands of rounds.
constexpr int kMaxLoopsPerFrame = 1000;
// CurrentStateName returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;
} // namespace

// Binding is lazy: callers run this first, and it costs one comparison while the name is
// unchanged. boundName_ also remembers a name that was not found, so a missing controller is
// looked up and logged once, not every frame, until OnEnable clears it or the name changes.
bool Animator::Bind() {
    if (ctrl_ && boundName_ == controller) return true;
    if (controller.empty()) {
        ctrl_.reset();
        boundName_.clear();
        state_ = -1;
        return false;
    }
    if (boundName_ == controller) return false; // already reported missing
    boundName_ = controller;
    ctrl_ = AnimationLibrary::Global().FindController(controller);
    state_ = -1;
    ++generation_;
    targets_.clear();
    if (!ctrl_) {
        params_.clear();
        Log::Warning("Animator on " + GetGameObject()->Path() + ": unknown controller \"" + controller + "\"");
        return false;
    }
    // Indices in params_ match those in ctrl_->parameters. Binding another controller therefore
    // starts from its defaults and drops the values set before.
    params_.assign(ctrl_->parameters.size(), false);
    for (size_t i = 0; i < params_.size(); ++i) params_[i] = ctrl_->parameters[i].defaultValue;
    return true;
}

bool Animator::HasController() { return Bind(); }

void Animator::WarnOnce(const std::string& key, const std::string& text) {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::Warning("Animator on " + GetGameObject()->Path() + ": " + text);
}

// Gives the parameter's index, or -1 when nothing is bound, the name is unknown or the kind is
// wrong; callers then do nothing or answer false.
int Animator::Parameter(std::string_view name, bool wantTrigger) {
    if (!Bind()) return -1;
    const int p = ctrl_->FindParameter(name);
    const std::string n(name);
    if (p < 0) {
        WarnOnce("param:" + n, "controller \"" + ctrl_->name + "\" has no parameter \"" + n + "\"");
        return -1;
    }
    const bool isTrigger = ctrl_->parameters[size_t(p)].type == AnimatorParameter::Type::Trigger;
    if (isTrigger != wantTrigger) {
        WarnOnce("type:" + n, "parameter \"" + n + "\" is a " + (isTrigger ? "trigger" : "bool"));
        return -1;
    }
    return p;
}

void Animator::SetTrigger(const std::string& name) {
    if (int p = Parameter(name, true); p >= 0) Assign(size_t(p), true);
}
void Animator::ResetTrigger(const std::string& name) {
    if (int p = Parameter(name, true); p >= 0) Assign(size_t(p), false);
}
bool Animator::IsTriggerSet(const std::string& name) {
    const int p = Parameter(name, true);
    return p >= 0 && params_[size_t(p)];
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int p = Parameter(name, false); p >= 0) Assign(size_t(p), value);
}

void Animator::Assign(size_t parameter, bool value) {
    // Writing the value already held must not wake a resting animator, so setting the same boolean
    // each frame stays cheap.
    if (params_[parameter] == value) return;
    params_[parameter] = value;
    resting_ = false;
}
bool Animator::GetBool(const std::string& name) {
    const int p = Parameter(name, false);
    return p >= 0 && params_[size_t(p)];
}

void Animator::Play(const std::string& stateName) {
    if (!Bind() || !IsActiveInHierarchy()) return;
    const int s = ctrl_->FindState(stateName);
    if (s < 0) {
        WarnOnce("state:" + stateName, "controller \"" + ctrl_->name + "\" has no state \"" + stateName + "\"");
        return;
    }
    Enter(s);
    // The first pose shows at once, while events at time 0 wait for the next Advance, which sees
    // fresh_ still set.
    ApplyPose();
}

const std::string& Animator::CurrentStateName() const {
    return ctrl_ && state_ >= 0 ? ctrl_->states[size_t(state_)].name : kNoState;
}

float Animator::NormalizedTime() const {
    if (!ctrl_ || state_ < 0) return 0;
    const AnimationClip* clip = ctrl_->ClipOf(ctrl_->states[size_t(state_)]);
    if (!clip) return 1;
    // With a 2 s clip, two loops done and 0.5 s into the third, this gives 2.25.
    return float(loops_ + time_ / clip->length);
}

void Animator::OnEnable() {
    // A controller missing at the last showing may have been loaded since.
    if (!ctrl_) boundName_.clear();
    if (!Bind()) return;
    Enter(ctrl_->defaultState);
    ApplyPose();
}

void Animator::OnDisable() {
    // Clearing happens on hiding, not on showing, so a trigger set while hidden survives until
    // OnEnable enters the default state.
    if (ctrl_)
        for (size_t i = 0; i < params_.size(); ++i)
            if (ctrl_->parameters[i].type == AnimatorParameter::Type::Trigger) params_[i] = false;
    state_ = -1;
    resting_ = false;
    ++generation_;
}

// Restarts the clock and resolves the new clip's targets, but applies no pose; callers do that
// themselves or leave it to Advance. Entering the current state again is a full restart.
void Animator::Enter(int state) {
    state_ = state;
    time_ = 0;
    loops_ = 0;
    fresh_ = true;
    settled_ = false;
    resting_ = false;
    ++generation_;
    targets_.clear();
    const AnimationClip* clip = ctrl_->ClipOf(ctrl_->states[size_t(state)]);
    if (!clip) return;
    GameObject* self = GetGameObject();
    for (const AnimationTrack& track : clip->tracks) {
        GameObject* target = self->Find(track.target);
        if (!target)
            WarnOnce("path:" + track.target,
                     "clip \"" + clip->name + "\" animates \"" + track.target + "\", which is not below this object");
        // A missing target is stored as null so that targets_[i] keeps belonging to tracks[i].
        targets_.emplace_back(target);
    }
}

bool Animator::TakeTransition() {
    const AnimatorTransition* chosen = nullptr;
    auto holds = [&](const AnimatorTransition& t) {
        // The tolerance lets an exit time of 1 hold at 0.999995. A transition without exit time or
        // conditions holds at once.
        if (t.hasExitTime && NormalizedTime() + kEndTolerance < t.exitTime) return false;
        for (const AnimatorCondition& c : t.conditions)
            if (params_[size_t(c.parameter)] != c.value) return false;
        return true;
    };
    for (int i : ctrl_->anyStateTransitions) {
        const AnimatorTransition& t = ctrl_->transitions[size_t(i)];
        if (t.to == state_ && !t.toSelf) continue;
        if (holds(t)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen)
        for (int i : ctrl_->states[size_t(state_)].transitions)
            if (holds(ctrl_->transitions[size_t(i)])) {
                chosen = &ctrl_->transitions[size_t(i)];
                break;
            }
    if (!chosen) return false;
    // Only the triggers that made this transition are used up; others stay set.
    for (const AnimatorCondition& c : chosen->conditions)
        if (ctrl_->parameters[size_t(c.parameter)].type == AnimatorParameter::Type::Trigger)
            params_[size_t(c.parameter)] = false;
    Enter(chosen->to);
    return true;
}

void Animator::Update(float dt) {
    if (resting_ && boundName_ == controller) return;
    if (!Bind()) return;
    if (state_ < 0) {
        // The controller was named after the object was shown.
        Enter(ctrl_->defaultState);
        ApplyPose();
        if (state_ < 0) return; // its first pose hid the object
    }
    TakeTransition();
    if (settled_) {
        // A transition taken would have entered a state that is not settled.
        resting_ = true;
        return;
    }
    // A state entered by the transition above already receives this frame's time, scaled by its
    // own speed.
    Advance(double(dt) * ctrl_->states[size_t(state_)].speed);
}

void Animator::Advance(double step) {
    // Posing or an event may bind another controller; this copy keeps `state` and `clip` alive
    // until the end of the step.
    std::shared_ptr<const AnimatorController> keep = ctrl_;
    const AnimatorState& state = keep->states[size_t(state_)];
    const AnimationClip* clip = keep->ClipOf(state);
    if (!clip) {
        settled_ = true;
        return;
    }
    const double length = clip->length;
    due_.clear();
    double lo = time_;
    // The lower bound is normally excluded, since the previous step already fired events at
    // exactly that time. A fresh state or a new loop includes it, or events at time 0 would be
    // lost.
    bool includeLo = fresh_;
    double t = time_ + step;
    fresh_ = false;
    if (!state.loop) {
        if (t >= length - kEndTolerance) {
            // Clamping makes the last pose the clip's exact end and still collects events placed
            // there.
            t = length;
            settled_ = true;
        }
        clip->EventsBetween(float(lo), float(t), includeLo, due_);
    } else {
        // With a 1 s loop at 0.9 and a step of 0.3, the first round collects events after 0.9 up
        // to 1, t becomes 0.2 and loops_ rises by one; the call after the loop collects 0 to 0.2.
        for (int rounds = 0; t >= length - kEndTolerance; ++rounds) {
            if (rounds == kMaxLoopsPerFrame) {
                // Skip the rest of a huge step; their events would only repeat.
                const double skipped = std::floor(t / length);
                // Skipped loops still count, so NormalizedTime stays right: a step of 1500.5 s
                // from 0 on a 1 s clip leaves 500.5 after 1000 rounds, then adds 500 loops and
                // ends at 0.5.
                loops_ += int(skipped);
                t = std::max(0.0, t - skipped * length);
                lo = 0;
                includeLo = true;
                break;
            }
            clip->EventsBetween(float(lo), clip->length, includeLo, due_);
            // The tolerance can end a loop slightly early, and max keeps the remainder from going
            // negative.
            t = std::max(0.0, t - length);
            ++loops_;
            lo = 0;
            includeLo = true;
        }
        clip->EventsBetween(float(lo), float(t), includeLo, due_);
    }
    time_ = t;
    const uint32_t generation = generation_;
    ApplyPose();
    // If a track hid or restarted the object, the collected events belong to a finished playing
    // and are dropped; the next step that plays a clip clears due_.
    if (generation != generation_) return;
    FireEvents(keep, *clip);
}

void Animator::FireEvents(const std::shared_ptr<const AnimatorController>& keep, const AnimationClip& clip) {
    if (due_.empty()) return;
    // A called method may restart this animator and play into due_ again.
    std::vector<size_t> due;
    // Moving the indices to a local vector lets a nested step refill due_ without disturbing this
    // loop.
    due.swap(due_);
    const uint32_t generation = generation_;
    for (size_t i : due) {
        const AnimationEvent& ev = clip.events[i];
        if (!TypeRegistry::Global().InvokeOn(*GetGameObject(), ev.method, ev.argument))
            WarnOnce("method:" + ev.method, "the method \"" + ev.method + "\" called by clip \"" + clip.name +
                                                "\" of \"" + keep->name + "\" reached no component here");
        // Hidden, restarted or switched by the call: the rest belongs to a playing that ended.
        if (generation != generation_) return;
    }
    due.clear();
    due_.swap(due); // keep the capacity for the next frame with events
}

void Animator::ApplyPose() {
    if (state_ < 0) return;
    const AnimationClip* clip = ctrl_->ClipOf(ctrl_->states[size_t(state_)]);
    if (!clip) return;
    const float time = float(time_);
    const uint32_t generation = generation_;
    for (size_t i = 0; i < clip->tracks.size() && i < targets_.size(); ++i) {
        GameObject* target = targets_[i].Get();
        // Null when the path matched nothing on entry; the remaining tracks still apply.
        if (!target) continue;
        const AnimationTrack& track = clip->tracks[i];
        const Vec2 v = track.Sample(time);
        switch (track.property) {
        case AnimatedProperty::AnchoredPosition: target->rect.SetAnchoredPosition(v); break;
        case AnimatedProperty::Scale: target->rect.SetLocalScale(v); break;
        case AnimatedProperty::Alpha: SetAnimatedAlpha(*target, v.x); break;
        case AnimatedProperty::Active:
            // Active is a number here: a sample of 0.5 or more shows the target, less hides it.
            target->SetActive(v.x >= 0.5f);
            // Hiding this object (or a shown child's code) may have restarted us.
            if (generation != generation_) return;
            break;
        }
    }
}

} // namespace bakery
