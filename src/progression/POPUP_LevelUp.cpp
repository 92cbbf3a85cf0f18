/*
 * Fills the level-up popup each time it is enabled and turns a category tap into one recipe step.
 * A tap arrives as a button path, is resolved to a button and goes to the level display's
 * SelectRecipeCategory; when that returns true, exitEvent is raised, and HidePopup deactivates the
 * object afterwards. Both ways out share choiceTaken_, so exitEvent is raised at most once per
 * enabling.
 */
#include "progression/POPUP_LevelUp.h"

#include "core/GameController.h"
#include "kitchen/RecipeCategoryButton.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progression/UI_Level.h"

namespace bakery {

using Categories = BakedItem::Categories;

void POPUP_LevelUp::OnEnable() {
    choiceTaken_ = false;
    UpdateUI();
}

float POPUP_LevelUp::CategoryFill(Categories category) {
    const int32_t total = BakedItem::NumberOfRecipes(category, false, true);
    if (total <= 0) return 0;
    // Both counts are integers, so they are cast before the division: 3 unlocked steps of 12 give
    // 0.25, where integer division would give 0.
    return static_cast<float>(BakedItem::NumberOfRecipes(category, true, true)) / static_cast<float>(total);
}

void POPUP_LevelUp::UpdateUI() {
    const GameController* game = GameController::SharedInstance();
    if (Label* t = reachedText.Get())
        t->SetText("You Reached Level " + std::to_string(game ? game->playerLevel.level : 1));
    const std::pair<Ref<Image>*, Categories> bars[] = {
        {&progressBar_Cake, Categories::Cake},      {&progressBar_Cookies, Categories::Cookie},
        {&progressBar_Muffins, Categories::Muffin}, {&progressBar_Cupcakes, Categories::Cupcake},
        {&progressBar_Donuts, Categories::Donut},   {&progressBar_Bread, Categories::Bread},
        {&progressBar_Pies, Categories::Pies},      {&progressBar_Specialty, Categories::Specialty},
    };
    for (const auto& [bar, category] : bars)
        if (Image* image = bar->Get()) image->SetFillAmount(CategoryFill(category));
    ShowChoice(StepOwedNow());
    // The last two bars are drawn in the regular look too, so all eight read alike.
    for (const Ref<Image>* bg : {&bgBar_Pies, &bgBar_Specialty})
        if (Image* image = bg->Get()) image->sprite = barBG_Regular;
    for (const Ref<Image>* fill : {&progressBar_Pies, &progressBar_Specialty})
        if (Image* image = fill->Get()) image->sprite = barProgress_Regular;
    for (const Ref<Label>* caption : {&textOutline_Pies, &textOutline_Specialty})
        if (Label* label = caption->Get()) label->SetOutlineColor(regularTextColor);
}

void POPUP_LevelUp::TriggerCategorySelection(const RecipeCategoryButton* btn) {
    if (choiceTaken_ || !btn) return;
    GameController* game = GameController::SharedInstance();
    UI_Level* level = game ? game->uiLevel.Get() : nullptr;
    // A refused selection leaves choiceTaken_ false and the popup open, so another category can
    // still be tapped, for instance when this one has nothing left to raise.
    if (!level || !level->SelectRecipeCategory(btn->category)) return;
    choiceTaken_ = true;
    exitEvent.Raise();
}

void POPUP_LevelUp::TriggerCategorySelectionAt(const std::string& buttonPath) {
    GameObject* button = GetGameObject()->Find(buttonPath);
    const RecipeCategoryButton* category = button ? button->GetComponent<RecipeCategoryButton>() : nullptr;
    // Covers a path that finds nothing as well as an object without the button component. Neither
    // uses up the choice.
    if (!category) {
        Log::Warning("Level-up popup: no category button at '" + buttonPath + "'");
        return;
    }
    TriggerCategorySelection(category);
}

void POPUP_LevelUp::HidePopup() { GetGameObject()->SetActive(false); }

void POPUP_LevelUp::ButtonOkay() {
    if (choiceTaken_) return;
    choiceTaken_ = true;
    exitEvent.Raise();
}

// The full catalog is tested first, because the step count alone would still name a next level. A
// next step past the top level can only be bought, so no level is promised for it.
std::string POPUP_LevelUp::NoStepText() {
    if (BakedItem::NumberOfRecipes(Categories::Undefined, true, true) >=
        BakedItem::NumberOfRecipes(Categories::Undefined, false, true))
        return "Every recipe has all three stars";
    const GameController* game = GameController::SharedInstance();
    const int32_t next = UI_Level::NextStepLevel();
    if (next > Level::MAX_LEVEL || (game && game->playerLevel.isMaxLevel()))
        return "More recipes can be bought with the recipe button";
    return "Your next recipe comes at level " + std::to_string(next);
}

bool POPUP_LevelUp::StepOwedNow() const {
    const GameController* game = GameController::SharedInstance();
    const UI_Level* level = game ? game->uiLevel.Get() : nullptr;
    // Without a level display nothing can be decided here: the choice is offered.
    return !level || level->StepOwed();
}

void POPUP_LevelUp::ShowChoice(bool owed) {
    // Starts at the children, so the popup itself can never be the object that is switched off.
    for (const auto& child : GetGameObject()->Children()) ShowCategories(*child, owed);
    if (GameObject* o = choiceText.Get()) o->SetActive(owed);
    if (GameObject* o = noStep.Get()) o->SetActive(!owed);
    if (Label* t = noStepText.Get(); t && !owed) t->SetText(NoStepText());
}

// Each category button and its bar, wherever they sit under the popup.
void POPUP_LevelUp::ShowCategories(GameObject& object, bool shown) {
    // A bar is recognised by its fill image's direct parent, so the holder is switched together
    // with the fill. Moving a fill one level deeper in the scene would change which object is
    // hidden.
    const bool isBar = [&] {
        for (const Ref<Image>* bar :
             {&progressBar_Cake, &progressBar_Cookies, &progressBar_Muffins, &progressBar_Cupcakes, &progressBar_Donuts,
              &progressBar_Bread, &progressBar_Pies, &progressBar_Specialty})
            if (const Image* image = bar->Get(); image && image->GetGameObject()->Parent() == &object) return true;
        return false;
    }();
    // The walk stops at a match, so objects inside a button or bar holder keep their own active
    // flags.
    if (isBar || object.GetComponent<RecipeCategoryButton>()) {
        object.SetActive(shown);
        return;
    }
    for (const auto& child : object.Children()) ShowCategories(*child, shown);
}

} // namespace bakery
