/*
 * Follows a batch through an oven: the one-second delay after StartBaking, the countdown driven by
 * the controller's second, the ready state, and the emptying by a move or by the trash. The item
 * and time keys in the store run alongside, so many tests check both the oven and the save after
 * each step. Some tests start a batch through the oven itself, while others write the keys first
 * and let the session's first frame load them. Leaving the kitchen, quitting and odd saved values
 * are covered because the player's ingredients are spent as soon as a start is accepted.
 */
#include "kitchen/Oven.h"

#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"

#include "kitchen/KitchenFixture.h"
#include "platform/anim/Animator.h"
#include "core/TextFormat.h"

using namespace bakery;
using namespace bakery::test;

// cookies bake 600 authored seconds, 480 in the oven.
constexpr int32_t kCookies = 480;

TEST(Oven, ABatchGoesInOneSecondAfterStartBakingAndIsSavedAndFlushedAtOnce) {
    KitchenSession t;
    t.Begin();
    Oven* oven = t.ovens[0];
    ASSERT_TRUE(oven->StartBaking(t.Baked("cookies")));
    t.engine.RunFor(0.9);
    EXPECT_TRUE(oven->isAvailable()) << "not before the second has passed";
    // During the delay the oven still reports itself available although its batch is already
    // saved, so availability alone does not tell that a start is pending.
    EXPECT_EQ(t.store->GetString(OvenItemKey(1), ""), "cookies")
        << "saved at once, with the ingredients the caller took for it";
    t.engine.RunFor(0.11);
    EXPECT_TRUE(oven->isBaking());
    EXPECT_EQ(t.store->GetString(OvenItemKey(1)), "cookies");
    // The controller's second may end just after the batch goes in, so one tick may already be
    // gone: 479 or 480 are both right.
    EXPECT_GE(t.store->GetInt(OvenTimeKey(1)), kCookies - 1);
    EXPECT_FALSE(t.store->HasPendingChanges()) << "flushed when the batch went in";
    EXPECT_EQ(t.Plays("oven_start"), 1);
    EXPECT_TRUE(oven->ovenLight->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(oven->UIBubble->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(oven->buttonOvenDoor->IsInteractable());
}

TEST(Oven, AStartWithinTheDelayOfAnotherKeepsTheFirstBatchAndIsRefused) {
    KitchenSession t;
    t.Begin();
    Oven* oven = t.ovens[0];
    EXPECT_TRUE(oven->StartBaking(t.Baked("cookies")));
    t.engine.RunFor(0.5);
    // Refusal is reported through the return value, which callers need before they take
    // ingredients. The pending batch counts as occupying the oven even though isAvailable is still
    // true.
    EXPECT_FALSE(oven->StartBaking(t.Baked("loaf"))) << "the caller must not take the second batch's ingredients";
    EXPECT_TRUE(Log::Contains("Oven not available?", LogLevel::Warning));
    t.engine.RunFor(2);
    EXPECT_EQ(oven->BakingItem(), t.Baked("cookies"));
    EXPECT_FALSE(oven->StartBaking(t.Baked("loaf"))) << "a busy oven refuses too";
    // Waits past another full delay, to show that the refused loaf was dropped and not queued.
    t.engine.RunFor(2);
    EXPECT_EQ(oven->BakingItem(), t.Baked("cookies"));
}

TEST(Oven, LeavingTheKitchenWithinTheDelayStillPutsTheBatchIn) {
    KitchenSession t;
    t.Begin();
    ASSERT_TRUE(t.ovens[0]->StartBaking(t.Baked("cookies")));
    t.engine.RunFor(0.3);
    // No frame runs between this and the checks, so hiding the kitchen must put the batch in
    // immediately instead of waiting for the rest of the delay.
    t.kitchen->SetActive(false);
    EXPECT_EQ(t.ovens[0]->BakingItem(), t.Baked("cookies")) << "the ingredients are already gone";
    EXPECT_EQ(t.store->GetString(OvenItemKey(1)), "cookies");
}

TEST(Oven, CountsDownOnceASecondSavingEachTickAndRingsWhenReady) {
    KitchenSession t;
    t.Begin();
    Oven* oven = t.Baking("cookies");
    const int32_t start = oven->TimeRemaining();
    const struct {
        double run;
        int32_t ticks;
    } cases[] = {{0.5, 0}, {1.0, 1}, {60.0, 60}};
    double done = 0;
    // The run times are totals from the start, so the engine advances by 0.5, 0.5 and then 59
    // seconds.
    for (const auto& c : cases) {
        // Measured from a tick: the runs line up with the controller's second.
        t.engine.RunFor(c.run - done);
        done = c.run;
        EXPECT_NEAR(start - oven->TimeRemaining(), c.ticks, 1) << c.run;
        // The save, the bubble and the oven must agree after every run, so a quit at any second
        // loses no more than the current one.
        EXPECT_EQ(t.store->GetInt(OvenTimeKey(1)), oven->TimeRemaining()) << c.run;
        EXPECT_EQ(t.Bubble(0)->GetText(), secondsToTimeString(oven->TimeRemaining())) << c.run;
    }
    // A whole bake time on top of the minute already run, more than enough to finish whatever
    // remains.
    t.engine.RunFor(kCookies);
    EXPECT_TRUE(oven->isDoneBaking());
    EXPECT_EQ(oven->TimeRemaining(), 0);
    EXPECT_EQ(t.Bubble(0)->GetText(), "READY!");
    EXPECT_EQ(t.Plays("bell"), 1);
    EXPECT_EQ(t.Plays("oven_end"), 1);
    EXPECT_TRUE(oven->buttonOvenDoor->IsInteractable());
    EXPECT_FALSE(oven->UIBubble->GetBool("Active"));
    EXPECT_EQ(t.store->GetString(OvenItemKey(1)), "cookies") << "a ready batch keeps its keys";
    EXPECT_EQ(t.store->GetInt(OvenTimeKey(1)), 0);
    t.engine.RunFor(5);
    EXPECT_EQ(t.Plays("bell"), 1) << "rings once";
    EXPECT_FALSE(oven->ovenLight->GetGameObject()->ActiveSelf()) << "the light went off";
}

// The light that went off with a batch comes on again, fully, with the next one: the
// window stays lit for as long as its bubble counts.
TEST(Oven, TheNextBatchLightsTheWindowAgain) {
    KitchenSession t;
    t.Begin();
    Oven* oven = t.Baking("cookies");
    oven->SpeedUpOven();
    // Speeding up leaves 4 seconds; the other 2 give the light time to go out.
    t.engine.RunFor(6);
    ASSERT_TRUE(oven->isDoneBaking());
    ASSERT_FALSE(oven->ovenLight->GetGameObject()->ActiveSelf());
    // Empties the oven; without it the next start would be refused, since a ready batch still
    // occupies its place.
    oven->BatchMoved();
    t.Baking("cookies");
    t.engine.RunFor(0.5);
    GameObject* light = oven->ovenLight->GetGameObject();
    EXPECT_TRUE(light->ActiveInHierarchy());
    // An active light can still be faded to nothing, so its alpha is checked as well.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(light), 1.0f);
    oven->SpeedUpOven();
    // Only 2 of the 4 remaining seconds pass, so the batch must still be baking with its light at
    // full strength.
    t.engine.RunFor(2);
    EXPECT_TRUE(oven->isBaking());
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(light), 1.0f) << "still counting, still lit";
}

TEST(Oven, ALongFrameGivesOneTick) {
    const struct {
        std::vector<float> frames;
        int32_t ticks;
    } cases[] = {{{1.7f}, 1}, {{0.4f, 0.4f}, 0}, {{0.4f, 0.4f, 0.4f}, 1}, {{2.5f, 0.5f}, 1}, {{2.5f, 1.0f}, 2}};
    for (const auto& c : cases) {
        KitchenSession t;
        t.Begin();
        Oven* oven = t.Baking("cookies");
        // Baking has run a second of its own, so the timer is cleared to make the listed frames
        // count from zero.
        t.controller->secondTimer = 0;
        const int32_t start = oven->TimeRemaining();
        for (float dt : c.frames) t.engine.Step(dt);
        EXPECT_EQ(start - oven->TimeRemaining(), c.ticks) << c.frames.size() << " frames from " << c.frames[0];
    }
}

// A saved time is clamped to the range from 0 to the recipe's bake time: -40 loads as 0, which
// means ready, and 2000000000 loads as 480. An item the catalog does not know leaves the oven
// empty, but its key is not erased by loading.
TEST(Oven, SavedBatchesLoadSoundlyWhateverTheSaveHolds) {
    const struct {
        const char* item;
        int32_t time;
        const char* loaded; // nullptr: the oven stays empty
        int32_t left;
    } cases[] = {
        {"cookies", 123, "cookies", 123},
        {"cookies", -40, "cookies", 0},
        {"cookies", 2000000000, "cookies", kCookies},
        {"cookies", 0, "cookies", 0},
        {"croissant_gone", 50, nullptr, 0},
        {"", 50, nullptr, 0},
    };
    for (const auto& c : cases) {
        KitchenSession t;
        t.store->SetString(OvenItemKey(1), c.item);
        t.store->SetInt(OvenTimeKey(1), c.time);
        t.Begin();
        const Oven* oven = t.ovens[0];
        if (!c.loaded) {
            EXPECT_TRUE(oven->isAvailable()) << c.item;
            EXPECT_TRUE(t.store->HasKey(OvenItemKey(1))) << "kept until the oven is next emptied";
            continue;
        }
        EXPECT_EQ(oven->BakingItem(), t.Baked(c.loaded)) << c.time;
        EXPECT_EQ(oven->TimeRemaining(), c.left) << c.time;
        EXPECT_EQ(oven->isDoneBaking(), c.left == 0) << c.time;
    }
}

// A missing time differs from a saved 0: zero means the batch is ready, while a missing key starts
// it from the beginning.
TEST(Oven, ASavedBatchWithoutItsTimeStartsAtTheWholeBakeTime) {
    KitchenSession t;
    t.store->SetString(OvenItemKey(1), "loaf");
    t.Begin();
    EXPECT_EQ(t.ovens[0]->TimeRemaining(), t.Baked("loaf")->BakeTime());
}

// The time becomes the smaller of itself and 4, so a batch with 3 seconds left is not lengthened.
TEST(Oven, SpeedUpCutsOnlyLongTimesToFourSeconds) {
    const struct { int32_t left, after; } cases[] = {{3, 3}, {4, 4}, {5, 4}, {300, 4}};
    for (const auto& c : cases) {
        KitchenSession t;
        t.store->SetString(OvenItemKey(1), "cookies");
        t.store->SetInt(OvenTimeKey(1), c.left);
        t.Begin();
        t.ovens[0]->SpeedUpOven();
        EXPECT_EQ(t.ovens[0]->TimeRemaining(), c.after) << c.left;
    }
    // An empty oven has no time to cut, and the call must leave it empty.
    KitchenSession empty;
    empty.Begin();
    empty.ovens[0]->SpeedUpOven();
    EXPECT_TRUE(empty.ovens[0]->isAvailable());
}

TEST(Oven, TrashingABakingBatchEmptiesTheOvenAndFlushesItsKeysAway) {
    KitchenSession t;
    t.Begin();
    Oven* oven = t.Baking("cookies");
    oven->TrashBatch();
    EXPECT_TRUE(oven->isAvailable());
    EXPECT_FALSE(t.store->HasKey(OvenItemKey(1)));
    EXPECT_FALSE(t.store->HasKey(OvenTimeKey(1)));
    // The removal has to reach the disk at once, or a quit could bring the thrown-away batch back.
    EXPECT_FALSE(t.store->HasPendingChanges());
    EXPECT_FALSE(oven->UIBubble->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(oven->buttonOvenDoor->IsInteractable());
    oven->TrashBatch(); // empty: nothing
    EXPECT_TRUE(oven->isAvailable());
}

TEST(Oven, DoorwayObjectsFollowTheirOvensWhileTheyBake) {
    KitchenSession t;
    GameObject* top = t.scene.CreateObject("DoorTop");
    GameObject* bottom = t.scene.CreateObject("DoorBottom");
    t.Begin();
    t.controller->objFirstOvenDoorwayTop = top;
    t.controller->firstOvenTop = t.ovens[0];
    t.controller->objFirstOvenDoorwayBottom = bottom;
    t.controller->firstOvenBottom = t.ovens[1];
    // Slightly over a second, so that at least one controller tick, which updates the doorway
    // objects, falls within it.
    t.engine.RunFor(1.1);
    EXPECT_FALSE(top->ActiveSelf());
    t.store->SetString(OvenItemKey(1), "cookies");
    t.store->SetInt(OvenTimeKey(1), 3);
    // Loading from the keys puts the batch in without the one-second delay and with just 3 seconds
    // to go.
    t.ovens[0]->LoadOvenData();
    t.engine.RunFor(1.1);
    EXPECT_TRUE(top->ActiveSelf());
    EXPECT_FALSE(bottom->ActiveSelf());
    t.engine.RunFor(3);
    EXPECT_TRUE(t.ovens[0]->isDoneBaking());
    EXPECT_FALSE(top->ActiveSelf()) << "a ready oven no longer bakes";
    EXPECT_EQ(t.controller->NumberOfActiveOvens(), 1) << "but it still holds a batch";
}

TEST(Oven, QuittingWithinTheDelaySavesTheBatch) {
    KitchenSession t;
    t.Begin();
    ASSERT_TRUE(t.ovens[0]->StartBaking(t.Baked("cookies")));
    t.engine.RunFor(0.2);
    // Tearing the scene down stands for quitting. The ovens are gone afterwards, so only the store
    // can be examined; it must hold the whole 480 seconds, as the batch had not begun to count.
    t.engine.ResetScene("");
    EXPECT_EQ(t.store->GetString(OvenItemKey(1)), "cookies");
    EXPECT_EQ(t.store->GetInt(OvenTimeKey(1)), kCookies);
}
