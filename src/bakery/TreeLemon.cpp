/*
 * Ripens a lemon tree while it is enabled and trades its lemons for juice in the pantry. Update
 * gathers frame time into whole counted minutes, saves the count and sets the ripe flag at the
 * limit; CollectLemons clears both flag and count once the pantry has taken the juice. The growth
 * fields are static, so leaving a scene does not lose them, and OnEnable derives the ripe flag
 * from the saved count again.
 */
#include "bakery/TreeLemon.h"

#include <utility>

#include "catalog/Catalog.h"
#include "catalog/IngredientItem.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "core/GameController.h"
#include "core/GamePrefs.h"
#include "core/PopupRequest.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Log.h"
#include "platform/system/ResettableStatics.h"
#include "platform/ui/Image.h"

namespace bakery {

namespace {

// The tree grows across scenes within a run.
const ResetsWith kResetStatics([] { TreeLemon::ResetGrowth(); });

} // namespace

std::string TreeLemon::DataKey() { return std::string(GameController::DATA_PREFIX_PLAYER) + DATA_KEY; }

// Leaves the saved count alone, so lemons that were ripe before a restart are found again by
// OnEnable.
void TreeLemon::ResetGrowth() {
    timer = 0;
    timeCount = 0;
    hasLemons = false;
}

void TreeLemon::Awake() {
    // An image assigned beforehand is kept; otherwise the one on the same object is used.
    if (!treeImage) treeImage = GetGameObject()->GetComponent<Image>();
}

void TreeLemon::OnEnable() {
    // Only compared: a new run counts its minutes from nothing again.
    hasLemons = GamePrefs().GetInt(DataKey(), 0) >= SECONDS_TO_LEMONS;
    ShowPicture();
}

void TreeLemon::Update(float dt) {
    if (hasLemons) return;
    timer += dt;
    if (timer < SECONDS_PER_COUNT) return;
    timer = 0;
    // Thirty counts of 60 reach 1800. The count written is this run's own: with 1200 saved by an
    // earlier run, the first minute overwrites it with 60.
    timeCount += int32_t(SECONDS_PER_COUNT);
    GamePrefs().SetInt(DataKey(), timeCount);
    if (timeCount < SECONDS_TO_LEMONS) return;
    Log::Info("Your tree has produced lemons!");
    hasLemons = true;
    ShowPicture();
}

void TreeLemon::CollectLemons() {
    if (!hasLemons) return;
    const Catalog* catalog = Catalog::SharedInstance();
    const IngredientItem* juice = catalog ? catalog->FindFromHash<IngredientItem>(LEMON_JUICE) : nullptr;
    if (!juice) {
        Log::Error(std::string("TreeLemon: no ingredient '") + LEMON_JUICE +
                   "' in the catalog; the lemons stay on the tree");
        return;
    }
    InventorySystem* pantry = Inventory::Pantry();
    // A full pantry says so itself and changes nothing: the lemons wait on the tree.
    if (!pantry || !pantry->Add(juice, juice->divisor * juice->regularOptionQuantity, true)) return;

    // Reset only after the pantry accepted the juice, so a failed attempt costs nothing. The key
    // must go too, or the next OnEnable would read 1800 and bring the lemons back.
    timeCount = 0;
    hasLemons = false;
    GamePrefs().DeleteKey(DataKey());
    ShowPicture();
    PopupRequest made;
    made.buttonThemeR = PopupButtonTheme::Normal;
    made.textButtonR = "OKAY";
    made.textTitle = "You made " + juice->itemName + "!";
    made.mainText = "You have collected lemons from your tree and made lemon juice,\nwell done!";
    made.icon = juice->icon;
    RequestPopup(std::move(made));
}

void TreeLemon::ShowPicture() {
    if (Image* image = treeImage.Get()) image->sprite = hasLemons ? treeLemons : treeNormal;
}

} // namespace bakery
