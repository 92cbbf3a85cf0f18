/*
 * Switches the screen between named states, each a list of objects shown together. A change hides
 * the objects of all states, shows those of the new one and then tells the listeners.
 * MainStateTransition asks the shared controller for the next state, after a delay if it has one.
 */
#include "core/MainStateController.h"

#include "platform/system/Log.h"
#include "platform/scene/SharedInstance.h"

namespace bakery {

MainStateController* MainStateController::SharedInstance() {
    static bakery::SharedInstance<MainStateController> shared;
    return shared.Get();
}

void MainStateController::Start() {
    if (!startingStateName.empty()) SetState(startingStateName);
}

void MainStateController::clearUI() {
    for (auto& state : stateObjects)
        for (auto& obj : state.objects)
            if (GameObject* o = obj.Get()) o->SetActive(false);
    currentState = -1;
}

void MainStateController::SetState(const std::string& stateName) {
    // Read before clearUI, which resets currentState and would leave an empty name to remember.
    const std::string remembered = GetStateName();
    clearUI();
    for (size_t i = 0; i < stateObjects.size(); ++i) {
        if (stateObjects[i].stateName != stateName) continue;
        // Set before the objects are shown, so a handler run by their activation already reads the
        // new state.
        currentState = int(i);
        previousStateName = remembered;
        // Copy: a shown object's handler may edit the state list.
        const auto objects = stateObjects[i].objects;
        for (const auto& obj : objects)
            if (GameObject* o = obj.Get()) o->SetActive(true);
        OnStateChange.Raise();
        return;
    }
    // Reached with everything hidden and no current state; previousStateName is unchanged.
    Log::Error("Unable to load state: '" + stateName + "'");
}

std::string MainStateController::GetStateName() const {
    if (currentState < 0 || currentState >= int(stateObjects.size())) return "";
    return stateObjects[size_t(currentState)].stateName;
}

// Remembers one step, not a history: after A then B it returns to A, and a second call goes to B
// again.
bool MainStateController::GotoPreviousState() {
    if (previousStateName.empty()) return false;
    SetState(previousStateName);
    return true;
}

void MainStateTransition::OnEnable() {
    if (transitionToState.empty()) {
        Log::Warning("Transition to State name is empty!");
        return;
    }
    if (transitionDelay <= 0) {
        Log::Warning("Transition Delay is zero. Do you really need a transition state?");
        if (auto* c = MainStateController::SharedInstance()) c->SetState(transitionToState);
        return;
    }
    // The controller is looked up when the delay ends, since it may be gone by then.
    Invoke(transitionDelay, [this] {
        if (auto* c = MainStateController::SharedInstance()) c->SetState(transitionToState);
    });
}

} // namespace bakery
