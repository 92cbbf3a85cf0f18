/*
 * Exercises the controller's life cycle against an in-memory session: first start, loading,
 * saving, autosave and recovery from damaged data. Most tests build the session, step one frame so
 * that loading runs, change the controller's public state, and then compare the preference store,
 * the log or the scene. Loading supplies defaults for absent keys, and saving writes just the
 * values that changed. The order matters throughout, since a store or a listener must be in place
 * before the first frame.
 */
#include "core/GameController.h"

#include <gtest/gtest.h>

#include <functional>

#include "catalog/CatalogFixture.h"

using namespace bakery;
using namespace bakery::test;

namespace {

struct Session : SessionTest {
    using SessionTest::SessionTest;
    // Creation and first activation: Awake at once, Start (LoadData) in the first frame.
    void Begin() {
        Build();
        engine.Step(0.016f);
    }
};

} // namespace

TEST(GameController, NewGameFromAnEmptyStore) {
    Session t;
    int finished = 0;
    t.Build();
    // Connected between Build and the first Step because loading runs in that frame; calling Begin
    // here would raise the event before anyone listened.
    ScopedConnection c = t.controller->OnFinishedLoadingData.Add([&] {
        ++finished;
        EXPECT_TRUE(t.pantry->isLoaded) << "raised after the inventories loaded";
    });
    t.engine.Step(0.016f);

    EXPECT_EQ(finished, 1);
    // This flag marks the store as belonging to a started game, which keeps a later start from
    // repeating the new-game setup.
    EXPECT_EQ(t.store->GetInt("PlayerNewGame"), 1);
    EXPECT_EQ(t.Baked("cookies")->howManyStars(), 1);
    EXPECT_EQ(t.Baked("loaf")->howManyStars(), 1);
    EXPECT_EQ(t.Baked("brownies")->howManyStars(), 0);
    EXPECT_EQ(t.controller->playerMoney.getMoneyString(true), "$500.00");
    EXPECT_EQ(t.controller->tipJar.getMoneyString(true), "$0.00");
    EXPECT_EQ(t.controller->playerLevel.level, 1);
    EXPECT_EQ(t.controller->playerLevel.experience, 0);
    EXPECT_FALSE(t.store->HasKey("PlayerMoneyDollars")) << "new-game cash comes from the load default";

    // cookies: flour 10, sugar 4; loaf: flour 12, eggs 1, eggs 1. Flour is never given; each use adds
    // divisor x regular option quantity.
    EXPECT_EQ(t.pantry->Count("flour"), 0);
    EXPECT_EQ(t.pantry->Count("sugar"), 4 * 9);
    EXPECT_EQ(t.pantry->Count("eggs"), 2 * 12);
    EXPECT_TRUE(Log::Contains("New game detected! - setting up game..."));
    EXPECT_TRUE(Log::Contains("Unlocking recipe: Cookies"));
    EXPECT_TRUE(Log::Contains("*** Finished Loading Player Data ***"));
}

TEST(GameController, ASecondStartKeepsWhatWasSaved) {
    std::unique_ptr<PreferenceStore> saved;
    {
        // The inner scope destroys the first session before the second is built, so the two never
        // share global state. The store is moved out first and therefore outlives it.
        Session first;
        first.Begin();
        first.controller->playerMoney.takeMoney(123, 45);
        first.controller->playerLevel.AddXP(120);
        first.controller->SaveData();
        saved = std::move(first.store);
    }
    Session second;
    second.store = std::move(saved);
    // The assignment above replaced the store that the session came with, so the current-store
    // pointer must be aimed at the new object before Begin loads from it.
    PreferenceStore::SetCurrent(second.store.get());
    second.Begin();
    EXPECT_FALSE(Log::Contains("New game detected!"));
    // $500.00 less $123.45 leaves $376.55. The 120 experience points pay the 100 that level 1 asks
    // for, leaving 20 at level 2.
    EXPECT_EQ(second.controller->playerMoney.getMoneyString(true), "$376.55");
    EXPECT_EQ(second.controller->playerLevel.level, 2);
    EXPECT_EQ(second.controller->playerLevel.experience, 20);
    EXPECT_EQ(second.pantry->Count("sugar"), 36) << "the start pantry is not given twice";
}

TEST(GameController, SaveWritesOnlyChangedValuesAndFlushesOnlyThen) {
    Session t;
    t.Begin();
    t.store->SetInt("Unrelated", 1); // pending until a flush or the frame's commit
    Log::Clear();
    // The starting cash has no key in the store yet, but it has not changed since loading, so it
    // does not count as something to save. The unrelated pending value shows whether a flush took
    // place.
    t.controller->SaveData();
    EXPECT_FALSE(Log::Contains(" Saved."));
    EXPECT_TRUE(t.store->HasPendingChanges()) << "nothing changed: no flush";

    // Only the cents differ from what was loaded, so the dollars keep their default and their key
    // stays unwritten.
    t.controller->playerMoney.cents = 5;
    t.controller->SaveData();
    EXPECT_TRUE(Log::Contains("PlayerMoneyCents Saved."));
    EXPECT_FALSE(Log::Contains("PlayerMoneyDollars Saved."));
    EXPECT_FALSE(Log::Contains("PlayerLevel Saved."));
    EXPECT_EQ(t.store->GetInt("PlayerMoneyCents"), 5);
    EXPECT_FALSE(t.store->HasPendingChanges()) << "a change flushes";
}

TEST(GameController, CashOfZeroIsSavedAndComesBack) {
    Session t;
    t.Begin();
    t.controller->playerMoney.takeMoney(500, 0);
    t.controller->tipJar.addMoney(0, 40);
    t.controller->SaveData();
    // The fallback of -1 tells a stored zero from a missing key. The difference matters on
    // loading, where missing cash becomes $500 but a saved zero must stay zero.
    EXPECT_EQ(t.store->GetInt("PlayerMoneyDollars", -1), 0);
    t.controller->LoadData();
    EXPECT_EQ(t.controller->playerMoney.getMoneyString(true), "$0.00");
    EXPECT_EQ(t.controller->tipJar.getMoneyString(true), "$0.40");
}

TEST(GameController, AutosaveEveryTenSecondsAndOnTheFrameAfterTriggerSave) {
    Session t;
    t.Begin();
    t.controller->playerMoney.addMoney(1, 0);
    // With the first frame, the clock stands at about 9 seconds here, short of the 10-second
    // autosave, and at about 10.5 after the next run. Cash changed directly on playerMoney waits
    // for that save.
    t.engine.RunFor(9.0, 0.5f);
    EXPECT_FALSE(t.store->HasKey("PlayerMoneyDollars"));
    t.engine.RunFor(1.5, 0.5f);
    EXPECT_EQ(t.store->GetInt("PlayerMoneyDollars"), 501);

    t.controller->playerMoney.addMoney(1, 0);
    t.controller->TriggerSave();
    t.engine.Step(0.016f);
    EXPECT_EQ(t.store->GetInt("PlayerMoneyDollars"), 502);
    // A triggered save also restarts the full countdown, so the next autosave is a whole interval
    // away.
    EXPECT_FLOAT_EQ(t.controller->saveTimer, GameController::AUTO_SAVE_EVERY);
}

TEST(GameController, CreationHidesPopupsReceiptQueueAndBanner) {
    Session t;
    // The controller's references are assigned after AddComponent, so the batch must stay open
    // until all of them are set. No frame is stepped here: the hiding has to happen during
    // creation.
    t.scene.BeginBatch();
    GameObject* ui = t.scene.CreateObject("UI");
    GameObject* popup = ui->CreateChild("CookBook");
    popup->tag = "Popup";
    GameObject* hiddenPopup = t.scene.CreateObject("Hidden");
    hiddenPopup->SetActive(false);
    hiddenPopup->CreateChild("Shop")->tag = "Popup";
    GameObject* receipt = ui->CreateChild("Receipt");
    GameObject* queue = ui->CreateChild("Queue");
    GameObject* place1 = queue->CreateChild("Place1");
    GameObject* place2 = queue->CreateChild("Place2");
    GameObject* banner = ui->CreateChild("RushHour");
    GameObject* label = banner->CreateChild("Text");
    GameObject* speedUp = ui->CreateChild("SpeedUp");
    auto* controller = t.scene.CreateObject("GameController")->AddComponent<GameController>();
    controller->orderReceipt = receipt;
    controller->customerQueue = queue;
    controller->rushHourText = label;
    controller->objSpeedUpOvensButton = speedUp;
    t.scene.EndBatch();

    // ActiveSelf reads an object's own flag, so the popup under the inactive parent must have been
    // switched off itself, not merely be hidden by its parent.
    for (GameObject* o : {popup, hiddenPopup->Child(0), receipt, place1, place2, banner, speedUp})
        EXPECT_FALSE(o->ActiveSelf()) << o->Path();
    // For the queue, the places are hidden but their container stays active. For the rush-hour
    // text it is the reverse: the parent banner is hidden and the label keeps its own flag.
    EXPECT_TRUE(queue->ActiveSelf());
    EXPECT_TRUE(label->ActiveSelf());
}

TEST(GameController, RecipeCatchUpButtonWhenRecipeStepsAreOwed) {
    Session t;
    t.Begin();
    GameObject* button = t.scene.CreateObject("CatchUp");
    t.controller->objRecipeCatchUp = button;
    const struct {
        // Four recipes with up to three stars each make 12 steps. The button shows while the steps
        // unlocked are fewer than both the player's level and 12: 3 steps are enough at level 3
        // but one short at level 4, and 12 steps owe nothing even at level 50.
        int cookiesStars, others, level;
        bool shown;
    } cases[] = {
        {3, 0, 3, false},  // 3 of 12 unlocked at level 3
        {3, 0, 4, true},   // owed a step
        {3, 0, 100, true}, // at the top, recipes remain to be bought
        {3, 3, 50, false}, // 12 of 12
        {3, 3, 100, false},
    };
    for (const auto& c : cases) {
        t.SetStars("cookies", c.cookiesStars);
        for (const char* h : {"brownies", "shortbread", "loaf"}) t.SetStars(h, c.others);
        t.controller->playerLevel.level = c.level;
        t.controller->UnlockedRecipeCountCheck();
        EXPECT_EQ(button->ActiveSelf(), c.shown) << c.cookiesStars << "/" << c.others << " at level " << c.level;
    }
    EXPECT_TRUE(Log::Contains("You have an unlocked total recipe count (including star levels) of 12 out of 12"));
}

TEST(GameController, DamagedSavesAreHandledAsTheRulesSay) {
    Session t;
    // Marks the game as already started, so no starter recipes or ingredients are added and the
    // pantry holds just what the keys below describe.
    t.store->SetInt("PlayerNewGame", 1);
    t.store->SetInt("PlayerRecipeLevel_cookies", 9);         // above 3
    t.store->SetFloat("PlayerPriceOffset_cookies", 1000.0f); // far above the band
    t.store->SetString("Pantry1ItemHash", "vanished");       // item gone from the catalog
    t.store->SetInt("Pantry1Quantity", 4);
    t.store->SetString("Pantry2ItemHash", "sugar");
    t.store->SetInt("Pantry2Quantity", 4);
    t.Begin();

    EXPECT_EQ(t.Baked("cookies")->GetFullRecipe().recipeSteps.size(), 4u) << "reads as 3 stars";
    EXPECT_EQ(t.Baked("cookies")->getPriceWithMarkup(false).getMoneyString(true), "$12.00") << "upper bound";
    EXPECT_FLOAT_EQ(t.store->GetFloat("PlayerPriceOffset_cookies"), 1.2f) << "the cut offset is stored";
    // The total counts the stored level of 9 as it is, even though the recipe itself reads as 3
    // stars; the other recipes add 0.
    EXPECT_TRUE(Log::Contains("You have an unlocked total recipe count (including star levels) of 9 out of 12"));
    ASSERT_EQ(t.pantry->inventory.size(), 1u);
    // The vanished item is dropped without moving the others up: sugar keeps slot 2.
    EXPECT_EQ(t.pantry->inventory[0]->slot, 2);
    EXPECT_TRUE(Log::Contains("ItemHash key found but item returned from Catalog is null!", LogLevel::Warning));
}

TEST(GameController, StartRecipeWithAnUnknownIngredientStillStartsTheGame) {
    // The unknown ingredient comes before sugar in the recipe, so sugar arrives only if the loop
    // continues past the error. Its amount is divisor 2 times regular option quantity 3, which
    // gives 6.
    Session t(R"({"bakedItemsUnlockedAtStart": ["tart"],
      "ingredientItems": [{"hashName": "flour"}, {"hashName": "sugar", "divisor": 2, "regularOptionQuantity": 3}],
      "bakedItems": [{"hashName": "tart", "itemName": "Tart",
        "MainRecipe": [{"ingredientHashName": "dragonfruit", "quantity": 2}, {"ingredientHashName": "sugar", "quantity": 1}]}]})");
    t.Begin();
    EXPECT_TRUE(Log::Contains("start recipe 'tart' needs unknown ingredient 'dragonfruit'", LogLevel::Error));
    EXPECT_EQ(t.pantry->Count("sugar"), 6) << "the known ingredients still arrive";
    EXPECT_EQ(t.Baked("tart")->howManyStars(), 1);
    EXPECT_EQ(t.controller->playerMoney.dollars, 500);
}

TEST(GameController, InventoriesAfterTheControllerInTheTreeStayLoaded) {
    Session t;
    t.Begin(); // the fixture puts the controller before the inventory objects
    EXPECT_TRUE(t.bakeryInv->isLoaded);
    EXPECT_TRUE(t.snacks->isLoaded);
    EXPECT_EQ(GameController::SharedInstance(), t.controller);
}

// What changes outside the frame's updates (a tip taken at the counter, a delayed
// reward) is in the store by the end of that very frame, before any autosave.
TEST(GameController, TipsExperienceAndDelayedRewardsAreWrittenInTheFrameThatChangesThem) {
    const struct {
        const char* name;
        std::function<void(GameController&)> change;
        // Tips and experience need no waiting, so their run is 0 and the single Step after it must
        // do the writing. The reward runs just past its delay, and $3 on top of the starting $500
        // gives 503.
        double run;
        const char* key;
        int32_t saved;
    } cases[] = {
        {"a tip", [](GameController& c) { c.tipJar.addMoney(0, 40); }, 0, "PlayerTipJarCents", 40},
        {"experience", [](GameController& c) { c.playerLevel.AddXP(7); }, 0, "PlayerExperience", 7},
        {"a delayed reward", [](GameController& c) { c.DelayGiveMoney(Money(3, 0)); },
         GameController::MONEY_REWARD_DELAY + 0.01, "PlayerMoneyDollars", 503},
    };
    for (const auto& c : cases) {
        Session t;
        t.Begin();
        // The timer counts down, so a value far beyond the longest run leaves the write to the
        // change itself.
        t.controller->saveTimer = 1000; // no autosave meanwhile
        c.change(*t.controller);
        t.engine.RunFor(c.run, 0.016f);
        t.engine.Step(0.016f);
        // A key that was never written reads as -1, which matches none of the expected values.
        EXPECT_EQ(t.store->GetInt(c.key, -1), c.saved) << c.name;
    }
}
