/*
 * Gives the session its shared instance and puts the scene into its starting look. Awake switches
 * off the popups, the receipt, the places in the customer queue, the rush-hour banner and the
 * doorway, speed-up and TV objects; Start then loads the data before it sets up advertising. The
 * screen helpers go through MainStateController and cope with its absence by returning an empty
 * name or doing nothing.
 */
#include "core/GameController.h"

#include "catalog/Catalog.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "core/GamePrefs.h"
#include "core/MainStateController.h"
#include "platform/system/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SharedInstance.h"
#include "platform/system/ResettableStatics.h"
#include "platform/ui/ShowHide.h"

namespace bakery {

namespace {

// A pause belongs to the run whose advertisement set it.
const ResetsWith kResetStatics([] { GameController::isPaused = false; });

} // namespace

GameController* GameController::SharedInstance() {
    static bakery::SharedInstance<GameController> shared;
    return shared.Get();
}

void GameController::Awake() {
    if (Scene* s = GetScene())
        for (GameObject* popup : s->FindWithTag("Popup", true)) popup->SetActive(false);
    if (ovens.empty()) Log::Error("GameController: No assigned ovens!");
    SetShown(orderReceipt, false);
    if (GameObject* queue = customerQueue.Get())
        for (const auto& place : queue->Children()) place->SetActive(false);
    // What gets hidden is the label's parent, so moving the label under another object in the
    // scene would switch that object off instead.
    if (GameObject* label = rushHourText.Get())
        if (GameObject* banner = label->Parent()) banner->SetActive(false);
    for (const auto* object : {&objFirstOvenDoorwayTop, &objFirstOvenDoorwayBottom, &objSecondOvenDoorwayTop,
                               &objSecondOvenDoorwayBottom, &objSpeedUpOvensButton, &objTV_NoInternet, &objTV_NoAds})
        SetShown(*object, false);
}

void GameController::Start() {
    LoadData();
    SetUpAdvertising();
}

void GameController::Print(const std::string& msg) { Log::Info(msg); }

std::string GameController::CurrentStateName() {
    const MainStateController* states = MainStateController::SharedInstance();
    return states ? states->GetStateName() : std::string();
}

// Setting the current name again relies on SetState accepting the state it is already in.
void GameController::EnterStateAgain() {
    if (MainStateController* states = MainStateController::SharedInstance()) states->SetState(states->GetStateName());
}

} // namespace bakery
