#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class BakedItem;
class GameObject;
class Image;
class Label;

// One row of the cookbook's recipe list: picture, name, stars, unit price, batch
// size and what the bakery has in stock. Pressing it selects its recipe.
class RecipeBar : public Component {
public:
    std::string enabledStarSprite;
    std::string disabledStarSprite;
    Ref<GameObject> BG_Unselected;
    Ref<GameObject> BG_Selected;
    Ref<Image> icon;
    Ref<Label> titleText;
    Ref<Image> star1;
    Ref<Image> star2;
    Ref<Image> star3;
    Ref<Label> priceText;
    Ref<Label> eachText;
    Ref<Label> quantityStockedText;

    const BakedItem* assignedBakedItem = nullptr;

    bool WantsUpdate() const override { return false; }

    void Init(const BakedItem* bakedItem, bool selected);
    void ButtonPress();
};

} // namespace bakery
