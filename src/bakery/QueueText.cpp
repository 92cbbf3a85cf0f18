/*
 * Polls the queue length each frame, shows it on a label and raises one of two events, on every
 * frame with minusOne but otherwise only when the shown number changes.
 */
#include "bakery/QueueText.h"

#include <algorithm>
#include <string>

#include "core/GameController.h"
#include "platform/ui/Label.h"

namespace bakery {

void QueueText::Start() {
    if (lastVal > 0) return;
    if (Label* label = customersInQueue.Get()) label->SetText("");
    eventZero.Raise();
}

void QueueText::Update(float) {
    const GameController* game = GameController::SharedInstance();
    if (!game) return;
    const int32_t q = game->customersInQueue;
    Label* label = customersInQueue.Get();
    if (minusOne) {
        if (label) label->SetText(std::to_string(std::max(q - 1, 0)));
        (q - 1 > 0 ? eventOnePlus : eventZero).Raise();
        return;
    }
    const int32_t shown = std::max(q, 0);
    // The initial -1 never equals a clamped count, so even an empty queue is written and announced
    // once.
    if (shown == lastVal) return;
    lastVal = shown;
    if (label) label->SetText(std::to_string(shown));
    (q > 0 ? eventOnePlus : eventZero).Raise();
}

} // namespace bakery
