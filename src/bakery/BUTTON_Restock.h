#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class GameObject;
class Slot;

// The restock button of a snack slot. It stands beside the slot, not in it (anything
// inside a slot counts as stock on display), and shows its button, its first child,
// while the slot is empty, looking once a second.
class BUTTON_Restock : public Component {
public:
    static constexpr float CHECK_EVERY = 1;

    Ref<Slot> slot;
    Ref<GameObject> child;
    float timer = 0;

    void Awake() override;
    void Update(float dt) override;

    void ButtonPress();
};

} // namespace bakery
