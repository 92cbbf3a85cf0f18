/*
 * Follows a snack pack from the chooser to the shelf. Init on a slot fills the chooser's list and
 * its left, middle and right cards; pressing a card brings up a popup, and accepting an offer
 * charges the cash, stocks the snack inventory and makes the snack that slot's preferred item. The
 * chooser has to be opened before a card is used, because the opening decides which slot the pack
 * is bought for. Popups and shelf objects follow some frames later, hence the Frames calls before
 * many checks. The last tests cover the button that opens the chooser from an empty slot.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "bakery/SnackFixture.h"
#include "platform/system/Log.h"

namespace bakery::test {
namespace {

// Keeps the list's order, so comparing the result checks the sorting as well as which snacks are
// in it.
std::vector<std::string> Names(const std::vector<const SnackItem*>& list) {
    std::vector<std::string> out;
    for (const SnackItem* s : list) out.push_back(s->hashName);
    return out;
}

TEST(SnackManager, OffersTheSnacksOfTheSlotsKindByLevel) {
    SnackSession s;
    s.chooser->Init(s.fridge);
    const std::vector<std::string> fridge = Names(s.chooser->snackList);
    // Stops the test on a wrong size: the indexing below and the two names compared from begin() +
    // 2 rely on exactly four entries.
    ASSERT_EQ(fridge.size(), 4u);
    EXPECT_EQ(fridge[0], "juice");
    EXPECT_EQ(fridge[1], "water");
    // Equal levels come in either order.
    EXPECT_TRUE(
        std::is_permutation(fridge.begin() + 2, fridge.end(), std::vector<std::string>{"tea", "cider"}.begin()));
    EXPECT_TRUE(s.chooserRoot->ActiveSelf());
    EXPECT_EQ(s.Shown("Selected"), "juice");
    EXPECT_EQ(s.Shown("Left"), "");
    EXPECT_FALSE(s.Arrow("LeftArrow"));
    EXPECT_EQ(s.Shown("Right"), "water");
    EXPECT_TRUE(s.Arrow("RightArrow"));

    s.chooser->Init(s.basket);
    EXPECT_EQ(Names(s.chooser->snackList), (std::vector<std::string>{"chips", "pretzels"}));
}

TEST(SnackManager, TheMiddlePositionIsKeptAndBroughtIntoTheNextList) {
    SnackSession s;
    s.chooser->Init(s.fridge);
    // The indexes run from 0 to 3, so three calls reach the last snack and the other two must
    // change nothing.
    for (int i = 0; i < 5; ++i) s.chooser->NextSnack();
    EXPECT_EQ(s.chooser->snackListIndex, 3) << "not past the last";
    EXPECT_EQ(s.Shown("Right"), "");
    EXPECT_FALSE(s.Arrow("RightArrow"));

    // The rows are one sequence on the same session, each starting from the index the row before
    // left: 3 is cut to 1 by the basket's two snacks, then to 0 by the tray's empty list. The last
    // row finds juice in the middle because of that 0, so the order of the rows matters.
    const struct {
        Slot* slot;
        int index;
        const char* middle;
        const char* left;
    } steps[] = {
        {s.basket, 1, "pretzels", "chips"}, // fewer snacks: the last one in the middle
        {s.tray, 0, "", ""},                // none fit: no card at all
        {s.fridge, 0, "juice", ""},         // and the next opening starts from the first
    };
    for (const auto& step : steps) {
        s.chooser->Init(step.slot);
        EXPECT_EQ(s.chooser->snackListIndex, step.index) << step.slot->GetGameObject()->name;
        EXPECT_EQ(s.Shown("Selected"), step.middle) << step.slot->GetGameObject()->name;
        EXPECT_EQ(s.Shown("Left"), step.left) << step.slot->GetGameObject()->name;
        // An empty left name means no card on that side, so the arrow is expected exactly when the
        // name has a first character.
        EXPECT_EQ(s.Arrow("LeftArrow"), *step.left != '\0') << step.slot->GetGameObject()->name;
    }
    // The index is already 0 here, so this checks the lower end: stepping back must not make it
    // negative.
    s.chooser->PrevSnack();
    EXPECT_EQ(s.chooser->snackListIndex, 0);
}

// The level bound is inclusive: tea needs level 6, so it is locked at 5 and on sale at 6. A
// whole-dollar price is written without cents ($8), others with two digits ($11.50).
TEST(SnackBar, CardsShowLockedOrAvailableWithThePackPrice) {
    const struct {
        int level;
        const char* hash;
        const char* background;
        const char* shownLabel;
        const char* text;
        const char* desc;
    } cases[] = {
        {5, "water", "snackchooser/card_available", "Available", "$8", "Sells for $1.25 each\n\nPack of 12"},
        {5, "tea", "snackchooser/card_locked", "Unlock", "AVAILABLE AT LEVEL 6", "Sells for $1.75 each\n\nPack of 12"},
        {6, "tea", "snackchooser/card_available", "Available", "$11.50", "Sells for $1.75 each\n\nPack of 12"},
        {1, "cider", "snackchooser/card_locked", "Unlock", "AVAILABLE AT LEVEL 6", "Sells for $4.25 each\n\nPack of 6"},
    };
    for (const auto& c : cases) {
        SnackSession s(c.level);
        s.chooser->Init(s.fridge);
        SnackBar* card = s.Card("Selected");
        const SnackItem* snack = s.catalog->FindFromHash<SnackItem>(c.hash);
        // Filling the card directly lets each row pick its snack without stepping the chooser to
        // it.
        card->Init(snack);
        GameObject* o = card->GetGameObject();
        EXPECT_EQ(card->background->sprite, c.background) << c.hash << c.level;
        // Exactly one of the three labels may be active. Checking all of them also catches a label
        // left on from the snack the card showed before, since the chooser had already filled it.
        for (const char* label : {"Complete", "Available", "Unlock"})
            EXPECT_EQ(o->Find(label)->ActiveSelf(), std::string(label) == c.shownLabel) << c.hash << label;
        EXPECT_EQ(LabelAt(o, c.shownLabel)->GetText(), c.text) << c.hash;
        EXPECT_EQ(LabelAt(o, "Desc")->GetText(), c.desc) << c.hash;
        EXPECT_EQ(LabelAt(o, "Title")->GetText(), snack->itemName);
        EXPECT_EQ(LabelAt(o, "Level")->GetText(), "LEVEL " + std::to_string(snack->minLevel));
        // The expected label also tells which colour pair applies: light for the title, dark for
        // the description.
        const bool locked = std::string(c.shownLabel) == "Unlock";
        EXPECT_EQ(LabelAt(o, "Title")->GetColor(), locked ? card->colorLockedLight : card->colorAvailableLight);
        EXPECT_EQ(LabelAt(o, "Desc")->GetColor(), locked ? card->colorLockedDark : card->colorAvailableDark);
        EXPECT_EQ(card->icon->sprite, snack->icon);
    }
}

// The level is looked at as well as the cash: with $500 but at level 5, tea only gets an
// explanation. With $7 against the $8 pack of water the popup names the missing $1.00. The left
// button appears only with a real offer, where the right one changes from OKAY to BUY.
TEST(SnackBar, PressingExplainsOrOffersAPack) {
    const struct {
        int level, cash;
        const char* hash;
        const char* title;
        const char* text;
        bool offersToBuy;
    } cases[] = {
        {5, 500, "tea", "Iced Tea", "Sells for $1.75 each\n\nRequires Level 6\n", false},
        {10, 7, "water", "Not enough money!", "You need an additional\n$1.00\nto purchase this upgrade.", false},
        {10, 500, "water", "Water", "Sells for $1.25 each\n\nPack of 12:\n$8", true},
        {10, 500, "tea", "Iced Tea", "Sells for $1.75 each\n\nPack of 12:\n$11.50", true},
    };
    for (const auto& c : cases) {
        SnackSession s(c.level, c.cash);
        s.chooser->Init(s.fridge);
        SnackBar* card = s.Card("Selected");
        card->Init(s.catalog->FindFromHash<SnackItem>(c.hash));
        card->ButtonPress();
        s.Frames(2);
        EXPECT_EQ(s.PopupTitle(), c.title) << c.hash << c.level;
        EXPECT_EQ(s.PopupText(), c.text) << c.hash << c.level;
        EXPECT_EQ(s.PopupPanel()->Find("ButtonL")->ActiveSelf(), c.offersToBuy) << c.hash;
        EXPECT_EQ(LabelAt(s.PopupPanel(), "ButtonR/Label")->GetText(), c.offersToBuy ? "BUY" : "OKAY") << c.hash;
        // Even where a pack is offered, the press alone stocks nothing; that waits for the popup's
        // BUY.
        EXPECT_EQ(s.snacks->Count(c.hash), 0);
    }
}

TEST(SnackBar, BuyingAPackStocksTheSlotItWasBoughtFor) {
    SnackSession s;
    s.chooser->Init(s.fridge); // the second fridge slot, which saves nothing
    s.Card("Selected")->Init(s.catalog->FindFromHash<SnackItem>("water"));
    s.Card("Selected")->ButtonPress();
    s.Buy();
    // $500 less the $8 pack.
    EXPECT_EQ(s.Cash(), "$492.00");
    EXPECT_EQ(s.snacks->Count("water"), 12);
    ASSERT_NE(s.fridge->preferredItem, nullptr);
    EXPECT_EQ(s.fridge->preferredItem->hashName, "water");
    // The preference is set on the slot in memory, but this slot must not write it to the save.
    // The basket further down is the opposite case and does leave a key.
    EXPECT_FALSE(s.store->HasKey("PlayerPreferredSlotFridge0"));
    s.Frames(60);
    // Without the preference the first fridge slot would have taken it.
    EXPECT_EQ(ShelfSession::ShownItem(s.fridge), "water");
    EXPECT_EQ(ShelfSession::ShownItem(s.fridgeSaved), "");
    EXPECT_FALSE(s.chooserRoot->ActiveSelf()) << "the window closed after its animation";

    // Opening for another slot moves the purchase there: the pack of chips goes to the basket and
    // costs $19.50, taking $492.00 to $472.50.
    s.chooser->Init(s.basket);
    s.Card("Selected")->ButtonPress();
    s.Buy();
    EXPECT_EQ(s.store->GetString("PlayerPreferredSlotSnackBasket2"), "chips");
    EXPECT_EQ(s.Cash(), "$472.50");
}

TEST(SnackBar, AFullSnackInventoryChargesNothing) {
    SnackSession s(10, 500, 1);
    // The session is limited to one inventory place and the chips occupy it, so a pack of water
    // cannot be added. If this step failed there would be room and the checks below would mean
    // nothing.
    ASSERT_TRUE(s.snacks->Add(s.AnyItem("chips"), 24, true));
    // This slot does save its preference, so the missing key below shows that the failed purchase
    // wrote nothing.
    s.chooser->Init(s.fridgeSaved);
    s.Card("Selected")->Init(s.catalog->FindFromHash<SnackItem>("water"));
    s.Card("Selected")->ButtonPress();
    s.Buy();
    s.Frames(40);
    EXPECT_EQ(s.PopupTitle(), "Inventory Full!");
    EXPECT_EQ(s.Cash(), "$500.00");
    EXPECT_EQ(s.snacks->Count("water"), 0);
    EXPECT_EQ(s.fridgeSaved->preferredItem, nullptr);
    EXPECT_FALSE(s.store->HasKey("PlayerPreferredSlotFridge1"));
    EXPECT_TRUE(s.chooserRoot->ActiveSelf()) << "the chooser stays open to pick again";
}

// Each half has its own session. The first accepts two offers from one opening, the second accepts
// an offer after the cash has dropped.
TEST(SnackBar, OneOpeningSellsOnePackAndOnlyWhileTheMoneyIsThere) {
    {
        SnackSession s;
        s.chooser->Init(s.fridge);
        s.Card("Selected")->ButtonPress(); // two offers queued for the same card
        s.Card("Selected")->ButtonPress();
        s.Buy();
        s.Frames(40);
        ASSERT_TRUE(s.PopupPanel()->ActiveInHierarchy()) << "the second offer is up";
        s.Buy();
        s.Frames(40);
        // Only the first acceptance counts: 12 juices and $500 - $16 = $484. A second sale would
        // give 24 and $468.
        EXPECT_EQ(s.snacks->Count("juice"), 12);
        EXPECT_EQ(s.Cash(), "$484.00");
    }
    {
        SnackSession s;
        s.chooser->Init(s.fridge);
        s.Card("Selected")->ButtonPress();
        // One cent short of the $16 pack. The offer was made while there was enough, so the cash
        // has to be compared again on accepting, before anything is charged, stocked or preferred.
        s.controller->playerMoney = Money(15, 99); // spent meanwhile
        s.Buy();
        s.Frames(40);
        EXPECT_EQ(s.PopupTitle(), "Not enough money!");
        EXPECT_EQ(s.snacks->Count("juice"), 0);
        EXPECT_EQ(s.Cash(), "$15.99");
        EXPECT_EQ(s.fridge->preferredItem, nullptr);
    }
}

// A restock button built in code beside `slot`, with or without its button child.
BUTTON_Restock* RestockFor(SnackSession& s, Slot* slot, bool withChild = true) {
    s.scene.BeginBatch();
    GameObject* o = s.scene.CreateObject("Restock");
    // The child starts hidden, so finding it active later proves that the component showed it.
    if (withChild) o->CreateChild("Button")->SetActive(false);
    auto* restock = o->AddComponent<BUTTON_Restock>();
    // Set inside the batch, so the component has its slot by the time the batch ends.
    restock->slot = slot;
    s.scene.EndBatch();
    return restock;
}

TEST(BUTTON_Restock, ShowsWhileTheSlotIsEmptyAtMostASecondLate) {
    SnackSession s;
    BUTTON_Restock* restock = RestockFor(s, s.fridgeSaved);
    GameObject* button = restock->child.Get();
    ASSERT_NE(button, nullptr);
    s.Frames(1);
    EXPECT_TRUE(button->ActiveSelf());
    s.Stock(s.snacks, "water", 12);
    s.Frames(3);
    ASSERT_EQ(ShelfSession::ShownItem(s.fridgeSaved), "water");
    // The look that showed the button came in the first frame. These 0.9 s stay within the second
    // that follows it, and the 0.15 s after them go past it, so the next look finds the water and
    // hides the button.
    s.engine.RunFor(0.9);
    EXPECT_TRUE(button->ActiveSelf()) << "looks once a second";
    s.engine.RunFor(0.15);
    EXPECT_FALSE(button->ActiveSelf());

    // Called directly, so it works although the button is hidden by now. It must open the chooser
    // for the button's own slot, whose kind has four snacks.
    restock->ButtonPress();
    EXPECT_TRUE(s.chooserRoot->ActiveSelf());
    EXPECT_EQ(SnackManager::selectedSlot.Get(), s.fridgeSaved);
    EXPECT_EQ(s.chooser->snackList.size(), 4u);
}

// The missing child is reported as an error in the log while the component keeps running through
// its frames.
TEST(BUTTON_Restock, WithoutAButtonItSaysSo) {
    SnackSession s;
    RestockFor(s, s.fridge, false);
    s.Frames(2);
    EXPECT_TRUE(Log::Contains("Child is null?", LogLevel::Error));
}

} // namespace
} // namespace bakery::test
