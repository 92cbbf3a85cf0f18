/*
 * Checks that a sale or reward cut short by a sudden stop is settled exactly once at the next
 * start. Two entries in the save carry what is in flight: the open receipt lists goods taken from
 * stock but not yet sold, and the pending grants list money, tips and experience earned but not
 * yet added. A test plays part of a sale, stops the session without letting its objects save on
 * closing, and starts a second session on the same store. The last tests check the text form of
 * both entries and how damaged text is read.
 */
#include <gtest/gtest.h>

#include <functional>

#include "bakery/CounterFixture.h"
#include "bakery/OpenReceiptSave.h"
#include "core/PendingGrants.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// The counter on a saved game that can be stopped dead and started again: what the
// first session's frames wrote is all the second one gets, as after a kill.
struct StoppableCounter : CounterSession {
    // A saved store has to be in place before Open, since that is where the session starts from
    // it. The assignment destroys the store made with this session, so the current pointer is
    // moved to the new one immediately.
    void Start(std::unique_ptr<PreferenceStore> saved = nullptr) {
        if (saved) {
            store = std::move(saved);
            PreferenceStore::SetCurrent(store.get());
        }
        Open();
        NoArrivals();
        // An owned upgrade stands in for the tip jar.
        store->SetInt("PlayerUpgradeoven_2", 1);
        parting->upgradeTipJar = "oven_2";
    }
    // Nothing the closing objects write reaches the save: they never got to run.
    std::unique_ptr<PreferenceStore> Stop() {
        // Writes are cut off before the store is given away, so the closing session cannot change
        // what its last frame left. Afterwards this session has no store and must only be
        // destroyed.
        DiscardSessionWrites();
        return std::move(store);
    }
    // Works on the first matching stack, so the item must still be in the bakery's inventory when
    // this is called.
    bool Tap(const std::string& hash) { return receipt->BakeryItemSelected(Stack(bakeryInv, hash)); }
    int64_t Cents(const std::string& hash, int n) const {
        // The price is turned into whole cents for one item before multiplying, so the total has
        // no rounding of its own.
        return Baked(hash)->getPriceWithMarkup(true).TotalCents() * n;
    }
};

// Everything a sale or reward can change, with money in cents so that two sessions compare
// exactly.
struct Owned {
    int64_t cash = 0, jar = 0;
    int32_t experience = 0;
    int cookies = 0;
};

Owned OwnedNow(StoppableCounter& t) {
    return {t.controller->playerMoney.TotalCents(), t.controller->tipJar.TotalCents(),
            t.controller->playerLevel.experience, t.bakeryInv->Count("cookies")};
}

} // namespace

// A stop at any moment of a sale or a reward gives the next start exactly what the
// player had earned: nothing lands twice and nothing is lost.
TEST(InFlightSave, AStopAnywhereInASaleOrARewardLosesNothingAndGivesNothingTwice) {
    // The price comes from the catalog, which needs a running session. The probe lives inside the
    // lambda, so it is closed before the first case opens its own.
    const int64_t sale = [] {
        StoppableCounter probe;
        probe.Start();
        return probe.Cents("cookies", 3);
    }();
    // The three completed rows expect the same result although they stop at different moments:
    // once the button is pressed, the sale belongs to the player. Before that, the taken cookies
    // go back, so the first row expects no change.
    const struct {
        const char* name;
        // Runs on the first session until the stop; returns nothing.
        std::function<void(StoppableCounter&)> play;
        double stopAfter;
        Owned expected; // over the start's $500, 10 cookies, 0 experience
    } cases[] = {
        {"receipt open, one line taken", [](StoppableCounter& t) { t.Tap("cookies"); }, 0.1, {0, 0, 0, 0}},
        {"completed, before the cash lands",
         [](StoppableCounter& t) {
             t.Tap("cookies");
             t.completeButton->GetComponent<BUTTON_CompleteOrder>()->ButtonPress();
         },
         0.5,
         {sale, 90, 0, -3}},
        {"completed, cash landed, tip not yet in the jar",
         [](StoppableCounter& t) {
             t.Tap("cookies");
             t.completeButton->GetComponent<BUTTON_CompleteOrder>()->ButtonPress();
         },
         1.5,
         {sale, 90, 0, -3}},
        {"completed, everything landed",
         [](StoppableCounter& t) {
             t.Tap("cookies");
             t.completeButton->GetComponent<BUTTON_CompleteOrder>()->ButtonPress();
         },
         4.0,
         {sale, 90, 0, -3}},
        {"experience shown, not added",
         [](StoppableCounter& t) { t.controller->DelayGiveExperience(40); },
         1.0,
         {0, 0, 40, 0}},
        {"experience added", [](StoppableCounter& t) { t.controller->DelayGiveExperience(40); }, 2.0, {0, 0, 40, 0}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<PreferenceStore> saved;
        {
            StoppableCounter first;
            first.Start();
            EXPECT_TRUE(first.bakeryInv->Add(first.AnyItem("cookies"), 10, true));
            // No loaf is in stock, so only the cookie line can be taken and a sale pays for three
            // cookies.
            Customer* customer = first.Waiting({{"cookies", 3}, {"loaf", 1}});
            customer->tip = Money(0, 90);
            first.Accept(customer);
            c.play(first);
            first.engine.RunFor(c.stopAfter);
            // The store is taken out before this block ends. The first session is then destroyed,
            // and only after that is the discarded state ended and the second session started.
            saved = first.Stop();
        }
        EndDiscardedSession();
        StoppableCounter second;
        second.Start(std::move(saved));
        // Read before more time passes, so amounts still due must have been settled by the start
        // itself and not by a timer.
        const Owned loaded = OwnedNow(second);
        // Whatever was still due would land now if it were held twice.
        second.engine.RunFor(3);
        const Owned later = OwnedNow(second);
        // The start money is 50000 cents. With a completed sale the cookies come to 10 - 3 = 7.
        EXPECT_EQ(loaded.cash, 50000 + c.expected.cash) << c.name;
        EXPECT_EQ(loaded.jar, c.expected.jar) << c.name;
        EXPECT_EQ(loaded.experience, c.expected.experience) << c.name;
        EXPECT_EQ(loaded.cookies, 10 + c.expected.cookies) << c.name;
        EXPECT_EQ(later.cash, loaded.cash) << c.name;
        EXPECT_EQ(later.jar, loaded.jar) << c.name;
        EXPECT_EQ(later.experience, loaded.experience) << c.name;
        EXPECT_FALSE(second.store->HasKey(kPendingGrantsKey.key)) << c.name << ": settled";
        EXPECT_FALSE(second.store->HasKey(kOpenReceiptKey.key)) << c.name << ": settled";
    }
}

TEST(InFlightSave, TheSaveHoldsTheReceiptsTakenLinesAndThePendingGrantsInTheFrameTheyChange) {
    StoppableCounter t;
    t.Start();
    EXPECT_TRUE(t.bakeryInv->Add(t.AnyItem("cookies"), 10, true));
    EXPECT_TRUE(t.snacks->Add(t.AnyItem("water"), 2, true));
    Customer* customer = t.Waiting({{"cookies", 3}, {"water", 1}});
    t.Accept(customer);
    // The snack is taken as the receipt is drawn.
    EXPECT_EQ(t.store->GetString(kOpenReceiptKey.key), "S 1 water\n");
    ASSERT_TRUE(t.Tap("cookies"));
    // Each line holds the kind, B for baked or S for snack, then the quantity and the name. The
    // snack was taken first, yet the cookies are written first, as in the customer's order.
    EXPECT_EQ(t.store->GetString(kOpenReceiptKey.key), "B 3 cookies\nS 1 water\n");
    t.receipt->ConfirmCancelOrder();
    EXPECT_FALSE(t.store->HasKey(kOpenReceiptKey.key)) << "everything went back";

    customer = t.Waiting({{"cookies", 3}});
    customer->tip = Money(1, 5);
    t.Accept(customer);
    ASSERT_TRUE(t.Tap("cookies"));
    t.completeButton->GetComponent<BUTTON_CompleteOrder>()->ButtonPress();
    EXPECT_FALSE(t.store->HasKey(kOpenReceiptKey.key));
    // Pressing the button swaps one entry for the other: the receipt is gone and the sale is
    // pending as cents after "m", the $1.05 tip as "t105".
    EXPECT_EQ(t.store->GetString(kPendingGrantsKey.key), "m" + std::to_string(t.Cents("cookies", 3)) + " t105");
    t.engine.RunFor(GameController::MONEY_REWARD_DELAY + 0.05);
    // The cash has landed and left the entry, while the tip is still due. Taking out each grant as
    // it lands is what keeps a later start from paying it again.
    EXPECT_EQ(t.store->GetString(kPendingGrantsKey.key), "t105");
    t.engine.RunFor(3);
    EXPECT_FALSE(t.store->HasKey(kPendingGrantsKey.key));
    EXPECT_EQ(t.controller->tipJar.TotalCents(), 105);
}

TEST(InFlightSave, ALineTheShelvesCannotTakeBackWaitsForTheNextStart) {
    StoppableCounter t;
    t.Start();
    // The last field marks a snack. The middle name is in no catalog, so its line cannot be
    // returned and is the one that stays in the save.
    OpenReceiptSave::Write({{"cookies", 2, false}, {"no_such_thing", 1, false}, {"water", 1, true}});
    OpenReceiptSave::ReturnToShelves();
    EXPECT_EQ(t.bakeryInv->Count("cookies"), 2);
    EXPECT_EQ(t.snacks->Count("water"), 1);
    EXPECT_EQ(t.store->GetString(kOpenReceiptKey.key), "B 1 no_such_thing\n");
}

TEST(InFlightSave, SavedTextsThatWeDidNotWriteAreReadAsNothing) {
    const struct {
        const char* text;
        size_t grants;
    } grants[] = {{"m100 x40 t5", 3},
                  {"", 0},
                  {"m-5 x0 q3 m 12 mabc m99999999999999999999 m100000000001", 0},
                  {"m100000000000", 1},
                  {"  m7  ", 1}};
    for (const auto& g : grants) EXPECT_EQ(PendingGrants::Decode(g.text).size(), g.grants) << g.text;
    const struct {
        const char* text;
        size_t lines;
    } receipts[] = {{"B 3 cookies\nS 1 water\n", 2},
                    {"B 0 cookies\nX 1 water\nB 2\nB -1 loaf\nB 2x loaf", 0},
                    {"B 2 two words", 1}};
    for (const auto& r : receipts) EXPECT_EQ(OpenReceiptSave::Decode(r.text).size(), r.lines) << r.text;
}
