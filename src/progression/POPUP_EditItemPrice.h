#pragma once
#include <cstdint>
#include <string>

#include "kitchen/OvenPopupParts.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class BakedItem;
class InventoryItem;
class Label;

// The price editor of a shelf product: batch price, price each, ingredient cost and
// profit, with two press-and-hold controls that move the product's price offset one
// cent at a time. The band and the stored offset belong to the product; the editor
// only steps it and shows the result.
class POPUP_EditItemPrice : public Component, public OvenPopupParts {
public:
    // One cent per this many seconds while a control is held.
    static constexpr float STEP_SECONDS = 0.1f;

    Ref<Label> batchPriceText;
    Ref<Label> eachPriceText;
    Ref<Label> ingredientCostText;
    Ref<Label> profitText;

    bool isIncreaseOffset = false;
    bool isDecreaseOffset = false;
    float timer = 0;
    int32_t stars = 1;
    const BakedItem* bakedItem = nullptr;
    float startingCost = 0;

    // Tells the sales counter how to fill the editor in once it has shown it.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

    void Init(const InventoryItem* ii);
    void UpdateUI();
    void StartIncreaseOffset();
    void StartDecreaseOffset();
    void StopAdjustingOffset();
    void ButtonClosePopup();
    // The end of the exit animation.
    void HidePopup();

    // The batch price differs from the one the popup was opened with.
    bool PriceChanged() const;

    // "+12.3%", "-4.0%", "0%": the profit as the editor writes it.
    static std::string ProfitText(float percent);

private:
    bool closing_ = false;
};

} // namespace bakery
