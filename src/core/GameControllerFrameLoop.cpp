#include "core/GameController.h"

// The frame step of the session: what the game controller does every frame.
namespace bakery {

void GameController::Update(float dt) {
    saveTimer -= dt;
    if (saveTimer <= 0) {
        saveTimer = AUTO_SAVE_EVERY;
        SaveData();
    }
}

} // namespace bakery
