#pragma once

#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class GameObject;
class Label;

// The badge on the upgrades button: how many upgrades can be bought right now,
// refreshed every few seconds and soon after each level change.
class NotifyAvailableUpgrades : public Component {
public:
    static constexpr float REFRESH_EVERY = 5.0f;
    // Leaves 0.05 s to the next refresh.
    static constexpr float SOON = 4.95f;

    Ref<GameObject> objNotify;
    Ref<Label> notifyText;
    float timer = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;
    void SpeedUpTimer() { timer = SOON; }

private:
    ScopedConnection levelChanged_;
};

} // namespace bakery
