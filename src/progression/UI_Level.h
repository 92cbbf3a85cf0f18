#pragma once
#include <cstdint>
#include <string>

#include "catalog/BakedItem.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class GameObject;
class Image;
class Label;
class SnackItem;

// The level label and experience bar of the top bar, and the recipe step each level
// earns: the level-up popup at a level change, the catch-up button for steps still
// owed, steps bought at the top level, and the notices of what the new level opened.
//
// A free step is owed while the star levels unlocked are fewer than the player's
// level; at MAX_LEVEL further steps cost BEYOND_MAX_LEVEL_RECIPE_COST each. The
// payment is agreed before the category is chosen but only charged once a choice
// really raised a recipe, so closing the popup, leaving or quitting costs nothing.
class UI_Level : public Component {
public:
    Ref<Label> levelText;
    Ref<Label> xpText;
    Ref<Image> xpBar;
    Ref<GameObject> Popup_LevelUp;
    Ref<GameObject> Popup_NewRecipe;
    // Hash names of the upgrades that open the snack fridge and the snack basket.
    std::string upgradeSnackFridge;
    std::string upgradeSnackBasket;

    static constexpr float NOT_ENOUGH_MONEY_DELAY = 0.8f;
    static constexpr float NEW_RECIPE_DELAY = 1.0f;
    static constexpr float HIDE_NEW_RECIPE_DELAY = 1.5f;

    bool WantsUpdate() const override { return false; }
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void UpdateUI_XP(int32_t xp);
    void UpdateUI_LEVEL();
    void DisplayLevelUp();

    void PressedRecipeCatchUp();
    void PayForLevelUp();
    // True tells the level-up popup to close.
    bool SelectRecipeCategory(BakedItem::Categories category);
    void HideNewRecipe();
    bool CheckForAvailableUpgrades();
    void CheckForAvailableSnacks();

    // A bought step is waiting for its category.
    bool PaidStepPending() const { return paidStepPending_; }
    // A category chosen now would raise a recipe: a free step is owed (fewer star
    // levels than the player's level) or one was bought, and some recipe has a star to gain.
    bool StepOwed() const;
    // The level at which the next free step comes (one more than the star levels
    // unlocked); beyond the top level there is none.
    static int32_t NextStepLevel();

private:
    void ShowLevelUp();
    // The step itself: the star level, the cookbook and the new-recipe popup.
    void RaiseRecipe(const BakedItem& next);
    bool SnackPlaceOpen(const SnackItem& snack) const;

    ScopedConnection xpListener_;
    ScopedConnection levelListener_;
    ScopedConnection levelUpListener_;
    bool paidStepPending_ = false;
};

} // namespace bakery
