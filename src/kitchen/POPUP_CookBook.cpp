/*
 * Shows the selected recipe against the pantry's stock and turns a press of the bake button into a
 * batch for the selected oven. The selection, the oven and the tabs are static and therefore
 * shared; a change travels by raising ui_update_code, which Update compares with the value it last
 * saw. A press checks oven and pantry, has the oven accept the batch, and only then takes the
 * ingredients and closes. Closing starts the exit animation at once, resets the tabs after 0.4 s
 * and hides the popup after 1 s.
 */
#include "kitchen/POPUP_CookBook.h"

#include <map>
#include <memory>

#include "bakery/GuideIndicator.h"
#include "catalog/BakedItem.h"
#include "catalog/Catalog.h"
#include "catalog/IngredientItem.h"
#include "catalog/Inventory.h"
#include "catalog/InventoryItem.h"
#include "catalog/InventorySystem.h"
#include "core/GameController.h"
#include "core/PopupRequest.h"
#include "core/TextFormat.h"
#include "kitchen/IngredientBar.h"
#include "kitchen/Oven.h"
#include "kitchen/TabButton.h"
#include "kitchen/TabController.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/system/Log.h"
#include "platform/system/ResettableStatics.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ShowHide.h"
#include "ui/SoundManager.h"

namespace bakery {
namespace {

// The cookbook's shared choice and change counter start over with a run.
const ResetsWith kResetStatics([] {
    POPUP_CookBook::ResetShared();
    POPUP_CookBook::ui_update_code = 0;
});

} // namespace

namespace {

// Returns null both without a catalog and for an unknown hash, with a warning in either case;
// callers then skip that recipe step.
const IngredientItem* FindIngredient(const std::string& hash) {
    const Catalog* catalog = Catalog::SharedInstance();
    const IngredientItem* ingredient = catalog ? catalog->FindFromHash<IngredientItem>(hash) : nullptr;
    if (!ingredient) Log::Warning("Ingredient '" + hash + "' not found in Catalog!");
    return ingredient;
}

} // namespace

const BakedItem* POPUP_CookBook::selectedItem() {
    if (selectedHash_.empty()) return nullptr;
    const Catalog* catalog = Catalog::SharedInstance();
    return catalog ? catalog->FindFromHash<BakedItem>(selectedHash_) : nullptr;
}

void POPUP_CookBook::SetSelected(const BakedItem* bakedItem) {
    // Choosing the recipe already selected leaves the counter alone, so it costs no rebuild.
    if (bakedItem == selectedItem()) return;
    selectedHash_ = bakedItem ? bakedItem->hashName : std::string();
    ++ui_update_code;
}

void POPUP_CookBook::ResetShared() {
    selectedHash_.clear();
    selectedOven.Reset();
    tabController.Reset();
    tabs.clear();
}

bool POPUP_CookBook::PantryHolds(const BakedItem& item) {
    const InventorySystem* pantry = Inventory::Pantry();
    if (!pantry) return false;
    const Catalog* catalog = Catalog::SharedInstance();
    // A recipe may name one ingredient in several steps: what counts is the sum.
    std::map<const IngredientItem*, int32_t> needed;
    for (const RecipeStep& step : item.GetFullRecipe().recipeSteps)
        if (const IngredientItem* i = catalog ? catalog->FindFromHash<IngredientItem>(step.ingredientHashName)
                                              : nullptr)
            needed[i] += step.quantity;
    // Two steps of 2 and 3 of one ingredient arrive here as a single check for 5, which a stock of
    // 4 fails although it would cover either step alone.
    for (const auto& [ingredient, quantity] : needed)
        if (!pantry->Has(InventoryItem(ingredient, quantity), false)) return false;
    return true;
}

void POPUP_CookBook::Awake() {
    // One cookbook per scene: whatever an earlier scene selected belonged to its catalog.
    ResetShared();
    if (Scene* scene = GetScene()) tabController = Ref<TabController>(scene->FindFirst<TabController>(true));
}

void POPUP_CookBook::OnEnable() {
    bakePressed_ = false;
    closing_ = false;
    Invoke(SCROLL_RESET_DELAY, [this] { ResetIngredientScroll(); });
    bool anyTab = false;
    // One live tab is enough to keep the list; the scene is searched again when the list is empty
    // or every reference in it is dead.
    for (const Ref<TabButton>& tab : tabs) anyTab = anyTab || tab.Get();
    if (!anyTab && GetScene()) {
        tabs.clear();
        for (TabButton* tab : GetScene()->FindAll<TabButton>(true)) tabs.emplace_back(tab);
    }
}

void POPUP_CookBook::Update(float) {
    // Tested for inequality, not for a larger value, so a counter set back to 0 is noticed as
    // well. Several raises between two frames cost one rebuild: with 2 seen and 5 found, UpdateUI
    // runs once.
    if (current_ui_update_code == ui_update_code) return;
    // Stored before the rebuild, so a raise made while UpdateUI runs is still picked up in the
    // next frame.
    current_ui_update_code = ui_update_code;
    UpdateUI();
}

void POPUP_CookBook::UpdateUI() {
    const BakedItem* item = selectedItem();
    if (!item) return;
    ShowProduct(*item);
    SetText(experienceText, "+" + FormatN0(item->getExperience()));
    SetText(bakeTimeText, SimplifySecondsText(item->BakeTime()));
    SetText(bakeTimeScaleText, SimplifySecondsSuffix(item->BakeTime()));
    // Has to follow ShowProduct, which writes the bare number into this same label: a batch of 12
    // ends up as "x12".
    SetText(makesQuantityText, "x" + FormatN0(item->makesQuantity));

    ClearIngredientRows();
    ScrollRect* scroll = ingredientsScrollRect.Get();
    GameObject* content = scroll ? scroll->content.Get() : nullptr;
    const InventorySystem* pantry = Inventory::Pantry();
    bool ready = true;
    // Each missing ingredient's row is moved to the front as it is made, so those rows end in
    // reverse recipe order: if the first and third steps are missing, the third stands above the
    // first.
    for (const RecipeStep& step : item->GetFullRecipe().recipeSteps) {
        const IngredientItem* ingredient = FindIngredient(step.ingredientHashName);
        if (!ingredient) continue;
        // Judged for this step alone, so two steps sharing an ingredient may both look covered
        // while their sum is not; PantryHolds settles the button after the loop.
        const bool enough = pantry && pantry->Has(InventoryItem(ingredient, step.quantity), false);
        ready = ready && enough;
        // Comes after ready is updated, so the buttons are still chosen correctly when there is no
        // content object to hold the rows.
        if (!content) continue;
        Result<GameObject*> row = TemplateLibrary::Global().Instantiate(ingredientBarTemplate, *content);
        if (!row) continue;
        (*row)->name = ingredient->hashName;
        if (IngredientBar* bar = (*row)->GetComponent<IngredientBar>()) bar->Init(ingredient, step.quantity);
        // What is missing comes first, so it is what the player sees and taps.
        if (!enough) (*row)->SetAsFirstSibling();
    }
    // The press counts each ingredient over all its steps; the button promises no more.
    ready = ready && PantryHolds(*item);
    SetShown(buttonReadyToBake, ready);
    SetShown(buttonNotReadyToBake, !ready);
    if (ready)
        if (GuideIndicator* guide = guideIngredients.Get()) guide->TriggerComplete();
}

void POPUP_CookBook::ButtonBakeSelected() {
    if (bakePressed_ || closing_) return;
    const BakedItem* item = selectedItem();
    Oven* oven = selectedOven.Get();
    // These early exits leave bakePressed_ false, so a press that started nothing can be repeated.
    if (!item || !oven || !oven->isAvailable() || oven->isStartPending()) return;
    if (!PantryHolds(*item)) {
        Log::Warning("The pantry no longer holds every ingredient of " + item->itemName);
        // The buttons were drawn from an older count; the raise makes the next Update draw them
        // from the present one.
        ++ui_update_code;
        return;
    }
    // The oven is taken first: only a batch that will go in costs its ingredients.
    if (!oven->StartBaking(item)) return;
    bakePressed_ = true;
    // Cannot be null at this point: PantryHolds has just returned true, which it does not do
    // without a pantry.
    InventorySystem* pantry = Inventory::Pantry();
    // Taken step by step, so an ingredient named twice is removed twice, which adds up to the sum
    // PantryHolds checked.
    for (const RecipeStep& step : item->GetFullRecipe().recipeSteps)
        if (const IngredientItem* ingredient = FindIngredient(step.ingredientHashName))
            pantry->Remove(std::make_shared<InventoryItem>(ingredient, step.quantity), false, 0);
    if (!GuideIndicator::isComplete("speedup")) GuideIndicator::SetComplete("speedup", true);
    ++ui_update_code;
    ButtonClosePopup();
}

void POPUP_CookBook::ButtonNotReady() {
    PopupMessage("Missing Ingredients", "Tap an ingredient with a red cross\nto buy what the recipe needs.", "");
}

void POPUP_CookBook::ButtonClosePopup() {
    // closing_ stays set until the next OnEnable, so a second tap cannot schedule the timers
    // again, and a bake press during the exit is ignored.
    if (closing_) return;
    closing_ = true;
    // At 0.4 s this comes before the hiding at 1 s, so the filters are cleared while the popup is
    // still active.
    Invoke(TAB_RESET_DELAY, [this] {
        DisableTabFilters();
        if (SoundManager* sounds = SoundManager::SharedInstance()) sounds->PlaySound("woosh");
    });
    PlayExit();
    Invoke(HIDE_DELAY, [this] { HidePopup(); });
}

void POPUP_CookBook::DisableTabFilters() {
    for (const Ref<TabButton>& ref : tabs)
        if (TabButton* tab = ref.Get(); tab && tab->isSelected()) tab->Deselect();
    // Runs after the loop, so the controller updates once, with every tab already deselected.
    if (TabController* controller = tabController.Get()) controller->TriggerUpdate();
}

void POPUP_CookBook::HidePopup() { GetGameObject()->SetActive(false); }

void POPUP_CookBook::ClearIngredientRows() {
    ScrollRect* scroll = ingredientsScrollRect.Get();
    GameObject* content = scroll ? scroll->content.Get() : nullptr;
    if (!content) return;
    // Children without an IngredientBar are left in place, and those already being destroyed are
    // not destroyed twice.
    for (const auto& child : content->Children())
        if (!child->IsDestroying() && child->GetComponent<IngredientBar>()) child->Destroy();
}

void POPUP_CookBook::ResetIngredientScroll() {
    if (ScrollRect* scroll = ingredientsScrollRect.Get()) {
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(1);
    }
}

} // namespace bakery
