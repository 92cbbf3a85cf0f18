#include "bakery/CounterPanels.h"

#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"

namespace bakery::CounterPanels {

void HideQueueWhileShown(const Ref<GameObject>& queue, const GameObject& screen) {
    GameObject* panel = queue.Get();
    if (!panel || !screen.ActiveInHierarchy() || !panel->ActiveInHierarchy()) return;
    Animator* animator = panel->GetComponent<Animator>();
    if (!animator) {
        panel->SetActive(false);
        return;
    }
    // Set once: the hide animation runs to its end instead of restarting each frame.
    if (!animator->GetBool("Show")) return;
    animator->SetBool("Show", false);
    animator->SetTrigger("Hide");
}

void ShowQueue(const Ref<GameObject>& queue) {
    GameObject* panel = queue.Get();
    if (!panel) return;
    panel->SetActive(true);
    if (Animator* animator = panel->GetComponent<Animator>()) animator->SetBool("Show", true);
}

} // namespace bakery::CounterPanels
