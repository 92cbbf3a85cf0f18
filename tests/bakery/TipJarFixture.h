#pragma once
#include <string>

#include "bakery/TipJar.h"
#include "kitchen/KitchenFixture.h"

namespace bakery::test {

// The shipped tip jar on a loaded session whose jar and cash come from the save,
// with the floating money display and the sound and popup managers.
struct TipJarSession : KitchenSession {
    GameObject* root = nullptr;
    TipJar* jar = nullptr;
    GameObject* moneyIncrease = nullptr;
    Label* moneyIncreaseText = nullptr;

    void Begin(int32_t jarDollars, int32_t jarCents, int32_t cashDollars = 500) {
        store->SetInt("PlayerNewGame", 1);
        store->SetInt("PlayerTipJarDollars", jarDollars);
        store->SetInt("PlayerTipJarCents", jarCents);
        store->SetInt("PlayerMoneyDollars", cashDollars);
        Build();
        Place("SoundManager");
        popups = Place("PopupManager");
        moneyIncrease = scene.CreateObject("MoneyIncrease");
        moneyIncreaseText = moneyIncrease->AddComponent<Label>();
        moneyIncrease->SetActive(false);
        controller->objMoneyIncrease = moneyIncrease;
        controller->moneyIncreaseText = moneyIncreaseText;
        // Shown before the session loads: the jar learns the loaded amount from the
        // controller's finished-loading event.
        root = Place("TipJar");
        jar = root->GetComponent<TipJar>();
        engine.Step(1.0f / 60);
    }

    std::string Total() const { return LabelAt(root, "Spinner/TipMoney")->GetText(); }
    std::string Change() const { return LabelAt(root, "Spinner/ChangedBy")->GetText(); }
    bool SpinnerShown() const { return root->Find("Spinner")->ActiveSelf(); }
    bool SignShown() const { return root->Find("Sign")->ActiveSelf(); }
    std::string Picture() const {
        GameObject* money = root->Find("Money");
        return money->ActiveSelf() ? money->GetComponent<Image>()->sprite : "";
    }
    std::string Cash() const { return controller->playerMoney.getMoneyString(true); }
    std::string Jar() const { return controller->tipJar.getMoneyString(true); }
    // Cents of cash plus jar as the save holds them now.
    int64_t SavedCents() const {
        return int64_t(store->GetInt("PlayerMoneyDollars", 500)) * 100 + store->GetInt("PlayerMoneyCents", 0) +
               int64_t(store->GetInt("PlayerTipJarDollars", 0)) * 100 + store->GetInt("PlayerTipJarCents", 0);
    }
    // The first tap asks, the second collects.
    void AskAndCollect() {
        jar->CollectTips();
        jar->CollectTips();
    }
    void Tip(int32_t d, int32_t c) { controller->tipJar.addMoney(d, c); }
};

} // namespace bakery::test
