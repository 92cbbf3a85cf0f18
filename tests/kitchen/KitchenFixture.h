#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/headless/NullAudio.h"
#include "core/GameContentFixture.h"
#include "core/MainStateController.h"
#include "kitchen/Oven.h"
#include "kitchen/POPUP_CurrentlyBaking.h"
#include "kitchen/POPUP_FromOvenToBakery.h"
#include "platform/audio/AudioService.h"
#include "platform/content/Archive.h"
#include "platform/content/ArchiveSource.h"
#include "ui/SoundManager.h"

namespace bakery::test {

// The session of the catalog fixture with the shipped oven places, oven popups,
// popup manager and sound manager, a kitchen screen showing the ovens, and
// NullAudio playing the built sounds so a test can read what was played.
struct KitchenSession : ContentSession {
    NullAudio audio{[this] { return engine.Clock().time; }};
    std::vector<Oven*> ovens;
    GameObject* kitchen = nullptr;
    POPUP_CurrentlyBaking* baking = nullptr;
    POPUP_FromOvenToBakery* move = nullptr;
    GameObject* popups = nullptr;

    KitchenSession() {
        AssetStore::Current().Unmount("sounds");
        auto archive = std::make_shared<Archive>();
        if (archive->OpenFile(std::string(BAKERY_BINARY_DIR) + "/archives/bakery/1/Android/sounds"))
            AssetStore::Current().Mount("sounds", std::make_shared<ArchiveSource>(archive));
        AudioService::Set(&audio);
        GameController::isPaused = false;
    }
    ~KitchenSession() {
        engine.ResetScene(""); // every source goes before the audio system
        AudioService::Set(nullptr);
        AssetStore::Current().Unmount("sounds");
        GameController::isPaused = false;
    }

    // `count` oven places (the first `open` of them open), the kitchen as the current
    // screen, and the first frame (the session's load) run.
    void Begin(int count = 2, int open = 2) {
        Build();
        Place("SoundManager");
        popups = Place("PopupManager");
        baking = Place("CurrentlyBakingPopup")->GetComponent<POPUP_CurrentlyBaking>();
        move = Place("FromOvenToBakeryPopup")->GetComponent<POPUP_FromOvenToBakery>();
        kitchen = scene.CreateObject("Kitchen");
        for (int i = 0; i < count; ++i) {
            GameObject* place = Place("OvenStation");
            place->SetParent(kitchen);
            place->name = "Oven" + std::to_string(i + 1);
            Oven* oven = place->Find("Container/Stand/Oven")->GetComponent<Oven>();
            oven->ovenID = i + 1;
            if (i >= open) place->Find("Container")->SetActive(false);
            ovens.push_back(oven);
            controller->ovens.push_back(Ref<Oven>(oven));
        }
        controller->currentlyBaking = baking;
        controller->fromOvenToBakery = move;
        GameObject* states = scene.CreateObject("States");
        auto* main = states->AddComponent<MainStateController>();
        main->stateObjects = {{"bakery", {}}, {"kitchen", {Ref<GameObject>(kitchen)}}};
        main->startingStateName = "kitchen";
        baking->GetGameObject()->SetActive(false);
        move->GetGameObject()->SetActive(false);
        engine.Step(1.0f / 60);
    }

    // A batch of `hash` in oven i, in after its one-second delay.
    Oven* Baking(const std::string& hash, size_t i = 0) {
        EXPECT_TRUE(ovens[i]->StartBaking(Baked(hash)));
        engine.RunFor(1.0);
        EXPECT_EQ(ovens[i]->BakingItem(), Baked(hash));
        return ovens[i];
    }

    int Plays(const std::string& clip) const {
        int n = 0;
        for (const PlayRecord& p : audio.Plays()) n += p.clip == clip;
        return n;
    }

    Label* Bubble(size_t i) const { return ovens[i]->uiBubbleText.Get(); }
    GameObject* Door(const std::string& path) const { return kitchen->Find(path); }
};

} // namespace bakery::test
