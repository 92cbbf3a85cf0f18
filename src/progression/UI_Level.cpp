/*
 * Keeps the level and experience display in step with the player level and carries out the recipe
 * step that a level brings. Listeners added in OnEnable redraw the display and show the level-up
 * popup; its choice comes back through SelectRecipeCategory, which checks that a step is owed or
 * bought before RaiseRecipe stores it. Once the new-recipe popup is hidden, upgrade notices come
 * first and snack notices second. What is owed follows from comparing the unlocked steps with the
 * player level, while paidStepPending_ carries an agreed purchase from PayForLevelUp to the
 * selection.
 */
#include "progression/UI_Level.h"

#include <vector>

#include "bakery/GuideIndicator.h"
#include "catalog/Catalog.h"
#include "catalog/SnackItem.h"
#include "catalog/Upgrade.h"
#include "core/GameController.h"
#include "core/TextFormat.h"
#include "core/GamePrefs.h"
#include "core/PopupRequest.h"
#include "kitchen/POPUP_CookBook.h"
#include "kitchen/RecipeList.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progression/POPUP_NewRecipe.h"

namespace bakery {
namespace {

using Categories = BakedItem::Categories;

// Steps over all categories, with star levels counted as well as new recipes, so one recipe can
// account for several.
int32_t UnlockedSteps() { return BakedItem::NumberOfRecipes(Categories::Undefined, true, true); }
int32_t TotalSteps() { return BakedItem::NumberOfRecipes(Categories::Undefined, false, true); }

Money StepCost() { return Money(GameController::BEYOND_MAX_LEVEL_RECIPE_COST, 0); }

// One notice for what the new level opened: a list under a plural title, or the one
// entry with its description.
struct Notice {
    std::string name, desc, icon;
};
// An empty list shows nothing and never runs onOkay, so a caller that chains on it must handle
// that case itself. Two entries A and B give "* A" and "* B" without descriptions, under the icon
// of the first.
void ShowNotices(const std::vector<Notice>& found, const char* pluralTitle, const char* singleTitle,
                 std::function<void()> onOkay) {
    if (found.empty()) return;
    std::string title = singleTitle;
    std::string text = "\n- " + found.front().name + " -\n" + found.front().desc;
    if (found.size() > 1) {
        title = pluralTitle;
        text = "\n";
        for (const Notice& n : found) text += "* " + n.name + "\n";
        text += "\n";
    }
    RequestPopup({.buttonThemeR = PopupButtonTheme::Normal,
                  .textButtonR = "OKAY",
                  .actionButtonR = std::move(onOkay),
                  .textTitle = title,
                  .mainText = text,
                  .icon = found.front().icon});
}

} // namespace

void UI_Level::Start() {
    // The level is loaded in the controller's own first activation, which may come after ours.
    Invoke(0.01f, [this] {
        UpdateUI_XP(0);
        UpdateUI_LEVEL();
    });
}

void UI_Level::OnEnable() {
    if (GameController* game = GameController::SharedInstance()) {
        xpListener_ = game->playerLevel.OnExperienceChange.Add([this](int32_t xp) { UpdateUI_XP(xp); });
        levelListener_ = game->playerLevel.OnLevelChange.Add([this] { UpdateUI_LEVEL(); });
        levelUpListener_ = game->playerLevel.OnLevelChange.Add([this] { DisplayLevelUp(); });
    }
    // Draws at once, as changes made while disabled reached no listener. Experience goes first: at
    // the top level the second call replaces the figures with "MAX LEVEL" and a full bar.
    UpdateUI_XP(0);
    UpdateUI_LEVEL();
}

// The callbacks capture this, so they are cut here; otherwise a disabled display would still open
// the level-up popup.
void UI_Level::OnDisable() {
    xpListener_.Disconnect();
    levelListener_.Disconnect();
    levelUpListener_.Disconnect();
}

// The argument is ignored and the figures are read from the player level, which is why callers may
// pass 0.
void UI_Level::UpdateUI_XP(int32_t) {
    GameController* game = GameController::SharedInstance();
    if (!game) return;
    const Level& level = game->playerLevel;
    if (Label* t = xpText.Get()) t->SetText(FormatN0(level.experience) + " / " + FormatN0(level.xpCap()));
    if (Image* bar = xpBar.Get()) bar->SetFillAmount(level.xpPercent());
    game->TriggerSave();
}

void UI_Level::UpdateUI_LEVEL() {
    GameController* game = GameController::SharedInstance();
    if (!game) return;
    const Level& level = game->playerLevel;
    if (Label* t = levelText.Get()) t->SetText(std::to_string(level.level));
    if (level.isMaxLevel()) {
        if (Label* t = xpText.Get()) t->SetText("MAX LEVEL");
        if (Image* bar = xpBar.Get()) bar->SetFillAmount(1);
    } else {
        UpdateUI_XP(0);
    }
    game->TriggerSave();
    GuideIndicator::UpdateAllIndicators();
}

// The level report and the rating survey follow OnLevelChange themselves (online/),
// so the level display only has the popup to show.
bool UI_Level::StepOwed() const {
    const GameController* game = GameController::SharedInstance();
    // Tested before the pending purchase: with every step unlocked, not even a paid one can be
    // owed.
    if (!game || UnlockedSteps() >= TotalSteps()) return false;
    // One step belongs to each level. At level 5 with 4 steps unlocked one is owed; with 5
    // unlocked, only a purchase makes one owed.
    return paidStepPending_ || UnlockedSteps() < game->playerLevel.level;
}

int32_t UI_Level::NextStepLevel() { return UnlockedSteps() + 1; }

void UI_Level::DisplayLevelUp() { ShowLevelUp(); }

void UI_Level::ShowLevelUp() {
    if (GameObject* popup = Popup_LevelUp.Get()) popup->SetActive(true);
}

// An owed step opens the popup free of charge. With none owed, the purchase is offered at the top
// level only, and below it the press does nothing.
void UI_Level::PressedRecipeCatchUp() {
    const GameController* game = GameController::SharedInstance();
    if (!game) return;
    const int32_t unlocked = UnlockedSteps();
    // Nothing left to raise: a catalog smaller than the top level has no step to offer.
    if (unlocked >= TotalSteps()) return;
    if (unlocked < game->playerLevel.level) {
        ShowLevelUp();
        return;
    }
    if (!game->playerLevel.isMaxLevel()) return;
    // The answer comes at some later tap, so the callback holds a Ref and checks it instead of
    // capturing this.
    Ref<UI_Level> self(this);
    RequestPopup({.buttonThemeL = PopupButtonTheme::Normal,
                  .buttonThemeR = PopupButtonTheme::Green,
                  .textButtonL = "CANCEL",
                  .textButtonR = "PAY",
                  .actionButtonR =
                      [self] {
                          if (UI_Level* level = self.Get()) level->PayForLevelUp();
                      },
                  .textTitle = "Unlock Recipe?",
                  .mainText = "\nWould you like to level up a recipe category?\n\nCosts: $" +
                              FormatN0(GameController::BEYOND_MAX_LEVEL_RECIPE_COST) + ".00"});
}

void UI_Level::PayForLevelUp() {
    GameController* game = GameController::SharedInstance();
    if (!game) return;
    if (!game->playerMoney.canAfford(StepCost())) {
        Invoke(NOT_ENOUGH_MONEY_DELAY, [] {
            if (GameController* g = GameController::SharedInstance())
                g->PopupNotEnoughMoney(StepCost(), "to purchase this item.");
        });
        return;
    }
    // Charged in SelectRecipeCategory, once a recipe has really been raised.
    paidStepPending_ = true;
    ShowLevelUp();
}

// The result tells the popup whether it may close, not whether a recipe was raised: a step that is
// not due, or a purchase without enough cash, also returns true. A category with nothing left
// returns false, so that another can be chosen.
bool UI_Level::SelectRecipeCategory(Categories category) {
    GameController* game = GameController::SharedInstance();
    if (!game) return false;
    Log::Info(std::string("You selected recipe category '") + BakedItem::ToString(category) + "'");
    const BakedItem* next = BakedItem::GetNextRecipeUpgrade(category);
    const int32_t unlocked = UnlockedSteps();
    const int32_t total = TotalSteps();
    Log::Info("You have an unlocked total recipe count (including star levels) of " + std::to_string(unlocked) +
              " out of " + std::to_string(total));
    const Level& level = game->playerLevel;
    // Steps up to the top level's number are free. If that level were 50, a player there with 49
    // steps would get the next one free and with 50 would have to buy it.
    const bool bought = level.isMaxLevel() && unlocked >= level.level;

    // Below the top level the steps may not pass the level: at level 6 with 6 unlocked, nothing is
    // raised.
    if (unlocked >= level.level && !level.isMaxLevel()) {
        Log::Warning("Recipe progress cannot exceed player level!");
    } else if (bought && !paidStepPending_) {
        Log::Warning("A recipe step beyond the top level is bought first; nothing was raised");
    } else if (unlocked < total) {
        if (!next) {
            Log::Warning("Returned upgrade option is null!");
            game->UnlockedRecipeCountCheck();
            return false;
        }
        if (bought) {
            // Cleared before the cash is checked, so one agreement covers one attempt, and after a
            // failed one the purchase has to be agreed again.
            paidStepPending_ = false;
            // The cash may have gone since the purchase was agreed.
            if (!game->playerMoney.canAfford(StepCost())) {
                Invoke(NOT_ENOUGH_MONEY_DELAY, [] {
                    if (GameController* g = GameController::SharedInstance())
                        g->PopupNotEnoughMoney(StepCost(), "to purchase this item.");
                });
                game->UnlockedRecipeCountCheck();
                return true;
            }
            // Taken only when a recipe to raise is known and affordable, directly before it is
            // raised.
            game->playerMoney.takeMoney(StepCost());
            game->TriggerSave();
        }
        RaiseRecipe(*next);
    } else {
        Log::Warning("Maximum items unlocked!");
    }
    // Once the controller is found, every way out of this method runs this check, the early
    // returns included.
    game->UnlockedRecipeCountCheck();
    return true;
}

void UI_Level::RaiseRecipe(const BakedItem& next) {
    Log::Info("You've unlocked / upgraded: " + next.hashName);
    next.ClearOffset();
    PreferenceStore& prefs = GamePrefs();
    // A recipe without a stored level counts as 0, so its first raise stores 1. The cap keeps
    // further raises from going past MAX_UPGRADE_STEPS.
    prefs.SetInt(next.RecipeLevelKey(),
                 std::min(prefs.GetInt(next.RecipeLevelKey(), 0) + 1, BakedItem::MAX_UPGRADE_STEPS));
    prefs.Flush();
    // The unlocked recipes have just changed, so the cookbook's update code moves on and the
    // shared list is emptied.
    ++POPUP_CookBook::ui_update_code;
    RecipeList::unlockedRecipeList.clear();
    // The popup is filled now and shown after the delay, so its content is in place when it
    // appears.
    const GameController* game = GameController::SharedInstance();
    if (POPUP_NewRecipe* popup = game ? game->popupNewRecipe.Get() : nullptr) popup->Init(&next);
    Invoke(NEW_RECIPE_DELAY, [this] {
        if (GameObject* popup = Popup_NewRecipe.Get()) popup->SetActive(true);
    });
}

void UI_Level::HideNewRecipe() {
    Invoke(HIDE_NEW_RECIPE_DELAY, [this] {
        if (GameObject* popup = Popup_NewRecipe.Get()) popup->SetActive(false);
        // Snacks are checked here only if no upgrade notice was requested. Otherwise that notice's
        // "OKAY" starts the check, which keeps the two notices from being requested together.
        if (!CheckForAvailableUpgrades()) CheckForAvailableSnacks();
    });
}

bool UI_Level::CheckForAvailableUpgrades() {
    const GameController* game = GameController::SharedInstance();
    const Catalog* catalog = Catalog::SharedInstance();
    if (!game || !catalog) return false;
    std::vector<Notice> found;
    // Only an exact match counts as new: an upgrade with minLevel 4 is listed at level 4 and no
    // longer at 5.
    for (const auto& upgrade : catalog->_upgrades)
        if (upgrade->minLevel == game->playerLevel.level)
            found.push_back({upgrade->upgradeName, upgrade->upgradeDesc, upgrade->icon});
    if (found.empty()) return false;
    Ref<UI_Level> self(this);
    ShowNotices(found, "New Upgrades Available!", "New Upgrade Available!", [self] {
        if (UI_Level* level = self.Get()) level->CheckForAvailableSnacks();
    });
    return true;
}

// A snack counts only if the upgrade that opens its place is unlocked. Slot types other than
// fridge and basket have no opener here, so their snacks are not announced.
bool UI_Level::SnackPlaceOpen(const SnackItem& snack) const {
    const Catalog* catalog = Catalog::SharedInstance();
    const std::string* opener = snack.slotType == SlotType::Fridge        ? &upgradeSnackFridge
                                : snack.slotType == SlotType::SnackBasket ? &upgradeSnackBasket
                                                                          : nullptr;
    const Upgrade* upgrade = opener && catalog ? catalog->FindFromHash<Upgrade>(*opener) : nullptr;
    return upgrade && upgrade->isUnlocked();
}

void UI_Level::CheckForAvailableSnacks() {
    const GameController* game = GameController::SharedInstance();
    const Catalog* catalog = Catalog::SharedInstance();
    if (!game || !catalog) return;
    std::vector<Notice> found;
    for (const auto& snack : catalog->_snackItems)
        if (snack->minLevel == game->playerLevel.level && SnackPlaceOpen(*snack))
            found.push_back({snack->itemName, snack->snackDesc(), snack->icon});
    // The chain of notices ends here, so "OKAY" has no follow-up.
    ShowNotices(found, "New Snacks Available!", "New Snack Available!", nullptr);
}

} // namespace bakery
