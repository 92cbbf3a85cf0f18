#include "core/Statistics.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bakery/CounterFixture.h"
#include "core/Money.h"
#include "kitchen/IngredientShopFixture.h"
#include "platform/storage/PreferenceStore.h"
#include "support/GlobalStateGuard.h"
#include "support/TempDir.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// A save file of its own, set as the game's store.
struct BooksFixture {
    GlobalStateGuard guard;
    TempDir dir;
    std::string path = (dir.Path() / "save.sqlite").string();
    std::unique_ptr<PreferenceStore> store = std::make_unique<PreferenceStore>(path);
    BooksFixture() { PreferenceStore::SetCurrent(store.get()); }
    // The game closed and started again on the same file.
    void Reopen() {
        store->Flush();
        PreferenceStore::SetCurrent(nullptr);
        store = std::make_unique<PreferenceStore>(path);
        PreferenceStore::SetCurrent(store.get());
        Statistics::ForgetUnsavedTime();
    }
};

RecipeDayFigures RecipeOf(const DayFigures& day, const std::string& hash) {
    for (const auto& r : day.recipes)
        if (r.hashName == hash) return r;
    return {};
}

} // namespace

// Events land on the game day of the played time they happen at, per recipe where
// they belong to one, and survive a restart of the game.
TEST(Statistics, EventsLandOnTheirDayAndRecipeAndSurviveARestart) {
    BooksFixture f;
    const struct {
        float playedBefore; // seconds played since the previous event
        int32_t day;
        std::function<void()> record;
    } events[] = {
        {0, 1, [] { Statistics::RecordBatch("cookies"); }},
        {30, 1, [] { Statistics::RecordIngredientSpend(Money(2, 50)); }},
        {30, 1, [] { Statistics::RecordSale("cookies", 3, Money(6, 0)); }},
        {0, 1, [] { Statistics::RecordTip(Money(0, 90)); }},
        {0, 1, [] { Statistics::RecordCustomerServed(); }},
        {500, 1, [] { Statistics::RecordSale("loaf", 1, Money(4, 25)); }},
        {39, 1, [] { Statistics::RecordCustomerLost(); }}, // 599 s: still the first day
        {1, 2, [] { Statistics::RecordBatch("loaf"); }},   // 600 s: the second
        {0.5f, 2, [] { Statistics::RecordSale("loaf", 2, Money(8, 50)); }},
        {0, 2, [] { Statistics::RecordCustomerServed(); }},
        {0, 2, [] { Statistics::RecordSale("", 2, Money(1, 0)); }},     // no recipe: ignored
        {0, 2, [] { Statistics::RecordSale("loaf", 0, Money(1, 0)); }}, // nothing sold: ignored
        {0, 2, [] { Statistics::RecordTip(Money(0, 0)); }},
    };
    for (const auto& e : events) {
        Statistics::Tick(e.playedBefore);
        EXPECT_EQ(Statistics::CurrentDay(), e.day);
        e.record();
    }
    for (int pass = 0; pass < 2; ++pass) {
        const DayFigures one = Statistics::Day(1), two = Statistics::Day(2);
        EXPECT_EQ(one.revenueCents, 1025) << pass;
        EXPECT_EQ(one.ingredientCents, 250) << pass;
        EXPECT_EQ(one.tipCents, 90) << pass;
        EXPECT_EQ(one.customersServed, 1) << pass;
        EXPECT_EQ(one.customersLost, 1) << pass;
        ASSERT_EQ(one.recipes.size(), 2u) << pass;
        EXPECT_EQ(one.recipes[0].hashName, "cookies");
        EXPECT_EQ(RecipeOf(one, "cookies").batches, 1);
        EXPECT_EQ(RecipeOf(one, "cookies").unitsSold, 3);
        EXPECT_EQ(RecipeOf(one, "cookies").revenueCents, 600);
        EXPECT_EQ(RecipeOf(one, "loaf").batches, 0);
        EXPECT_EQ(RecipeOf(one, "loaf").unitsSold, 1);
        EXPECT_EQ(one.Batches(), 1);
        EXPECT_EQ(one.UnitsSold(), 4);
        EXPECT_EQ(two.revenueCents, 850) << pass;
        EXPECT_EQ(two.tipCents, 0) << pass;
        EXPECT_EQ(two.customersServed, 1) << pass;
        EXPECT_EQ(two.customersLost, 0) << pass;
        ASSERT_EQ(two.recipes.size(), 1u) << pass;
        EXPECT_EQ(RecipeOf(two, "loaf").batches, 1);
        EXPECT_EQ(RecipeOf(two, "loaf").unitsSold, 2);
        EXPECT_EQ(Statistics::CurrentDay(), 2) << pass;
        // Whole seconds are written; the half second of the last tick was not yet.
        f.Reopen();
    }
    EXPECT_EQ(f.store->GetInt(Statistics::PLAYED_SECONDS_KEY), 600);
}

// Idle frames write nothing but the played time, once a minute; a frame that writes
// anyway takes the played time along, so no write of its own is needed then.
TEST(Statistics, PlayedTimeIsWrittenOnceAMinuteIdleAndAlongWithOtherWrites) {
    BooksFixture f;
    f.store->Flush();
    int framesWriting = 0;
    const auto frame = [&](float dt) {
        Statistics::Tick(dt);
        Statistics::RideAlong();
        if (f.store->HasPendingChanges()) ++framesWriting;
        f.store->CommitFrame();
    };
    for (int i = 0; i < 480; ++i) frame(0.25f);
    EXPECT_EQ(framesWriting, 2);
    EXPECT_EQ(f.store->GetInt(Statistics::PLAYED_SECONDS_KEY), 120);

    for (int i = 0; i < 42; ++i) frame(0.25f); // 10.5 s, nothing written
    EXPECT_EQ(framesWriting, 2);
    f.store->SetInt("SomethingEarned", 1);
    frame(0);
    EXPECT_EQ(framesWriting, 3);
    EXPECT_EQ(f.store->GetInt(Statistics::PLAYED_SECONDS_KEY), 130);
    // The half second left over is written with the next whole one.
    for (int i = 0; i < 2; ++i) frame(0.25f);
    f.store->SetInt("SomethingEarned", 2);
    frame(0);
    EXPECT_EQ(f.store->GetInt(Statistics::PLAYED_SECONDS_KEY), 131);

    Statistics::Tick(0);
    Statistics::Tick(-5);
    Statistics::RideAlong();
    EXPECT_FALSE(f.store->HasPendingChanges());
}

TEST(Statistics, LastDaysAndBestSellers) {
    BooksFixture f;
    Statistics::RecordSale("cookies", 5, Money(10, 0));
    Statistics::RecordSale("loaf", 5, Money(20, 0));
    Statistics::RecordBatch("cake"); // baked, never sold: no best seller
    Statistics::Tick(Statistics::DAY_SECONDS * 2);
    Statistics::RecordSale("cookies", 1, Money(2, 0));
    Statistics::RecordSale("muffin", 2, Money(3, 0));

    const std::vector<DayFigures> days = Statistics::LastDays(7);
    ASSERT_EQ(days.size(), 3u) << "no days before the first";
    EXPECT_EQ(days.front().day, 1);
    EXPECT_EQ(days[1].revenueCents, 0) << "a day without trade is still shown";
    EXPECT_EQ(days.back().day, 3);
    ASSERT_EQ(Statistics::LastDays(2).size(), 2u);
    EXPECT_EQ(Statistics::LastDays(2).front().day, 2);

    const struct {
        size_t count;
        std::vector<std::string> order;
    } cases[] = {
        {10, {"cookies", "loaf", "muffin"}}, // 6, 5 and 2 units
        {2, {"cookies", "loaf"}},
        {0, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const auto& r : Statistics::BestSellers(days, c.count)) got.push_back(r.hashName);
        EXPECT_EQ(got, c.order) << c.count;
    }
    const auto last = Statistics::BestSellers({days.front()}, 2);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].hashName, "loaf") << "equal units: the higher revenue first";
    EXPECT_EQ(Statistics::BestSellers(days, 1)[0].revenueCents, 1200);
}

// The books follow the game where things happen: a paid order, a customer who walks
// out, a batch into an oven, a purchase at the ingredient shop.
TEST(Statistics, TheCounterTheOvensAndTheShopKeepTheBooks) {
    {
        CounterSession t;
        t.Open();
        t.NoArrivals();
        t.bakeryInv->Add(t.AnyItem("cookies"), 24, true);
        t.bakeryInv->Add(t.AnyItem("loaf"), 6, true);
        // One who waits out the patience with no tip left walks out.
        Customer* leaving = t.Waiting({{"loaf", 1}}, 2);
        leaving->tip = Money(0, 0);
        leaving->patience = 1;
        t.engine.RunFor(2);
        ASSERT_FALSE(leaving->orderActive);
        Customer* c = t.Waiting({{"cookies", 4}, {"loaf", 1}});
        c->tip = Money(1, 20);
        t.Accept(c);
        t.receipt->BakeryItemSelected(t.Stack(t.bakeryInv, "cookies"));
        t.receipt->BakeryItemSelected(t.Stack(t.bakeryInv, "loaf"));
        ASSERT_TRUE(t.receipt->OrderReady);
        t.receipt->CompleteOrder();
        const int64_t paid = t.receipt->moneyTotal.TotalCents();
        ASSERT_GT(paid, 0);

        // A cancelled receipt sells nothing.
        Customer* second = t.Waiting({{"cookies", 2}}, 1);
        t.Accept(second);
        t.receipt->BakeryItemSelected(t.Stack(t.bakeryInv, "cookies"));
        t.receipt->ConfirmCancelOrder();

        const DayFigures day = Statistics::Day(1);
        EXPECT_EQ(day.revenueCents, paid);
        EXPECT_EQ(RecipeOf(day, "cookies").unitsSold, 4);
        EXPECT_EQ(RecipeOf(day, "loaf").unitsSold, 1);
        EXPECT_EQ(RecipeOf(day, "cookies").revenueCents + RecipeOf(day, "loaf").revenueCents, paid);
        EXPECT_EQ(day.tipCents, 120);
        EXPECT_EQ(day.customersServed, 1);
        EXPECT_EQ(day.customersLost, 1);
    }
    {
        KitchenSession k;
        k.Begin(1, 1);
        k.Baking("cookies");
        EXPECT_EQ(RecipeOf(Statistics::Day(1), "cookies").batches, 1);
    }
    {
        ShopSession s;
        s.Begin();
        s.controller->playerMoney = Money(100, 0);
        s.Open("flour");
        ButtonAt(s.shop->GetGameObject(), "Panel/Regular/Buy")->Click();
        EXPECT_EQ(Statistics::Day(1).ingredientCents, 10000 - s.controller->playerMoney.TotalCents());
        EXPECT_GT(Statistics::Day(1).ingredientCents, 0);
    }
}
