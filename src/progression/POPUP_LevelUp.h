#pragma once
#include <string>

#include "catalog/BakedItem.h"
#include "platform/scene/Color.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class GameObject;
class Image;
class Label;
class RecipeCategoryButton;

// The level-up popup: the level reached, how far each of the eight recipe categories
// is unlocked, and one button per category that asks the level display for the step.
// A level that owes no step (the new game's first recipes cover levels 2 and 3) shows
// when the next recipe comes instead, with one "OKAY".
//
// One step per showing: the popup leaves through an exit animation during which its
// buttons still take taps, and at the top level a second tap would raise a second
// recipe. After a choice that closed the popup, further taps do nothing until it is
// shown again.
class POPUP_LevelUp : public Component {
public:
    Ref<Label> reachedText;
    Event<> exitEvent;
    Ref<Image> progressBar_Cake;
    Ref<Image> progressBar_Cookies;
    Ref<Image> progressBar_Muffins;
    Ref<Image> progressBar_Cupcakes;
    Ref<Image> progressBar_Donuts;
    Ref<Image> progressBar_Bread;
    Ref<Image> progressBar_Pies;
    Ref<Image> progressBar_Specialty;
    Ref<Image> bgBar_Pies;
    Ref<Image> bgBar_Specialty;
    Ref<Label> textOutline_Pies;
    Ref<Label> textOutline_Specialty;
    // Shown instead of the category choice when a level brings no recipe step: the
    // choice would change nothing, so the popup says when the next recipe comes.
    Ref<GameObject> choiceText;
    Ref<GameObject> noStep;
    Ref<Label> noStepText;
    std::string barBG_Regular;
    std::string barProgress_Regular;
    Color regularTextColor;

    bool WantsUpdate() const override { return false; }
    void OnEnable() override;

    void UpdateUI();
    void TriggerCategorySelection(const RecipeCategoryButton* btn);
    // Bound from the category buttons: the button by its path under the popup.
    void TriggerCategorySelectionAt(const std::string& buttonPath);
    // The end of the exit animation.
    void HidePopup();
    // The "OKAY" of a level-up without a step.
    void ButtonOkay();
    // "Your next recipe comes at level 4".
    static std::string NoStepText();

    // A category's bar: the share of its star levels unlocked; 0 for a category
    // without recipes rather than 0 / 0.
    static float CategoryFill(BakedItem::Categories category);

private:
    bool StepOwedNow() const;
    void ShowChoice(bool owed);
    void ShowCategories(GameObject& object, bool shown);
    bool choiceTaken_ = false;
};

} // namespace bakery
