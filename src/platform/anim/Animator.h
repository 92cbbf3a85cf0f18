#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace bakery {

class AnimatorController;
class AnimationClip;

// Plays a controller from the AnimationLibrary on its object. Each frame: one
// transition at most (from "Any" first, then from the current state), then the
// state's time advances, its tracks are applied and the events it passed fire,
// in time order, by calling the named method on every registered component of
// this object.
//
// Hiding the object keeps the booleans but drops triggers that were not
// consumed, and showing it again starts the default state from its beginning:
// a panel shown again plays its entry again, and a second "Exit" set while the
// exit was already playing cannot close the next showing at once. A trigger
// set while hidden waits for the next showing.
class Animator : public Component {
public:
    std::string controller; // a name in AnimationLibrary::Global()

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name);
    // For data, whose method calls carry at most one constant.
    void SetBoolTrue(const std::string& name) { SetBool(name, true); }
    void SetBoolFalse(const std::string& name) { SetBool(name, false); }

    // Starts a state from its beginning at once. Only while shown: showing
    // starts the default state anyway.
    void Play(const std::string& stateName);

    // Empty until a controller is bound and shown.
    const std::string& CurrentStateName() const;
    // Time in the current state over its clip's length: 1 at the end of a clip
    // that does not loop; counts on past 1 through the loops of one that does.
    // A state without a clip is at 1.
    float NormalizedTime() const;
    bool HasController();

    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

private:
    bool Bind();
    int Parameter(std::string_view name, bool wantTrigger);
    void Assign(size_t parameter, bool value);
    void Enter(int state);
    bool TakeTransition();
    void Advance(double step);
    void ApplyPose();
    void FireEvents(const std::shared_ptr<const AnimatorController>& keep, const AnimationClip& clip);
    void WarnOnce(const std::string& key, const std::string& text);

    std::shared_ptr<const AnimatorController> ctrl_;
    std::string boundName_;
    std::vector<bool> params_;
    int state_ = -1;
    double time_ = 0;      // seconds into the current loop
    int loops_ = 0;        // loops completed in this state
    bool fresh_ = true;    // nothing played yet: events at time 0 are still due
    bool settled_ = false; // nothing left to play or apply until the state changes
    // Settled and no transition held at the last look: with the time frozen,
    // only a parameter, Play, a new controller or a showing can change that.
    bool resting_ = false;
    // Changes whenever the state restarts or the object hides, so work of a
    // frame that an event or track interrupted can tell and stop.
    uint32_t generation_ = 0;
    std::vector<Ref<GameObject>> targets_;
    std::vector<size_t> due_;
    std::vector<std::string> warned_;
};

} // namespace bakery
