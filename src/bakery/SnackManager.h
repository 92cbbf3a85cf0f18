#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Animator;
class GameObject;
class Slot;
class SnackBar;
class SnackItem;

// The snack chooser: a carousel of the snacks that fit the slot being restocked,
// ordered by the level that unlocks them, the middle card with its neighbours either
// side. The middle position is kept from one opening to the next, brought back into
// the new list.
class SnackManager : public Component {
public:
    Ref<Animator> animatorWindow;
    Ref<Animator> animatorFade;
    Ref<SnackBar> snackBarSelected;
    Ref<SnackBar> snackBarLeft;
    Ref<SnackBar> snackBarRight;
    Ref<GameObject> objLeftArrow;
    Ref<GameObject> objRightArrow;

    std::vector<const SnackItem*> snackList;
    int32_t snackListIndex = 0;
    // The slot being restocked; it may be gone by the time a pack is bought.
    static inline Ref<Slot> selectedSlot;

    bool WantsUpdate() const override { return false; }
    void OnEnable() override;

    void Init(Slot* slot);
    void UpdateUI();
    void NextSnack();
    void PrevSnack();
    void CloseWindow();
    // The end of the window's closing animation.
    void HideWindow();

    // Each opening of the window sells at most one pack, however many offers were
    // queued: open while nothing was bought in the showing `showing` and it is current.
    bool PurchaseOpen(uint32_t showing) const { return showing == showing_ && !bought_; }
    void PurchaseDone() { bought_ = true; }
    uint32_t Showing() const { return showing_; }

private:
    void BuildList();
    bool listBuilt_ = false;
    bool bought_ = false;
    bool closing_ = false;
    uint32_t showing_ = 0;
};

} // namespace bakery
