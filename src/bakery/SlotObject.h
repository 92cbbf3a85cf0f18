#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/DelayedAction.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace bakery {

class CanvasGroup;
class InventoryItem;
class Label;
class SlotManager;

// What a shelf slot shows of one stack: a number of pieces that thins out as the
// stack sells, a quantity label, and the arrow and request text of the customer
// being served. Tapping it goes to the sales counter.
class SlotObject : public Component {
public:
    static constexpr float VANISH_SECONDS = 0.8f;
    static constexpr float VANISH_SECONDS_SINGLE = 0.01f;
    static constexpr float ITEM_LABEL_SECONDS = 3.0f;
    // Draws before giving up on finding a visible piece to hide.
    static constexpr int FIND_VISIBLE_TRIES = 501;

    Ref<Label> quantityText;
    Ref<GameObject> objSelectArrow;
    std::vector<Ref<GameObject>> displayObjects;
    // Faded out while the object vanishes; optional.
    Ref<CanvasGroup> fadeGroup;

    std::shared_ptr<InventoryItem> inventoryItem;
    int32_t quantity = 0;
    bool showItemLabel = false;
    std::string customerInterest;
    float timer = 0;

    // The request text for a line of `quantity`, quotes included; "" for 0.
    static std::string RequestText(int32_t quantity);

    void Start() override;
    void OnEnable() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void Init(std::shared_ptr<InventoryItem> ii);
    const std::shared_ptr<InventoryItem>& GetInventoryItem() const { return inventoryItem; }
    void UpdateDisplay();
    // Null clears the request.
    void SubmitRequestNotification(const InventoryItem* ii);
    void SetQuantityText();
    int GetNumberOfShown() const;
    void ShowAll();
    void HideAll();
    GameObject* FindVisibleDisplayObject() const;
    void ButtonPress();

    // Its stack ran out and it is on its way off the shelf.
    bool isVanishing() const { return vanishing_; }
    // Told when this object has left its slot, so the freed place is used at once.
    void SetManager(SlotManager* manager);

private:
    void Vanish();

    Ref<SlotManager> manager_;
    DelayedAction vanish_;
    bool vanishing_ = false;
    float vanishSeconds_ = 0;
    float vanishElapsed_ = 0;
};

} // namespace bakery
