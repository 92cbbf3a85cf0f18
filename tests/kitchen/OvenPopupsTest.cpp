/*
 * Exercises the two popups an oven opens when it is selected: one for a batch still baking, with
 * its countdown and trash button, and one for a ready batch that can be moved to the bakery. Most
 * tests write an oven's item and time keys into the store before the session begins, since its
 * first frame loads the ovens from there. They then select the oven, click the popup's buttons and
 * run the engine past the animation or delay in question. Results are read from the oven, the
 * bakery inventory, the saved keys and the player's experience.
 */
#include <gtest/gtest.h>

#include "kitchen/KitchenFixture.h"
#include "platform/ui/Image.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// A ready batch of cookies in the first oven, from the save.
struct ReadySession : KitchenSession {
    // The keys must be written before Begin, which runs the loading frame. A saved time of 0 makes
    // the batch ready at once, so no baking has to be waited for.
    void BeginReady(const std::string& hash = "cookies") {
        store->SetString(OvenItemKey(1), hash);
        store->SetInt(OvenTimeKey(1), 0);
        Begin();
    }
    Label* MoveText(const std::string& path) const { return LabelAt(move->GetGameObject(), "Panel/" + path); }
    // Presses nothing itself: it only gives an exit animation already under way the time to hide
    // the popup.
    void Close() { engine.RunFor(0.5); }
};

} // namespace

TEST(POPUP_CurrentlyBaking, ShowsTheBatchAndCountsDownAboutOnceASecond) {
    KitchenSession t;
    t.store->SetInt("PlayerNewGame", 1); // a new game would set the start recipes to one star
    t.SetStars("cookies", 2);
    t.store->SetString(OvenItemKey(1), "cookies");
    t.store->SetInt(OvenTimeKey(1), 75);
    t.Begin();
    // Starts the controller's second half way through, so the ovens tick half a second out of step
    // with the popup's own refresh.
    t.controller->secondTimer = 0.5f;
    t.ovens[0]->SelectOven();
    GameObject* popup = t.baking->GetGameObject();
    ASSERT_TRUE(popup->ActiveSelf());
    EXPECT_EQ(LabelAt(popup, "Panel/TitleBar/Label")->GetText(), "Cookies");
    EXPECT_EQ(LabelAt(popup, "Panel/Makes")->GetText(), "12");
    // Cookies take 480 seconds in the oven, shown as 8 with the unit in a label of its own.
    EXPECT_EQ(LabelAt(popup, "Panel/BakeTime")->GetText(), "8");
    EXPECT_EQ(LabelAt(popup, "Panel/BakeTimeScale")->GetText(), "MIN");
    EXPECT_EQ(LabelAt(popup, "Panel/Timer")->GetText(), "1 min 15 secs ");
    const char* stars[] = {"kitchen_star_on", "kitchen_star_on", "kitchen_star_off"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(popup->Find("Panel/Stars/Star" + std::to_string(i + 1))->GetComponent<Image>()->sprite, stars[i]);
    // The controller's timer goes from 0.5 past 1 and the oven drops to 74, while the popup has
    // counted only 0.6 seconds. At 1.1 seconds the popup refreshes and reads 74; the oven's next
    // tick is not due until 1.5.
    t.engine.RunFor(0.6);
    EXPECT_EQ(t.ovens[0]->TimeRemaining(), 74);
    EXPECT_EQ(LabelAt(popup, "Panel/Timer")->GetText(), "1 min 15 secs ") << "the popup refreshes on its own second";
    t.engine.RunFor(0.5);
    EXPECT_EQ(LabelAt(popup, "Panel/Timer")->GetText(), "1 min 14 secs ");

    t.ovens[0]->SelectOven(); // already shown: nothing
    EXPECT_TRUE(popup->ActiveSelf());
    t.baking->ButtonClosePopup();
    t.engine.RunFor(0.5);
    EXPECT_FALSE(popup->ActiveSelf()) << "the exit animation hides it";
}

TEST(POPUP_CurrentlyBaking, RefusesAMissingOrEmptyOven) {
    const struct {
        bool withOven;
        const char* message;
        LogLevel level;
    } cases[] = {{false, "Oven is NULL", LogLevel::Error}, {true, "Oven isn't baking?", LogLevel::Warning}};
    for (const auto& c : cases) {
        KitchenSession t;
        t.Begin();
        // The popup is shown first, so finding it hidden afterwards proves that Init closed it.
        t.baking->GetGameObject()->SetActive(true);
        t.baking->Init(c.withOven ? t.ovens[0] : nullptr);
        EXPECT_TRUE(Log::Contains(c.message, c.level)) << c.message;
        EXPECT_FALSE(t.baking->GetGameObject()->ActiveSelf()) << c.message;
    }
}

TEST(POPUP_CurrentlyBaking, ThrowingAwayAsksFirstAndFreesTheOven) {
    KitchenSession t;
    t.Begin();
    Oven* oven = t.Baking("cookies");
    oven->SelectOven();
    t.baking->ButtonTrashBatch();
    GameObject* question = t.popups->Find("Panel");
    ASSERT_TRUE(question->ActiveSelf());
    EXPECT_EQ(LabelAt(question, "TitleBar/Label")->GetText(), "Are you sure?");
    EXPECT_EQ(LabelAt(question, "Text")->GetText(), "Do you want to throw away this batch to free up this oven?");
    EXPECT_EQ(LabelAt(question, "ButtonL/Label")->GetText(), "NO");
    ButtonAt(question, "ButtonL")->Click();
    EXPECT_FALSE(oven->isAvailable()) << "NO keeps the batch";
    // The question needs this time to leave the screen before it is asked again. The same panel
    // serves both questions, so the pointer stays usable.
    t.engine.RunFor(0.5);
    t.baking->ButtonTrashBatch();
    ButtonAt(question, "ButtonR")->Click();
    EXPECT_TRUE(oven->isAvailable());
    EXPECT_FALSE(t.store->HasKey(OvenItemKey(1)));
    t.engine.RunFor(0.5);
    EXPECT_FALSE(t.baking->GetGameObject()->ActiveSelf());
}

// The answer is judged by the oven's state at the moment of confirming, not when the question was
// asked. Two seconds remain at the start and three pass with the question open, so YES meets a
// finished batch and opens the move popup.
TEST(POPUP_CurrentlyBaking, ConfirmingAfterTheBatchFinishedMovesItInsteadOfThrowingItAway) {
    KitchenSession t;
    t.store->SetString(OvenItemKey(1), "cookies");
    t.store->SetInt(OvenTimeKey(1), 2);
    t.Begin();
    t.ovens[0]->SelectOven();
    t.baking->ButtonTrashBatch();
    t.engine.RunFor(3);
    ASSERT_TRUE(t.ovens[0]->isDoneBaking());
    ButtonAt(t.popups->Find("Panel"), "ButtonR")->Click();
    EXPECT_TRUE(t.move->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(t.ovens[0]->isDoneBaking()) << "the batch waits for the move";
}

TEST(POPUP_FromOvenToBakery, MovesTheBatchOnceAndTheExperienceArrivesLater) {
    ReadySession t;
    t.store->SetInt("PlayerGuidemovetobakery", 1); // its marker would write the save too
    t.BeginReady();
    Oven* oven = t.ovens[0];
    oven->SelectOven();
    ASSERT_TRUE(t.move->GetGameObject()->ActiveSelf());
    const int32_t xp = t.Baked("cookies")->getExperience();
    ASSERT_GT(xp, 0);
    EXPECT_EQ(t.MoveText("Makes")->GetText(), "12");
    EXPECT_EQ(t.MoveText("SellsFor")->GetText(), t.Baked("cookies")->getPriceWithMarkup(true).getMoneyString(true));
    EXPECT_EQ(t.MoveText("Experience")->GetText(), "+" + std::to_string(xp) + " Experience");
    EXPECT_TRUE(oven->isDoneBaking()) << "opening the popup does not empty the oven";

    ButtonAt(t.move->GetGameObject(), "Panel/Move")->Click();
    // The second click lands while the popup is still closing. It must not add another 12 cookies
    // or schedule a second reward.
    ButtonAt(t.move->GetGameObject(), "Panel/Move")->Click();
    EXPECT_EQ(t.bakeryInv->Count("cookies"), 12);
    EXPECT_TRUE(oven->isAvailable());
    EXPECT_FALSE(t.store->HasKey(OvenItemKey(1)));
    EXPECT_FALSE(t.store->HasPendingChanges()) << "the emptied oven's keys are flushed";

    GameObject* display = t.scene.CreateObject("XP");
    // The display can be assigned after the move because the reward first touches it about a
    // quarter of a second later.
    t.controller->objXPIncrease = display;
    display->SetActive(false);
    t.engine.RunFor(0.25);
    EXPECT_TRUE(display->ActiveSelf());
    // The grant falls between 1.75 and 1.85 seconds after the move. The three further seconds
    // below would reveal a second grant from the repeated click.
    t.engine.RunFor(1.5);
    EXPECT_EQ(t.controller->playerLevel.experience, 0) << "1.75 s after the move";
    t.engine.RunFor(0.1);
    EXPECT_EQ(t.controller->playerLevel.experience, xp) << "granted once";
    t.engine.RunFor(3);
    EXPECT_EQ(t.controller->playerLevel.experience, xp);
    EXPECT_EQ(t.bakeryInv->Count("cookies"), 12);
    EXPECT_FALSE(t.move->GetGameObject()->ActiveSelf());

    oven->SelectOven();
    EXPECT_FALSE(t.move->GetGameObject()->ActiveSelf()) << "an emptied oven opens the cookbook, not the move";
}

TEST(POPUP_FromOvenToBakery, ClosingAnyOtherWayLeavesTheBatchReadyInItsOven) {
    ReadySession t;
    t.BeginReady();
    t.ovens[0]->SelectOven();
    ButtonAt(t.move->GetGameObject(), "Panel/Later")->Click();
    t.Close();
    EXPECT_FALSE(t.move->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(t.ovens[0]->isDoneBaking());
    EXPECT_EQ(t.store->GetString(OvenItemKey(1)), "cookies");
    EXPECT_EQ(t.bakeryInv->Count("cookies"), 0);
    t.ovens[0]->SelectOven();
    ASSERT_TRUE(t.move->GetGameObject()->ActiveSelf()) << "and can be moved later";
    ButtonAt(t.move->GetGameObject(), "Panel/Move")->Click();
    EXPECT_EQ(t.bakeryInv->Count("cookies"), 12);
}

TEST(POPUP_FromOvenToBakery, AFullBakeryKeepsTheBatchInTheOvenAndGrantsNothing) {
    ReadySession t;
    t.BeginReady();
    // One slot, taken by a single loaf, leaves the cookies no place to go. The move must then fail
    // as a whole: batch, saved key and experience stay as they were.
    t.bakeryInv->maxNumberOfSlots = 1;
    ASSERT_TRUE(t.bakeryInv->Add(t.AnyItem("loaf"), 1, true));
    t.ovens[0]->SelectOven();
    ButtonAt(t.move->GetGameObject(), "Panel/Move")->Click();
    // Longer than the 1.85 seconds by which a granted reward would have arrived, so zero
    // experience means that none was scheduled.
    t.engine.RunFor(2.5);
    EXPECT_EQ(t.bakeryInv->Count("cookies"), 0);
    EXPECT_TRUE(t.ovens[0]->isDoneBaking());
    EXPECT_EQ(t.store->GetString(OvenItemKey(1)), "cookies");
    EXPECT_EQ(t.controller->playerLevel.experience, 0);
}

TEST(POPUP_FromOvenToBakery, AtTheHighestLevelTheBatchMovesWithoutExperience) {
    ReadySession t;
    t.store->SetInt("PlayerNewGame", 1);
    // The level has to be in the store before the session loads, as the popup picks its experience
    // text from the player's level.
    t.store->SetInt("PlayerLevel", Level::MAX_LEVEL);
    t.BeginReady();
    t.ovens[0]->SelectOven();
    EXPECT_EQ(t.MoveText("Experience")->GetText(), "Already at Max Level");
    // No reward is even scheduled: its "+N Experience" would show a quarter second on.
    GameObject* display = t.scene.CreateObject("XP");
    t.controller->objXPIncrease = display;
    display->SetActive(false);
    ButtonAt(t.move->GetGameObject(), "Panel/Move")->Click();
    t.engine.RunFor(2.5);
    EXPECT_EQ(t.bakeryInv->Count("cookies"), 12);
    EXPECT_EQ(t.controller->playerLevel.experience, 0);
    EXPECT_FALSE(display->ActiveSelf()) << "no experience on its way";
}

TEST(POPUP_FromOvenToBakery, AFirstTimePlayerIsPointedAtTheMoveUntilTheFirstMove) {
    ReadySession t;
    t.BeginReady();
    t.ovens[0]->SelectOven();
    GameObject* arrow = t.move->GetGameObject()->Find("Panel/Guide/Arrow");
    EXPECT_TRUE(arrow->ActiveInHierarchy());
    ButtonAt(t.move->GetGameObject(), "Panel/Move")->Click();
    EXPECT_EQ(t.store->GetInt("PlayerGuidemovetobakery"), 1);
    // ActiveSelf tests the arrow's own switch. ActiveInHierarchy would also turn false once the
    // popup around it is hidden, and so prove nothing.
    EXPECT_FALSE(arrow->ActiveSelf());
    t.Close();
    // Writing the keys again and reloading the oven gives a second ready batch in the same
    // session, with the guide already marked as done.
    t.store->SetString(OvenItemKey(1), "cookies");
    t.store->SetInt(OvenTimeKey(1), 0);
    t.ovens[0]->LoadOvenData();
    t.ovens[0]->SelectOven();
    EXPECT_FALSE(arrow->ActiveSelf()) << "never again";
}
