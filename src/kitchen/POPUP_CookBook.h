#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kitchen/OvenPopupParts.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class BakedItem;
class GameObject;
class GuideIndicator;
class Label;
class Oven;
class ScrollRect;
class TabButton;
class TabController;

// The cookbook: the popup in which an empty oven is given its recipe. It shows the
// selected recipe (picture, stars, batch, bake time, experience) with one row per
// ingredient, and the bake button once the pantry holds everything.
//
// Every cookbook piece rebuilds through one shared change counter: whatever changes
// what the cookbook shows raises `ui_update_code`, and each piece that saw an older
// value rebuilds itself in its next frame.
//
// Baking acts once per showing (the popup closes through an exit animation that a
// second tap would otherwise reach), counts the pantry again at the press, and
// reserves the oven before a single ingredient leaves the pantry, so a busy oven
// costs nothing and a started batch always has its ingredients.
class POPUP_CookBook : public Component, public OvenPopupParts {
public:
    static constexpr float SCROLL_RESET_DELAY = 0.4f;
    static constexpr float TAB_RESET_DELAY = 0.4f;
    static constexpr float HIDE_DELAY = 1.0f;

    static inline int32_t ui_update_code = 0;
    // The oven the cookbook is open for (set by the oven) and the scene's tabs.
    static inline Ref<Oven> selectedOven;
    static inline Ref<TabController> tabController;
    static inline std::vector<Ref<TabButton>> tabs;

    // The recipe shown. Kept by hash name and looked up in the scene's catalog, so a
    // selection never outlives the catalog it came from.
    static const BakedItem* selectedItem();
    static void SetSelected(const BakedItem* bakedItem);
    // Forgets the selection, the oven and the tabs (a new scene, a new game).
    static void ResetShared();

    int32_t current_ui_update_code = 0;
    Ref<Label> bakeTimeText;
    Ref<Label> bakeTimeScaleText;
    Ref<Label> experienceText;
    std::string ingredientBarTemplate;
    Ref<ScrollRect> ingredientsScrollRect;
    Ref<GameObject> buttonReadyToBake;
    Ref<GameObject> buttonNotReadyToBake;
    Ref<GuideIndicator> guideIngredients;

    void Awake() override;
    void OnEnable() override;
    void Update(float dt) override;

    void UpdateUI();
    void ButtonBakeSelected();
    // The not-ready button: says what is missing instead of baking.
    void ButtonNotReady();
    void ButtonClosePopup();
    void DisableTabFilters();
    void HidePopup();

    // Whether the pantry holds the whole recipe, each ingredient counted once over all
    // the steps that name it. Ingredients missing from the catalog are passed over.
    static bool PantryHolds(const BakedItem& item);

private:
    void ClearIngredientRows();
    void ResetIngredientScroll();
    static inline std::string selectedHash_;
    bool bakePressed_ = false;
    bool closing_ = false;
};

} // namespace bakery
