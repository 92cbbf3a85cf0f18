/*
 * Polls the session's ovens on a timer and gives each lamp the sprite for its oven's state,
 * pairing the two lists by index.
 */
#include "kitchen/UI_OvenStatusIndicator.h"

#include "core/GameController.h"
#include "kitchen/Oven.h"
#include "platform/ui/Image.h"

namespace bakery {

void UI_OvenStatusIndicator::Awake() {
    for (const Ref<Image>& indicator : indicators)
        if (Image* image = indicator.Get()) image->sprite = OvenLocked;
}

// OnEnable starts the timer at 1.95, so the first refresh comes after about 0.05 seconds and later
// ones after more than 2.
void UI_OvenStatusIndicator::Update(float dt) {
    timer += dt;
    if (timer <= REFRESH_EVERY) return;
    timer = 0;
    Refresh();
}

void UI_OvenStatusIndicator::Refresh() {
    const GameController* game = GameController::SharedInstance();
    if (!game) return;
    // Stops at the shorter list; surplus lamps keep the locked sprite from Awake.
    for (size_t i = 0; i < game->ovens.size() && i < indicators.size(); ++i) {
        Image* image = indicators[i].Get();
        const Oven* oven = game->ovens[i].Get();
        if (!image || !oven) continue;
        if (oven->isOvenLocked()) image->sprite = OvenLocked;
        else if (oven->isDoneBaking()) image->sprite = OvenReady;
        else if (oven->isAvailable()) image->sprite = OvenAvailable;
        else image->sprite = OvenBaking;
    }
}

} // namespace bakery
