#include "core/GameController.h"

#include "bakery/TreeLemon.h"
#include "catalog/Catalog.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "core/GamePrefs.h"
#include "core/SaveFormat.h"
#include "core/SessionKeys.h"
#include "core/Statistics.h"
#include "ui/Accessibility.h"
#include "kitchen/Oven.h"
#include "platform/system/Log.h"
#include "platform/storage/PreferenceStore.h"

// The session's start and save: a new game or the saved one, and writing it back.
namespace bakery {
namespace {

// Where each value the session writes on change lives, in SessionKeys::kWrittenOnChange order.
using Field = int32_t& (*)(GameController&);
constexpr Field kFields[] = {
    [](GameController& g) -> int32_t& { return g.playerMoney.dollars; },
    [](GameController& g) -> int32_t& { return g.playerMoney.cents; },
    [](GameController& g) -> int32_t& { return g.tipJar.dollars; },
    [](GameController& g) -> int32_t& { return g.tipJar.cents; },
    [](GameController& g) -> int32_t& { return g.playerLevel.level; },
    [](GameController& g) -> int32_t& { return g.playerLevel.experience; },
};
static_assert(std::size(kFields) == std::size(SessionKeys::kWrittenOnChange));

int32_t Read(const PreferenceStore& prefs, const SavedInt& saved) { return prefs.GetInt(saved.key, saved.fallback); }

} // namespace

void GameController::LoadData() {
    Log::Info("*** Loading Player Data ***");
    PreferenceStore& prefs = GamePrefs();
    // The books count played time from what this save holds (a restored one differs).
    Statistics::ForgetUnsavedTime();
    Accessibility::Apply();
    if (Read(prefs, SessionKeys::NewGame) == 0) SetupNewGame();

    // Straight into the fields: the displays pick the loaded values up in their own
    // first refresh, and a change event here would read as money earned.
    for (size_t i = 0; i < std::size(kFields); ++i) kFields[i](*this) = Read(prefs, SessionKeys::kWrittenOnChange[i]);
    pendingGrants.Forget();

    if (Inventory* inventories = Inventory::SharedInstance()) inventories->LoadInventories();
    else Log::Error("GameController: no Inventory in the scene; nothing was loaded into the inventories");

    for (const Ref<Oven>& ref : ovens)
        if (Oven* oven = ref.Get()) {
            oven->LoadOvenData();
            oven->Init();
        }
    SettleInFlight();

    UnlockedRecipeCountCheck();
    numberOfAdsWatched = Read(prefs, SessionKeys::AdsWatched);
    Log::Info("*** Finished Loading Player Data ***");
    OnFinishedLoadingData.Raise();
}

void GameController::SetupNewGame() {
    Log::Info("New game detected! - setting up game...");
    PreferenceStore& prefs = GamePrefs();
    prefs.SetInt(SessionKeys::NewGame.key, 1);
    prefs.SetInt(SessionKeys::SaveFormatVersion.key, CURRENT_SAVE_FORMAT);
    // The tree's growth lives for the run of the program; a new game's tree is a new one.
    TreeLemon::ResetGrowth();

    const Catalog* catalog = Catalog::SharedInstance();
    if (!catalog) {
        Log::Error("GameController: no Catalog in the scene; the new game starts without recipes");
        return;
    }
    InventorySystem* pantry = Inventory::Pantry();
    for (const BakedItem* item : catalog->bakedItemsUnlockedAtStart) {
        Log::Info("Unlocking recipe: " + item->itemName);
        prefs.SetInt(item->RecipeLevelKey(), 1);
        for (const RecipeStep& step : item->GetFullRecipe().recipeSteps) {
            // Flour is the one ingredient a new player buys first.
            if (step.ingredientHashName == "flour") continue;
            const IngredientItem* ingredient = catalog->FindFromHash<IngredientItem>(step.ingredientHashName);
            if (!ingredient) {
                Log::Error("GameController: start recipe '" + item->hashName + "' needs unknown ingredient '" +
                           step.ingredientHashName + "'; none put in the pantry");
                continue;
            }
            if (!pantry) {
                Log::Error("GameController: no pantry in the scene for the start ingredients");
                return;
            }
            pantry->Add(ingredient, ingredient->divisor * ingredient->regularOptionQuantity, true);
        }
    }
}

void GameController::UnlockedRecipeCountCheck() {
    const int32_t unlocked = BakedItem::NumberOfRecipes(BakedItem::Categories::Undefined, true, true);
    const int32_t total = BakedItem::NumberOfRecipes(BakedItem::Categories::Undefined, false, true);
    Log::Info("You have an unlocked total recipe count (including star levels) of " + std::to_string(unlocked) +
              " out of " + std::to_string(total));
    GameObject* button = objRecipeCatchUp.Get();
    if (!button) return;
    button->SetActive(false);
    if (unlocked < total && (unlocked < playerLevel.level || playerLevel.level == Level::MAX_LEVEL))
        button->SetActive(true);
}

void GameController::SaveData() {
    if (WriteSavedValues()) GamePrefs().Flush();
}

void GameController::SaveOnChange() {
    // Tips and experience are written in the frame that changes them, so that frame's
    // end-of-frame save holds them: a crash right after a sale loses no tip. (The cash
    // is saved by its display, in the frame's own update or, for a delayed reward, at once.)
    auto write = [this] { WriteSavedValues(); };
    tipsSaved_ = tipJar.OnMoneyChange.Add([write](int32_t, int32_t) { write(); });
    experienceSaved_ = playerLevel.OnExperienceChange.Add([write](int32_t) { write(); });
}

bool GameController::WriteSavedValues() {
    PreferenceStore& prefs = GamePrefs();
    bool changed = false;
    for (size_t i = 0; i < std::size(kFields); ++i) {
        const SavedInt& saved = SessionKeys::kWrittenOnChange[i];
        const int32_t current = kFields[i](*this);
        // Compared with what the next load would read: against 0, cash of $0 with no key
        // saved yet would never be written and the next start would hand out $500.
        if (Read(prefs, saved) == current) continue;
        Log::Info(std::string(saved.key) + " Saved.");
        prefs.SetInt(saved.key, current);
        changed = true;
    }
    return changed;
}

} // namespace bakery
