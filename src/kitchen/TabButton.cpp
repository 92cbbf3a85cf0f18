/*
 * Keeps a tab's selected flag and its animator's boolean in step, and passes changes on to the tab
 * controller. Lighting up reaches ButtonSound through the animation, while switching off calls it
 * directly.
 */
#include "kitchen/TabButton.h"

#include "kitchen/POPUP_CookBook.h"
#include "kitchen/TabController.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "ui/SoundManager.h"

namespace bakery {

// The animator's initial boolean decides the starting state, so a tab can be authored as selected.
void TabButton::Awake() {
    if (!animator) animator = Ref<Animator>(GetGameObject()->GetComponent<Animator>());
    if (Animator* a = animator.Get()) selected = a->GetBool(SELECTED);
}

void TabButton::OnEnable() {
    if (Animator* a = animator.Get()) a->SetBool(SELECTED, selected);
    // The lit tab lights up again as it shows; that is no new choice to click for.
    if (selected) muteSound = true;
}

void TabButton::SetSelected(bool on) {
    selected = on;
    if (Animator* a = animator.Get()) a->SetBool(SELECTED, on);
}

void TabButton::Deselect() { SetSelected(false); }

void TabButton::ButtonPress(bool suppressAudio) {
    if (selected) {
        SetSelected(false);
        // Must come before ButtonSound, which uses up the mute flag.
        if (suppressAudio) muteSound = true;
        ButtonSound();
        return;
    }
    SetSelected(true);
    // The others go dark without ButtonSound, so one press causes one filter update.
    for (const Ref<TabButton>& ref : POPUP_CookBook::tabs)
        if (TabButton* other = ref.Get(); other && other != this && other->selected) other->SetSelected(false);
    if (suppressAudio) muteSound = true;
}

void TabButton::ButtonSound() {
    if (muteSound) {
        muteSound = false;
    } else if (SoundManager* sounds = SoundManager::SharedInstance()) {
        sounds->PlaySound("click");
    }
    if (TabController* controller = POPUP_CookBook::tabController.Get()) controller->TriggerUpdate();
}

} // namespace bakery
