/*
 * Drives the remodelling screen from the shared ThemeController's preview indexes. A button moves
 * or resets previews, then UpdateDisplay rewrites the numbers, reprices the changes and has the
 * preview images redrawn. ButtonSave decides between leaving, applying at once, refusing and
 * asking; ApplySave takes the money and makes the previews current. The screen keeps no selection
 * of its own, so prices and change checks are worked out from the theme groups whenever they are
 * needed.
 */
#include "customization/BakeryManagement.h"

#include "core/GameController.h"
#include "core/TextFormat.h"
#include "core/PopupRequest.h"
#include "customization/ThemeController.h"
#include "platform/ui/Label.h"
#include "ui/SoundManager.h"

namespace bakery {

namespace {

// None when there is no controller or it has no such group, so callers test the result before
// using it.
ThemeGroup* GroupOf(ThemeType type) {
    ThemeController* controller = ThemeController::SharedInstance();
    return controller ? controller->Group(type) : nullptr;
}

// SetIndexNumberTexts pairs this order with its own label list; change both together.
constexpr ThemeType kParts[] = {ThemeType::Walls, ThemeType::Lights, ThemeType::CounterTops, ThemeType::FrontPanels};

} // namespace

void BakeryManagement::Start() {
    SetPreviewIndexValues();
    UpdateDisplay();
}

// Only reprices: the preview indexes stay as they were left.
void BakeryManagement::OnEnable() { UpdateTotalCost(); }

void BakeryManagement::ButtonNext_Wall(bool increment) { Step(GroupOf(ThemeType::Walls), increment); }
void BakeryManagement::ButtonNext_Light(bool increment) { Step(GroupOf(ThemeType::Lights), increment); }
void BakeryManagement::ButtonNext_CounterTop(bool increment) { Step(GroupOf(ThemeType::CounterTops), increment); }
void BakeryManagement::ButtonNext_FrontPanel(bool increment) { Step(GroupOf(ThemeType::FrontPanels), increment); }

void BakeryManagement::Step(ThemeGroup* group, bool increment) {
    if (group) increment ? group->IncrementPreview() : group->DecrementPreview();
    UpdateDisplay();
}

void BakeryManagement::ButtonReset() {
    SetPreviewIndexValues();
    UpdateDisplay();
}

void BakeryManagement::SetPreviewIndexValues() {
    for (ThemeType part : kParts)
        if (ThemeGroup* group = GroupOf(part)) group->ResetPreview();
}

void BakeryManagement::UpdateDisplay() {
    SetIndexNumberTexts();
    UpdateTotalCost();
    if (ThemeController* controller = ThemeController::SharedInstance()) controller->UpdateThemes(true);
}

void BakeryManagement::SetIndexNumberTexts() {
    const Ref<Label>* labels[] = {&wallCountText, &lightCountText, &counterTopCountText, &frontPanelCountText};
    for (size_t i = 0; i < std::size(kParts); ++i) {
        const ThemeGroup* group = GroupOf(kParts[i]);
        Label* label = labels[i]->Get();
        // Indexes count from 0 but players see 1 upwards, so index 0 reads "1"; 1LL does the sum
        // in 64 bits.
        if (group && label) label->SetText(FormatN0(group->currentPreviewThemeIndex + 1LL));
    }
}

void BakeryManagement::UpdateTotalCost() {
    totalCost = Money(0, 0);
    for (ThemeType part : kParts) {
        const ThemeGroup* group = GroupOf(part);
        // An unchanged part is free; a changed one costs its new theme's full price, with nothing
        // back for the old. Walls at 300 and lights at 200 give 500.
        if (!group || group->isPreviewSameAsCurrent()) continue;
        if (const Theme* theme = group->CurrentTheme(true)) totalCost.addMoney(theme->cost);
    }
    if (Label* label = totalCostText.Get()) label->SetText(TOTAL_COST_PREFIX + totalCost.getMoneyString(true));
}

bool BakeryManagement::AnyChange() const {
    for (ThemeType part : kParts)
        if (const ThemeGroup* group = GroupOf(part); group && !group->isPreviewSameAsCurrent()) return true;
    return false;
}

void BakeryManagement::ButtonSave() {
    UpdateTotalCost();
    // Covering (0, 1) means that there is something to pay.
    if (!totalCost.canAfford(0, 1)) {
        // Changes that cost nothing (going back to a free default) are still changes:
        // they are applied, there is just nothing to pay or to confirm.
        if (AnyChange()) ApplySave();
        else Exit();
        return;
    }
    GameController* game = GameController::SharedInstance();
    if (!game) return;
    if (!game->playerMoney.canAfford(totalCost)) {
        game->PopupNotEnoughMoney(totalCost, "to remodel your bakery.");
        return;
    }
    RequestPopup({PopupButtonTheme::Normal, PopupButtonTheme::Green, "CANCEL", "APPLY", nullptr,
                  [self = Ref<BakeryManagement>(this)] {
                      // The answer comes later, when this screen may be gone, so the Ref is
                      // resolved again before use.
                      if (BakeryManagement* screen = self.Get()) screen->ApplySave();
                  },
                  "Apply Changes?", "\nTotal Remodel Expense:\n" + totalCost.getMoneyString(true) + "\n", ""});
}

void BakeryManagement::ApplySave() {
    // Priced afresh, as ButtonSave's figure may be old by the time the popup is answered.
    UpdateTotalCost();
    if (totalCost.canAfford(0, 1)) {
        GameController* game = GameController::SharedInstance();
        // The cash may have moved while the question was open: never pay into the red.
        if (!game || !game->playerMoney.canAfford(totalCost)) {
            if (game) game->PopupNotEnoughMoney(totalCost, "to remodel your bakery.");
            return;
        }
        game->playerMoney.takeMoney(totalCost);
    }
    if (ThemeController* controller = ThemeController::SharedInstance()) controller->Save(true);
    // Save(true) has made the previews current, so the total shown here drops to zero.
    UpdateDisplay();
    if (SoundManager* sounds = SoundManager::SharedInstance()) sounds->PlaySound("sell");
    Exit();
}

} // namespace bakery
