/*
 * Runs one oven from empty through a short pending start to baking and ready, and keeps the batch
 * in the preferences so that it survives a reload. StartBaking reserves the oven and PutBatchIn
 * puts the batch in; UpdateSecond then counts down until SelectOven can offer the finished batch,
 * and Empty returns the oven to its free state. With nothing pending, no item means free, an item
 * with seconds left is baking and an item at zero is ready. Init sets up the visuals from that
 * state, UpdateUI refreshes them as seconds pass.
 */
#include "kitchen/Oven.h"

#include <algorithm>

#include "catalog/BakedItem.h"
#include "catalog/Catalog.h"
#include "core/GameController.h"
#include "core/TextFormat.h"
#include "core/GamePrefs.h"
#include "core/Statistics.h"
#include "kitchen/POPUP_CookBook.h"
#include "kitchen/POPUP_CurrentlyBaking.h"
#include "kitchen/POPUP_FromOvenToBakery.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShowHide.h"
#include "ui/SoundManager.h"

namespace bakery {
namespace {} // namespace

// The lock is read from the scene: an oven is locked while its grandparent object is inactive.
// With no grandparent it counts as unlocked.
bool Oven::isOvenLocked() const {
    const GameObject* parent = GetGameObject()->Parent();
    const GameObject* container = parent ? parent->Parent() : nullptr;
    return container && !container->ActiveInHierarchy();
}

void Oven::Awake() {
    if (!buttonOvenDoor) buttonOvenDoor = Ref<Button>(GetGameObject()->GetComponent<Button>());
    SetShown(ovenLight.Get(), false);
    SetShown(UIBubble.Get(), false);
    // Only a warning, but the save keys are built from the ID, so each oven needs its own or it
    // shares another's saved batch.
    if (ovenID <= 0) {
        const GameObject* parent = GetGameObject()->Parent();
        Log::Warning((parent ? parent->name : std::string()) + "/" + GetGameObject()->name + ": Oven ID is null.");
    }
}

void Oven::OnEnable() {
    if (GameController::CurrentStateName() != GameController::STATE_KITCHEN) return;
    LoadOvenData();
    Init();
}

void Oven::OnDisable() {
    // Hiding the kitchen would end the pending start and lose the ingredients already
    // taken for it, so the batch goes in now instead.
    if (pendingItem_) PutBatchIn();
}

void Oven::LoadOvenData() {
    PreferenceStore& prefs = GamePrefs();
    const std::string hash = prefs.GetString(OvenItemKey(ovenID), "");
    if (hash.empty()) return;
    const Catalog* catalog = Catalog::SharedInstance();
    const BakedItem* item = catalog ? catalog->FindFromHash<BakedItem>(hash) : nullptr;
    if (!item) {
        Log::Warning("Oven " + std::to_string(ovenID) + ": saved product '" + hash + "' is not in the catalog");
        return;
    }
    itemBaking_ = item;
    // A damaged save may hold any number: below zero is simply ready, and no batch
    // can have more left than a whole bake.
    const int32_t saved = prefs.GetInt(OvenTimeKey(ovenID), item->BakeTime());
    // With a 60 second bake, a saved 500 becomes 60 and -5 becomes 0. The inner max keeps the
    // upper bound from dropping below 0, which std::clamp does not allow.
    timeRemaining_ = std::clamp(saved, 0, std::max(item->BakeTime(), 0));
    Log::Info("Oven " + std::to_string(ovenID) + " holds " + item->itemName + " with " +
              std::to_string(timeRemaining_) + " seconds left");
}

void Oven::Init() {
    Button* door = buttonOvenDoor.Get();
    if (!itemBaking_) {
        SetShown(ovenLight.Get(), false);
        SetShown(UIBubble.Get(), false);
        if (door) door->SetInteractable(true);
        return;
    }
    if (door) door->SetInteractable(false);
    SetShown(ovenLight.Get(), true);
    SetShown(UIBubble.Get(), true);
    // A full timer means no second has passed yet, so the start sound plays; a batch reloaded at
    // 40 of 60 skips it.
    if (timeRemaining_ == itemBaking_->BakeTime()) {
        if (AudioSourceComponent* start = audioOvenStart.Get()) start->Play();
    } else if (timeRemaining_ <= 0) {
        SetShown(ovenLight.Get(), false);
        if (door) door->SetInteractable(true);
    }
    if (Animator* bubble = UIBubble.Get()) bubble->SetBool("Active", timeRemaining_ > 0);
    if (Image* icon = uiBubbleIcon.Get()) icon->sprite = itemBaking_->icon;
    if (Label* text = uiBubbleText.Get()) text->SetText(GetBubbleText());
}

// Does nothing once at zero, so the step from 1 to 0 rings the bell once. A hidden oven still
// counts and saves; only UpdateUI is skipped, and Init catches up when the kitchen is shown.
void Oven::UpdateSecond() {
    if (!itemBaking_ || timeRemaining_ <= 0) return;
    --timeRemaining_;
    SaveOvenData();
    if (timeRemaining_ == 0) {
        Log::Info("Oven " + std::to_string(ovenID) + ": " + itemBaking_->itemName + " ready");
        if (SoundManager* sounds = SoundManager::SharedInstance()) sounds->PlaySound("bell");
    }
    if (IsActiveInHierarchy()) UpdateUI();
}

std::string Oven::GetBubbleText() const {
    if (itemBaking_ && timeRemaining_ <= 0) return "READY!";
    return secondsToTimeString(timeRemaining_);
}

void Oven::UpdateUI() {
    if (Label* text = uiBubbleText.Get()) text->SetText(GetBubbleText());
    if (Animator* bubble = UIBubble.Get()) bubble->SetBool("Active", !itemBaking_ || timeRemaining_ > 0);
    AudioSourceComponent* start = audioOvenStart.Get();
    AudioSourceComponent* loop = audioOvenLoop.Get();
    if (timeRemaining_ <= 0) {
        if (AudioSourceComponent* end = audioOvenEnd.Get()) end->Play();
        if (loop) loop->Stop();
        if (Animator* light = ovenLight.Get()) light->SetTrigger("Off");
        if (Button* door = buttonOvenDoor.Get()) door->SetInteractable(true);
        return;
    }
    if (start && start->IsPlaying() && start->TimePlayed() > START_SOUND_LIMIT) start->Stop();
    // Asked again after the possible Stop, so the loop can begin in the same call that cuts the
    // start sound.
    const bool startPlaying = start && start->IsPlaying();
    if (loop && !loop->IsPlaying() && !startPlaying) loop->Play();
}

void Oven::SpeedUpOven() {
    if (!canBeSpedUp()) return;
    Log::Info("Speeding up oven...");
    timeRemaining_ = SPEED_UP_SECONDS;
    // The kitchen reloads its ovens from the save whenever it is shown.
    SaveOvenData();
    if (Label* text = uiBubbleText.Get()) text->SetText(GetBubbleText());
}

void Oven::SelectOven() {
    GameController* game = GameController::SharedInstance();
    // A batch is due within the second: the oven is taken, not free for another recipe.
    if (pendingItem_) return;
    if (!itemBaking_) {
        OpenPopup();
        return;
    }
    if (timeRemaining_ > 0) {
        POPUP_CurrentlyBaking* popup = game ? game->currentlyBaking.Get() : nullptr;
        // A popup that is already open is left as it is, not initialised again.
        if (!popup || popup->GetGameObject()->ActiveSelf()) return;
        popup->GetGameObject()->SetActive(true);
        popup->Init(this);
        return;
    }
    POPUP_FromOvenToBakery* popup = game ? game->fromOvenToBakery.Get() : nullptr;
    if (!popup) {
        Log::Error("Oven " + std::to_string(ovenID) + ": no from-oven-to-bakery popup in the scene");
        return;
    }
    popup->GetGameObject()->SetActive(true);
    popup->Init(this);
}

void Oven::OpenPopup() {
    GameController* game = GameController::SharedInstance();
    GameObject* cookbook = game ? game->cookBook.Get() : nullptr;
    if (!cookbook) {
        Log::Warning("Oven " + std::to_string(ovenID) + ": no cookbook in this scene");
        return;
    }
    // Set before activation, so code that runs as the cookbook opens already finds this oven.
    POPUP_CookBook::selectedOven = Ref<Oven>(this);
    cookbook->SetActive(true);
}

// True means that the oven took the batch; on false its state and its save are unchanged.
bool Oven::StartBaking(const BakedItem* bakedItem) {
    if (!bakedItem) return false;
    if (itemBaking_ || pendingItem_) {
        Log::Warning("Oven not available?");
        return false;
    }
    pendingItem_ = bakedItem;
    // The ingredients are already out of the pantry: the batch is saved with them, in
    // this frame, so a game stopped within the start delay comes back with it baking.
    PreferenceStore& prefs = GamePrefs();
    prefs.SetString(OvenItemKey(ovenID), bakedItem->hashName);
    prefs.SetInt(OvenTimeKey(ovenID), bakedItem->BakeTime());
    Invoke(START_DELAY, [this] { PutBatchIn(); });
    // A hidden oven runs no delayed action: the batch goes in at once.
    if (!IsActiveInHierarchy()) PutBatchIn();
    return true;
}

// Reached from the delayed call, from OnDisable or straight from StartBaking. Clearing
// pendingItem_ at once lets whichever comes first do the work; a later call finds null and
// returns.
void Oven::PutBatchIn() {
    const BakedItem* item = pendingItem_;
    pendingItem_ = nullptr;
    if (!item) return;
    if (itemBaking_) {
        Log::Warning("Oven not available?");
        return;
    }
    itemBaking_ = item;
    timeRemaining_ = item->BakeTime();
    // Needs itemBaking_ set first, as SaveOvenData writes nothing for an empty oven.
    SaveOvenData();
    Statistics::RecordBatch(item->hashName);
    GamePrefs().Flush();
    Init();
}

void Oven::TrashBatch() {
    if (!itemBaking_) return;
    // A finished batch is not thrown away here; SelectOven opens the popup that moves it to the
    // bakery.
    if (timeRemaining_ <= 0) {
        SelectOven();
        return;
    }
    Empty();
}

void Oven::ResetOven() { Empty(); }

void Oven::BatchMoved() {
    // Ignored unless the batch is done, so an early call cannot lose one that is still baking.
    if (isDoneBaking()) Empty();
}

void Oven::Empty() {
    itemBaking_ = nullptr;
    timeRemaining_ = 0;
    if (AudioSourceComponent* loop = audioOvenLoop.Get()) loop->Stop();
    // Without this the next OnEnable in the kitchen would load the old batch back in. Init comes
    // last so that it draws the emptied state.
    ClearOvenData();
    Init();
}

// An empty oven leaves its keys as they are; removing them is ClearOvenData's job.
void Oven::SaveOvenData() {
    if (!itemBaking_) return;
    PreferenceStore& prefs = GamePrefs();
    prefs.SetString(OvenItemKey(ovenID), itemBaking_->hashName);
    prefs.SetInt(OvenTimeKey(ovenID), timeRemaining_);
}

void Oven::ClearOvenData() {
    PreferenceStore& prefs = GamePrefs();
    prefs.DeleteKey(OvenItemKey(ovenID));
    prefs.DeleteKey(OvenTimeKey(ovenID));
    prefs.Flush();
}

} // namespace bakery
