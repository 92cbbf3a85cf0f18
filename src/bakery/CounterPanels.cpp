/*
 * Steps the queue panel aside and back, with the CanvasGroup's blocksRaycasts flag as the shared
 * record of its state: HideQueueWhileShown clears it, QueueShown reads it and ShowQueue sets it
 * again.
 */
#include "bakery/CounterPanels.h"

#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace bakery::CounterPanels {
namespace {

CanvasGroup& GroupOf(GameObject& panel) {
    CanvasGroup* group = panel.GetComponent<CanvasGroup>();
    return group ? *group : *panel.AddComponent<CanvasGroup>();
}

} // namespace

bool QueueShown(const Ref<GameObject>& queue) {
    GameObject* panel = queue.Get();
    if (!panel || !panel->ActiveInHierarchy()) return false;
    const CanvasGroup* group = panel->GetComponent<CanvasGroup>();
    // A panel that has no group yet was not stepped aside, since hiding adds one.
    return !group || group->blocksRaycasts;
}

void HideQueueWhileShown(const Ref<GameObject>& queue, const GameObject& screen) {
    GameObject* panel = queue.Get();
    if (!panel || !screen.ActiveInHierarchy() || !QueueShown(queue)) return;
    // Stepping aside leaves the panel active: the customers in it are still in the
    // shop, waiting and losing patience. They only stop taking taps.
    CanvasGroup& group = GroupOf(*panel);
    // Makes QueueShown false from here on, so repeated calls while the screen is up set the Hide
    // trigger only once.
    group.blocksRaycasts = false;
    Animator* animator = panel->GetComponent<Animator>();
    if (!animator) {
        group.SetAlpha(0);
        return;
    }
    animator->SetBool("Show", false);
    animator->SetTrigger("Hide");
}

void ShowQueue(const Ref<GameObject>& queue) {
    GameObject* panel = queue.Get();
    if (!panel) return;
    panel->SetActive(true);
    CanvasGroup& group = GroupOf(*panel);
    group.blocksRaycasts = true;
    // Undoes the fade that hiding sets when the panel has no animator.
    group.SetAlpha(1);
    if (Animator* animator = panel->GetComponent<Animator>()) animator->SetBool("Show", true);
}

} // namespace bakery::CounterPanels
