#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class GameObject;
class Image;
class IngredientItem;
class Label;

// One ingredient row of the cookbook: how much a recipe needs against what the
// pantry holds, as two fill bars and a check or a cross. Pressing it opens the
// ingredient shop for that ingredient.
class IngredientBar : public Component {
public:
    std::string spriteProgressNotEnough;
    std::string spriteProgressNormal;
    Ref<Label> ingredientNameText;
    Ref<Image> icon;
    Ref<GameObject> objCross;
    Ref<GameObject> objCheck;
    Ref<Image> progressBarTotalQuantity;
    Ref<Image> progressBarQuantityNeeded;
    Ref<Label> quantityText;

    const IngredientItem* currentIngredientItem = nullptr;

    // The needed bar never shrinks below this, so a plentiful pantry still shows a sliver.
    static constexpr float MIN_NEEDED_FILL = 0.02f;

    // `quantity` pantry units written as whole measures and fractions ("1 + 1/4 CUPS").
    static std::string CreateQuantityString(int32_t quantity, const IngredientItem& ingredientItem);

    bool WantsUpdate() const override { return false; }

    void Init(const IngredientItem* ingredientItem, int32_t quantityNeeded);
    void ButtonPress();
};

} // namespace bakery
