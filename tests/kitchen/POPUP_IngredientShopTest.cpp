/*
 * Checks how the ingredient shop turns an ingredient's rates and package sizes into labels and
 * prices, and how a purchase moves money and goods. The pantry counts in small units while the
 * labels speak in measures, so the expected numbers convert between them; flour has four units to
 * the cup. A purchase goes through completely or not at all: card, cash and pantry space can each
 * stop it, and then the money stays. One that succeeds plays a sound, raises
 * POPUP_CookBook::ui_update_code so that the cookbook refreshes, and closes the shop, which sells
 * once per showing.
 */
#include <gtest/gtest.h>

#include "kitchen/IngredientShopFixture.h"
#include "kitchen/POPUP_CookBook.h"

namespace bakery::test {
namespace {

TEST(IngredientShop, OptionsShowQuantitiesPricesAndSavings) {
    ShopSession s;
    s.Begin();
    // Five units at four to the cup are the 1 + 1/4 CUPS of the Have label.
    ASSERT_TRUE(s.pantry->Add(s.Ingredient("flour"), 5, false));
    s.Open("flour");
    // Totals are quantity times price per cup: 17 x 0.40 = 6.80, 68 x 0.32 = 21.76 and 170 x 0.24
    // = 40.80. Savings compare the price per cup with the regular one: 0.32 / 0.40 leaves 20%,
    // 0.24 / 0.40 leaves 40%.
    const struct {
        const char* path;
        const char* text;
    } cases[] = {
        {"Panel/TitleBar/Label", "Flour"},       {"Panel/Have", "You currently have 1 + 1/4 CUPS"},
        {"Panel/Regular/Band/Title", "5LB BAG"}, {"Panel/Regular/Quantity", "17 CUPS"},
        {"Panel/Regular/PricePer", "$0.40"},     {"Panel/Regular/Per", "PER CUP"},
        {"Panel/Regular/Total", "$6.80"},        {"Panel/Gold/Band/Title", "20LB BAG"},
        {"Panel/Gold/Quantity", "68 CUPS"},      {"Panel/Gold/PricePer", "$0.32"},
        {"Panel/Gold/Total", "$21.76"},          {"Panel/Gold/SavingsPill/Savings", "SAVE 20%"},
        {"Panel/Platinum/Quantity", "170 CUPS"}, {"Panel/Platinum/PricePer", "$0.24"},
        {"Panel/Platinum/Total", "$40.80"},      {"Panel/Platinum/SavingsPill/Savings", "SAVE 40%"},
    };
    for (const auto& c : cases) EXPECT_EQ(s.ShopText(c.path), c.text) << c.path;
    EXPECT_EQ(s.shop->icon.Get()->sprite, "icons/ingredients/flour");
}

// A saving of exactly half a percent past a whole one goes to the even neighbour, as
// the shop's figures are rounded everywhere: 12.5 % reads 12, not 13.
TEST(IngredientShop, ASavingOfExactlyAHalfPercentRoundsToEven) {
    // A package costs rate x divisor x quantity. Gold is 0.109375 x 4 x 68 = 29.75, and the same
    // 68 measures at the regular rate are 0.125 x 4 x 68 = 34.00. The item is built by hand
    // because the tie needs rates that binary fractions hold exactly.
    IngredientItem item;
    item.divisor = 4;
    item.regularRate = 0.125f;
    item.goldRate = 0.109375f;
    item.goldOptionQuantity = 68;
    // $34.00 regular against $29.75 wholesale, both exact in binary.
    EXPECT_EQ(POPUP_IngredientShop::PackagePrice(item, POPUP_IngredientShop::Option::Gold).TotalCents(), 2975);
    // 29.75 / 34.00 is 0.875, so the saving is 12.5%, midway between 12 and 13, and 12 is the even
    // one.
    EXPECT_EQ(POPUP_IngredientShop::SavingsText(item, POPUP_IngredientShop::Option::Gold), "SAVE 12%");
}

// Only a quantity of exactly one reads singular; zero takes the plural like 68 does. The Per label
// names the price of a single measure, so it is singular whatever the package holds.
TEST(IngredientShop, OneMeasureReadsSingular) {
    ShopSession s;
    s.Begin();
    s.Open("eggs");
    EXPECT_EQ(s.ShopText("Panel/Regular/Quantity"), "1 EGG");
    EXPECT_EQ(s.ShopText("Panel/Regular/Per"), "PER EGG");
    EXPECT_EQ(s.ShopText("Panel/Gold/Quantity"), "68 EGGS");
    EXPECT_EQ(s.ShopText("Panel/Have"), "You currently have 0 EGGS");
}

// The platinum card opens both wholesale offers, the gold card only its own. Buy and NoMember are
// always opposites, so each offer shows exactly one of the two.
TEST(IngredientShop, MembershipCardsDecideTheWholesaleButtons) {
    const struct {
        bool gold, platinum;
        bool goldBuy, platinumBuy;
    } cases[] = {
        {false, false, false, false}, {true, false, true, false}, {false, true, true, true}, {true, true, true, true}};
    for (const auto& c : cases) {
        ShopSession s;
        s.Begin();
        if (c.gold) s.Own("membership_gold");
        if (c.platinum) s.Own("membership_platinum");
        s.Open("flour");
        EXPECT_EQ(s.ShopShows("Panel/Gold/Buy"), c.goldBuy) << c.gold << c.platinum;
        EXPECT_EQ(s.ShopShows("Panel/Gold/NoMember"), !c.goldBuy) << c.gold << c.platinum;
        EXPECT_EQ(s.ShopShows("Panel/Platinum/Buy"), c.platinumBuy) << c.gold << c.platinum;
        EXPECT_EQ(s.ShopShows("Panel/Platinum/NoMember"), !c.platinumBuy) << c.gold << c.platinum;
    }
}

// The units are the package's cups times four: 17 gives 68, 68 gives 272, 170 gives 680. Paying
// with exactly the price must work and leave zero, while one cent less must change neither pantry
// nor purse. The platinum row checks the change: 50.00 - 40.80 = 9.20.
TEST(IngredientShop, BuyingPaysExactlyAndAShortCentBuysNothing) {
    const struct {
        const char* button;
        const char* owned;
        Money cash;
        bool bought;
        int32_t units;
        const char* cashAfter;
    } cases[] = {
        {"Panel/Regular/Buy", "", Money(6, 80), true, 68, "$0.00"},
        {"Panel/Regular/Buy", "", Money(6, 79), false, 0, "$6.79"},
        {"Panel/Gold/Buy", "membership_gold", Money(21, 76), true, 272, "$0.00"},
        {"Panel/Gold/Buy", "membership_gold", Money(21, 75), false, 0, "$21.75"},
        {"Panel/Platinum/Buy", "membership_platinum", Money(50, 0), true, 680, "$9.20"},
    };
    for (const auto& c : cases) {
        ShopSession s;
        s.Begin();
        if (*c.owned) s.Own(c.owned);
        // Replaces the 500 dollars a session starts with.
        s.controller->playerMoney = c.cash;
        s.Open("flour");
        const int32_t counter = POPUP_CookBook::ui_update_code;
        // Clicking the button found by its path tests its wiring along with the purchase.
        ButtonAt(s.shop->GetGameObject(), c.button)->Click();
        EXPECT_EQ(s.pantry->Count("flour"), c.units) << c.button;
        EXPECT_EQ(s.controller->playerMoney.getMoneyString(true), c.cashAfter) << c.button;
        EXPECT_EQ(s.Plays("sell"), c.bought ? 1 : 0) << c.button;
        // A purchase raises the counter by exactly one and a refused one leaves it alone, so the
        // cookbook is told to refresh only when the pantry has changed.
        EXPECT_EQ(POPUP_CookBook::ui_update_code, counter + (c.bought ? 1 : 0)) << c.button;
        EXPECT_EQ(s.PopupTitle(), c.bought ? "" : "Not enough money!") << c.button;
        if (!c.bought) {
            // Both refused rows are one cent short, 6.80 - 6.79 and 21.76 - 21.75, so one text
            // fits both. It also shows that the difference is worked out in whole cents.
            EXPECT_EQ(LabelAt(s.PopupPanel(), "Text")->GetText(),
                      "You need an additional\n$0.01\nto purchase this item.");
        }
        if (c.bought) {
            // Read before any frame has run, so the purchase itself must bring the label up to
            // date.
            EXPECT_EQ(s.ShopText("Panel/Have"),
                      "You currently have " + IngredientBar::CreateQuantityString(c.units, *s.Ingredient("flour")));
            s.engine.RunFor(1.5);
            EXPECT_FALSE(s.shop->GetGameObject()->ActiveSelf()) << "the purchase closes the shop";
        }
    }
}

// The last case owns the gold card and still gets the platinum message: a lower card does not
// count towards the higher offer, and the text names the card that is lacking.
TEST(IngredientShop, WholesaleWithoutItsCardExplainsAndBuysNothing) {
    const struct {
        const char* button;
        const char* owned;
        const char* card;
    } cases[] = {
        {"Panel/Gold/NoMember", "", "Gold Wholesale Membership Card"},
        {"Panel/Platinum/NoMember", "", "Platinum Wholesale Membership Card"},
        {"Panel/Platinum/NoMember", "membership_gold", "Platinum Wholesale Membership Card"},
    };
    for (const auto& c : cases) {
        ShopSession s;
        s.Begin();
        if (*c.owned) s.Own(c.owned);
        s.Open("flour");
        ButtonAt(s.shop->GetGameObject(), c.button)->Click();
        EXPECT_EQ(s.PopupTitle(), "Wholesale Card Required") << c.button;
        EXPECT_EQ(LabelAt(s.PopupPanel(), "Text")->GetText(),
                  std::string("\"") + c.card +
                      "\"\n is required for this discount.\n\nUnlock in the 'Bakery Upgrades' menu.\n");
        EXPECT_EQ(LabelAt(s.PopupPanel(), "ButtonR/Label")->GetText(), "OKAY");
        EXPECT_EQ(s.pantry->Count("flour"), 0);
        EXPECT_EQ(s.controller->playerMoney.getMoneyString(true), "$500.00");
    }
    // The buy entry points check the card themselves, whatever button the content wires.
    ShopSession s;
    s.Begin();
    s.Open("flour");
    // The starting 500 dollars would cover both packages, so only the missing cards can stop these
    // calls.
    s.shop->ButtonGoldBuy();
    s.shop->ButtonPlatinumBuy();
    EXPECT_EQ(s.pantry->Count("flour"), 0);
    EXPECT_EQ(s.controller->playerMoney.getMoneyString(true), "$500.00");
}

// The shop stays on screen while it closes, so its button can still be hit. The first purchase has
// to block the rest of that showing, and opening the shop again has to lift the block.
TEST(IngredientShop, ADoubleTapBuysOncePerShowing) {
    ShopSession s;
    s.Begin();
    s.Open("flour");
    Button* buy = ButtonAt(s.shop->GetGameObject(), "Panel/Regular/Buy");
    buy->Click();
    buy->Click();
    // The third click comes after some frames of the closing have run, the second in the same
    // frame as the first.
    s.engine.RunFor(0.1);
    buy->Click();
    // One package of 68 units for 6.80: 500.00 - 6.80 = 493.20. The purchase in the next showing
    // doubles the units and leaves 486.40.
    EXPECT_EQ(s.pantry->Count("flour"), 68);
    EXPECT_EQ(s.controller->playerMoney.getMoneyString(true), "$493.20");
    s.engine.RunFor(1.5);
    ASSERT_FALSE(s.shop->GetGameObject()->ActiveSelf());
    // Shown again, the shop sells again.
    s.Open("flour");
    ButtonAt(s.shop->GetGameObject(), "Panel/Regular/Buy")->Click();
    EXPECT_EQ(s.pantry->Count("flour"), 136);
    EXPECT_EQ(s.controller->playerMoney.getMoneyString(true), "$486.40");
}

// The eggs fill the only slot, so milk finds no room. Money may be taken only once the pantry has
// accepted the goods, or the player would pay for nothing.
TEST(IngredientShop, APantryThatRefusesThePackageKeepsTheMoney) {
    ShopSession s;
    s.Begin();
    s.pantry->maxNumberOfSlots = 1;
    ASSERT_TRUE(s.pantry->Add(s.Ingredient("eggs"), 3, false));
    s.Open("milk");
    ButtonAt(s.shop->GetGameObject(), "Panel/Regular/Buy")->Click();
    EXPECT_EQ(s.pantry->Count("milk"), 0);
    EXPECT_EQ(s.controller->playerMoney.getMoneyString(true), "$500.00");
    EXPECT_EQ(s.Plays("sell"), 0);
    // Nothing was bought, so the shop stays open for another try.
    s.engine.RunFor(1.5);
    EXPECT_TRUE(s.shop->GetGameObject()->ActiveSelf());
}

TEST(IngredientShop, NoIngredientHidesTheShop) {
    ShopSession s;
    s.Begin();
    // Switched on by hand first, so that finding it inactive afterwards can only be the work of
    // Init.
    s.shop->GetGameObject()->SetActive(true);
    s.shop->Init(nullptr);
    EXPECT_FALSE(s.shop->GetGameObject()->ActiveSelf());
}

} // namespace
} // namespace bakery::test
