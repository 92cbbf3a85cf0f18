#include "bakery/SnackManager.h"

#include <algorithm>

#include "bakery/Slot.h"
#include "bakery/SnackBar.h"
#include "catalog/Catalog.h"
#include "catalog/SnackItem.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/system/ResettableStatics.h"
#include "ui/SoundManager.h"

namespace bakery {
namespace {

// The slot being restocked belongs to the run that chose it.
const ResetsWith kResetStatics([] { SnackManager::selectedSlot = {}; });

} // namespace

namespace {

// A card and the arrow on its side follow whether there is a snack for them.
void Place(const Ref<SnackBar>& card, const Ref<GameObject>& arrow, const SnackItem* snack) {
    if (GameObject* a = arrow.Get()) a->SetActive(snack != nullptr);
    SnackBar* bar = card.Get();
    if (!bar) return;
    bar->GetGameObject()->SetActive(snack != nullptr);
    if (snack) bar->Init(snack);
}

// An index off either end gives null, which hides the card on that side: at index 0 the left card
// asks for -1.
const SnackItem* At(const std::vector<const SnackItem*>& list, int32_t i) {
    return i >= 0 && i < int32_t(list.size()) ? list[size_t(i)] : nullptr;
}

} // namespace

// Lets a window that was closed before be closed again.
void SnackManager::OnEnable() { closing_ = false; }

void SnackManager::Init(Slot* slot) {
    selectedSlot = Ref<Slot>(slot);
    snackList.clear();
    listBuilt_ = false;
    // The new number makes offers from earlier openings stale, and only then may the bought flag
    // be cleared.
    ++showing_;
    bought_ = false;
    UpdateUI();
    GetGameObject()->SetActive(true);
}

void SnackManager::BuildList() {
    snackList.clear();
    // Set before the early return, so without a slot or catalog the list stays empty until the
    // next Init instead of being built again on each refresh.
    listBuilt_ = true;
    const Slot* slot = selectedSlot.Get();
    const Catalog* catalog = Catalog::SharedInstance();
    if (!slot || !catalog) return;
    // The authored list gives the order and the lookup by hash gives the entry to show; names
    // without an entry are skipped. The stable sort keeps that order within a level: levels 3, 1,
    // 3 become 1, then both 3s as authored.
    for (const auto& authored : catalog->_snackItems) {
        auto found = catalog->SnackItems.find(authored->hashName);
        if (found == catalog->SnackItems.end()) continue;
        if (found->second->slotType == slot->slotType) snackList.push_back(found->second);
    }
    std::stable_sort(snackList.begin(), snackList.end(),
                     [](const SnackItem* a, const SnackItem* b) { return a->minLevel < b->minLevel; });
}

void SnackManager::UpdateUI() {
    if (!listBuilt_) BuildList();
    // Kept from the last opening, so it may lie outside this slot's shorter list, and
    // an empty list must not leave it below zero for the next one.
    snackListIndex = std::clamp(snackListIndex, 0, std::max(int32_t(snackList.size()) - 1, 0));
    // With three snacks and a kept index of 6, the middle card lands on 2, the left shows 1 and
    // the right side is hidden.
    Place(snackBarLeft, objLeftArrow, At(snackList, snackListIndex - 1));
    if (SnackBar* middle = snackBarSelected.Get()) {
        const SnackItem* snack = At(snackList, snackListIndex);
        middle->GetGameObject()->SetActive(snack != nullptr);
        if (snack) middle->Init(snack);
    }
    Place(snackBarRight, objRightArrow, At(snackList, snackListIndex + 1));
}

void SnackManager::NextSnack() {
    if (SoundManager* sounds = SoundManager::SharedInstance()) sounds->PlaySound("button");
    // Stops at the last snack. On an empty list this yields -1, which UpdateUI brings back to 0.
    snackListIndex = std::min(snackListIndex + 1, int32_t(snackList.size()) - 1);
    UpdateUI();
}

void SnackManager::PrevSnack() {
    if (SoundManager* sounds = SoundManager::SharedInstance()) sounds->PlaySound("button");
    snackListIndex = std::max(snackListIndex - 1, 0);
    UpdateUI();
}

void SnackManager::CloseWindow() {
    // A repeated call would trigger the exit animation again, and a hidden window has nothing to
    // close.
    if (closing_ || !GetGameObject()->ActiveInHierarchy()) return;
    closing_ = true;
    for (const Ref<Animator>& ref : {animatorWindow, animatorFade})
        if (Animator* a = ref.Get()) a->SetTrigger("Exit");
    // Without a window animation nothing would ever end the closing.
    if (!animatorWindow) HideWindow();
}

void SnackManager::HideWindow() { GetGameObject()->SetActive(false); }

} // namespace bakery
