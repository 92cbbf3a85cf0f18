/*
 * Covers the upgrade browser from list to purchase, plus the badge that counts what can be bought.
 * Opening the browser sorts the upgrades and picks the middle card; pressing a card either
 * explains why it cannot be bought or asks, and the confirmation charges, saves the flag and
 * updates the card. Money can change between question and answer, so both steps check it. Popup
 * exits, queued popups and the badge's recount need engine time to pass.
 */
#include <gtest/gtest.h>

#include "bakery/SlotManager.h"
#include "progression/UpgradeBrowserFixture.h"

namespace bakery::test {
namespace {

TEST(UpgradeManager, OpensOnTheFirstAvailableWithBoughtBeforeAndLockedAfter) {
    // Level 5: u1..u5 reachable; u1, u2, u4 bought -> bought u1 u2 u4, available u3 u5, locked u6..u9.
    BrowserSession s;
    s.Begin(5);
    for (const char* u : {"u4", "u1", "u2"}) s.Own(u);
    s.Open();
    // The catalogue lists u3 first, so this order comes from sorting: bought, then available, then
    // locked, each group by level.
    std::vector<std::string> order;
    for (const Upgrade* u : s.manager->upgradeList) order.push_back(u->hashName);
    EXPECT_EQ(order, (std::vector<std::string>{"u1", "u2", "u4", "u3", "u5", "u6", "u7", "u8", "u9"}));
    // Three bought upgrades fill places 0 to 2, so place 3 holds the first available one. Its left
    // neighbour is u4, the entry before it in the list, not u2, the next lower level.
    EXPECT_EQ(s.manager->upgradeListIndex, 3);
    EXPECT_EQ(s.manager->numberOfAvailableUpgrades, 2);
    EXPECT_EQ(s.Shown("Selected"), "u3");
    EXPECT_EQ(s.Shown("Left"), "u4");
    EXPECT_EQ(s.Shown("Right"), "u5");
}

TEST(UpgradeManager, TheEndsHideTheirNeighbourAndArrow) {
    // With nine upgrades, eight moves reach the end, and the other twelve of the 20 must change
    // nothing. With all bought there is no available upgrade to open on, so the last one is taken.
    const struct {
        bool allBought;
        int moves; // negative: back
        const char* selected;
        bool left, right;
    } cases[] = {
        {true, 0, "u9", true, false},   // everything bought: the last one, nothing to the right
        {false, 0, "u1", false, true},  // nothing bought at level 1: the first one
        {false, -3, "u1", false, true}, // cannot go before the first
        {false, 20, "u9", true, false}, // nor past the last
        {false, 2, "u3", true, true},
    };
    for (const auto& c : cases) {
        BrowserSession s;
        s.Begin(1);
        if (c.allBought)
            for (int i = 1; i <= 9; ++i) s.Own("u" + std::to_string(i));
        s.Open();
        // The sign of moves picks the direction, its size the number of presses.
        for (int i = 0; i < std::abs(c.moves); ++i) c.moves > 0 ? s.manager->NextUpgrade() : s.manager->PrevUpgrade();
        EXPECT_EQ(s.Shown("Selected"), c.selected) << c.moves;
        EXPECT_EQ(s.browser->Find("Panel/Left")->ActiveSelf(), c.left) << c.moves;
        EXPECT_EQ(s.browser->Find("Panel/LeftArrow")->ActiveSelf(), c.left) << c.moves;
        EXPECT_EQ(s.browser->Find("Panel/Right")->ActiveSelf(), c.right) << c.moves;
        EXPECT_EQ(s.browser->Find("Panel/RightArrow")->ActiveSelf(), c.right) << c.moves;
    }
}

TEST(UpgradeManager, CardsShowTheirState) {
    BrowserSession s;
    s.Begin(3);
    s.Own("u1");
    s.Open();
    const struct {
        const char* hash;
        const char* background;
        const char* shownLabel;
        const char* text;
    } cases[] = {
        {"u1", "upgrade_card_complete", "Complete", "UNLOCKED"},
        {"u2", "upgrade_card_available", "Available", "$20"},
        {"u6", "upgrade_card_locked", "Unlock", "AVAILABLE AT LEVEL 6"},
    };
    for (const auto& c : cases) {
        // One card is set up again for each row, so a label or background left over from the last
        // state would show up here.
        UpgradeBar* card = s.Card("Selected");
        card->Init(s.catalog->FindFromHash<Upgrade>(c.hash));
        GameObject* o = card->GetGameObject();
        EXPECT_EQ(card->background.Get()->sprite, c.background) << c.hash;
        for (const char* label : {"Complete", "Available", "Unlock"})
            EXPECT_EQ(o->Find(label)->ActiveSelf(), std::string(label) == c.shownLabel) << c.hash << label;
        EXPECT_EQ(LabelAt(o, c.shownLabel)->GetText(), c.text) << c.hash;
        EXPECT_EQ(LabelAt(o, "Level")->GetText(), "LEVEL " + std::to_string(card->selectedUpgrade->minLevel));
    }
}

TEST(UpgradeBar, PressingExplainsOrOffersThePurchase) {
    // Each row ends at a different outcome: already bought, level too low, prerequisite missing,
    // purchase offered, money short. At level 7 u7 is held back only by u2, which is not owned.
    // The last row lacks $30.00 - $29.99 = $0.01.
    const struct {
        int level;
        const char* hash;
        Money cash;
        const char* text;
    } cases[] = {
        {5, "u1", Money(500, 0), "(first) has already been unlocked\n"},
        {5, "u6", Money(500, 0), "sixth\n\nRequires Level 6\n"},
        {7, "u7", Money(500, 0), "You need to unlock these first:\n\n* Two\n"},
        {5, "u3", Money(500, 0), "third\n\nCost to Unlock: $30"},
        {5, "u3", Money(29, 99), "You need an additional\n$0.01\nto purchase this upgrade."},
    };
    for (const auto& c : cases) {
        BrowserSession s;
        s.Begin(c.level);
        s.Own("u1");
        s.controller->playerMoney = c.cash;
        s.Open();
        UpgradeBar* card = s.Card("Selected");
        card->Init(s.catalog->FindFromHash<Upgrade>(c.hash));
        card->ButtonPress();
        EXPECT_EQ(s.PopupText(), c.text) << c.hash;
        // A press alone saves nothing; the 1 for u1 comes from Own above.
        EXPECT_EQ(s.store->GetInt(std::string("PlayerUpgrade") + c.hash, 0), std::string(c.hash) == "u1" ? 1 : 0);
    }
}

TEST(UpgradeBar, BuyingChargesOnceAndKeepsTheCardInTheMiddle) {
    BrowserSession s;
    s.Begin(5);
    s.Open();
    UpgradeBar* card = s.Card("Selected");
    ASSERT_EQ(s.Shown("Selected"), "u1");
    // Two questions queued for the same card: only the first buys.
    card->ButtonPress();
    card->ButtonPress();
    ButtonAt(s.PopupPanel(), "ButtonR")->Click();
    s.engine.RunFor(1.0);
    EXPECT_EQ(s.store->GetInt("PlayerUpgradeu1", 0), 1);
    EXPECT_TRUE(SlotManager::reSortSlots) << "the shelves sort their slots again when next shown";
    // $500.00 less the $10.00 for u1, taken once.
    EXPECT_EQ(s.controller->playerMoney.getMoneyString(true), "$490.00");
    // u2 is now the first available upgrade, yet the card just bought stays in the middle.
    EXPECT_EQ(s.Shown("Selected"), "u1");
    EXPECT_EQ(s.Card("Selected")->background.Get()->sprite, "upgrade_card_complete");
    EXPECT_EQ(s.Plays("sell"), 1);
    ASSERT_TRUE(s.PopupPanel()->ActiveInHierarchy()) << "the second question is shown";
    ButtonAt(s.PopupPanel(), "ButtonR")->Click();
    s.engine.RunFor(1.0);
    // Confirms once more without a question; an owned upgrade must neither charge nor play the
    // sound again.
    card->ConfirmUnlock();
    EXPECT_EQ(s.controller->playerMoney.getMoneyString(true), "$490.00");
    EXPECT_EQ(s.Plays("sell"), 1);
}

TEST(UpgradeBar, AConfirmationWithoutTheMoneyBuysNothing) {
    BrowserSession s;
    s.Begin(5);
    s.Open();
    UpgradeBar* card = s.Card("Selected");
    card->ButtonPress();
    // One cent below the $10.00 for u1, set after the question was asked, so the confirmation
    // itself has to refuse.
    s.controller->playerMoney = Money(9, 99); // spent meanwhile
    ButtonAt(s.PopupPanel(), "ButtonR")->Click();
    s.engine.RunFor(1.0);
    EXPECT_EQ(s.store->GetInt("PlayerUpgradeu1", 0), 0);
    // The flag is a static of SlotManager, shared by the sessions in one process, so this check
    // needs it to be false when the test starts.
    EXPECT_FALSE(SlotManager::reSortSlots);
    EXPECT_EQ(s.controller->playerMoney.getMoneyString(true), "$9.99");
    EXPECT_EQ(s.PopupText(), "You need an additional\n$0.01\nto purchase this upgrade.");
}

TEST(NotifyAvailableUpgrades, TheBadgeCountsSoonAfterShowingAndAfterALevelUp) {
    BrowserSession s;
    s.Begin(2); // u1, u2 available
    // Built in one batch, as a scene load would: the fields are set before Awake.
    s.scene.BeginBatch();
    GameObject* holder = s.scene.CreateObject("Corner");
    GameObject* badge = holder->CreateChild("Badge");
    auto* text = badge->AddComponent<Label>();
    auto* notify = holder->AddComponent<NotifyAvailableUpgrades>();
    notify->objNotify = Ref<GameObject>(badge);
    notify->notifyText = Ref<Label>(text);
    s.scene.EndBatch();
    // The first count is due after SOON, not at once, so the badge is still hidden here.
    EXPECT_FLOAT_EQ(notify->timer, NotifyAvailableUpgrades::SOON);
    EXPECT_FALSE(badge->ActiveSelf());
    s.engine.RunFor(0.06);
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(text->GetText(), "2");
    // Two levels make u3 and u4 buyable too; the count follows within a few frames, not five seconds.
    while (s.controller->playerLevel.level < 4) s.controller->playerLevel.AddXP(s.controller->playerLevel.xpCap());
    s.engine.RunFor(0.08);
    EXPECT_EQ(text->GetText(), "4");
    // With these four bought and u5 onwards locked at level 4, the count is zero. The 5.1 seconds
    // below cover the regular five-second recount, after which the badge must be hidden.
    for (const char* u : {"u1", "u2", "u3", "u4"}) s.Own(u);
    s.manager->Refresh("");
    s.engine.RunFor(5.1);
    EXPECT_FALSE(badge->ActiveSelf());
}

} // namespace
} // namespace bakery::test
