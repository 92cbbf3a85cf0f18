/*
 * Shows a restock button while its slot has no children, and hands that slot to the snack manager
 * on a press.
 */
#include "bakery/BUTTON_Restock.h"

#include "bakery/Slot.h"
#include "bakery/SnackManager.h"
#include "core/GameController.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"

namespace bakery {

void BUTTON_Restock::Awake() {
    child = GetGameObject()->Child(0);
    if (!child) Log::Error("Child is null?");
}

void BUTTON_Restock::Update(float dt) {
    // The timer starts at 0, so the first update already checks; later checks wait CHECK_EVERY.
    timer -= dt;
    if (timer > 0) return;
    timer = CHECK_EVERY;
    GameObject* button = child.Get();
    const Slot* s = slot.Get();
    // Without a slot the button stays hidden.
    if (button) button->SetActive(s && s->GetGameObject()->ChildCount() == 0);
}

void BUTTON_Restock::ButtonPress() {
    GameController* game = GameController::SharedInstance();
    SnackManager* manager = game ? game->snackManager.Get() : nullptr;
    if (!manager) {
        Log::Error("BUTTON_Restock: no snack chooser in the scene");
        return;
    }
    manager->Init(slot.Get());
}

} // namespace bakery
