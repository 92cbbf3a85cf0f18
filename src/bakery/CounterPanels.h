#pragma once
#include "platform/scene/Ref.h"
#include "platform/ui/ShowHide.h"

namespace bakery {

class GameObject;

// The counter's queue panel (`customerOrders`): an animated element with the boolean
// "Show" and the trigger "Hide". The order screens hide it while they are up and
// bring it back when they close. Hidden, it stays active (its customers keep waiting)
// but is faded out and lets the pointer through.
namespace CounterPanels {

// On screen and not stepped aside.
bool QueueShown(const Ref<GameObject>& queue);
// "Show" false and "Hide" set, once per showing of the panel.
void HideQueueWhileShown(const Ref<GameObject>& queue, const GameObject& screen);
// Shows the panel object, lets taps in again and sets "Show".
void ShowQueue(const Ref<GameObject>& queue);

} // namespace CounterPanels
} // namespace bakery
