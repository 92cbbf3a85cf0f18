#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/runtime/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace bakery {

// One named screen: the objects visible together. Entries may be empty.
struct StateObject {
    std::string stateName;
    std::vector<Ref<GameObject>> objects;
};

// Shows exactly one named state at a time ("bakery", "kitchen", ...).
class MainStateController : public Component {
public:
    using OnStateChangeEvent = Event<>;

    std::string startingStateName;
    std::vector<StateObject> stateObjects;
    OnStateChangeEvent OnStateChange;

    static MainStateController* SharedInstance();

    void Start() override;

    void SetState(const std::string& stateName);
    std::string GetStateName() const;
    std::string GetPreviousStateName() const { return previousStateName; }
    bool GotoPreviousState();
    // For buttons, which have nothing to do with the answer.
    void GotoPreviousStateButton() { GotoPreviousState(); }
    void clearUI();

    // Index into stateObjects of the current state, -1 for none.
    int currentState = -1;
    std::string previousStateName;
};

// Moves to another state by itself a while after being shown.
class MainStateTransition : public Component {
public:
    std::string transitionToState;
    float transitionDelay = 1.0f;

    void OnEnable() override;
};

} // namespace bakery
