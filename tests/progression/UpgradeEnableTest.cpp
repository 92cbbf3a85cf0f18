/*
 * Checks that objects are shown or hidden by saved upgrade flags. Each pair names a target object,
 * an upgrade hash and whether the rule is reversed, and the component applies its pairs when its
 * object becomes active. The tests therefore change the store or the pairs first and then activate
 * the holder or the kitchen.
 */
#include <gtest/gtest.h>

#include "kitchen/KitchenFixture.h"
#include "progression/UpgradeEnable.h"

namespace bakery::test {
namespace {

// Oven places 2 and 3 governed by "oven_2" and "oven_3", as the main scene has them.
struct EnablerSession : KitchenSession {
    void Begin() {
        KitchenSession::Begin(3, 1);
        // Starts at the second oven, leaving the first without a pair; index 1 stands for Oven2
        // and oven_2.
        for (size_t i = 1; i < ovens.size(); ++i) {
            GameObject* place = kitchen->Find("Oven" + std::to_string(i + 1));
            place->GetComponent<UpgradeEnable>()->pairs = {
                {Ref<GameObject>(place->Find("Container")), "oven_" + std::to_string(i + 1), false}};
        }
    }
    // Turning the kitchen off and on is what makes the pairs read the store again.
    void ReenterKitchen() {
        kitchen->SetActive(false);
        kitchen->SetActive(true);
    }
};

TEST(UpgradeEnable, OvenPlacesOpenOnceTheirUpgradeIsBoughtAndTheKitchenShowsAgain) {
    EnablerSession s;
    s.Begin();
    s.ReenterKitchen();
    EXPECT_FALSE(s.ovens[0]->isOvenLocked());
    EXPECT_TRUE(s.ovens[1]->isOvenLocked());
    EXPECT_TRUE(s.ovens[2]->isOvenLocked());
    s.store->SetInt("PlayerUpgradeoven_2", 1);
    EXPECT_TRUE(s.ovens[1]->isOvenLocked()) << "applied only when shown";
    s.ReenterKitchen();
    EXPECT_FALSE(s.ovens[1]->isOvenLocked());
    EXPECT_TRUE(s.ovens[2]->isOvenLocked());
}

TEST(UpgradeEnable, PairsShowByUpgradeAndReverse) {
    // The target is shown when (saved == 1) differs from reverse. Both starting states occur, as
    // the result must replace the old state, not toggle it.
    const struct {
        int saved;
        bool reverse;
        bool startsActive;
        bool shown;
    } cases[] = {
        {0, false, true, false}, {1, false, false, true}, {0, true, false, true},
        {1, true, true, false},  {2, false, true, false}, // only 1 means bought
        {1, false, true, true},
    };
    for (const auto& c : cases) {
        KitchenSession s;
        s.Begin(0, 0);
        s.store->SetInt("PlayerUpgradeoven_2", c.saved);
        GameObject* holder = s.scene.CreateObject("Holder");
        // Kept inactive until the pairs are filled in, so that the first activation already finds
        // them.
        holder->SetActive(false);
        GameObject* target = holder->CreateChild("Target");
        target->SetActive(c.startsActive);
        auto* enabler = holder->AddComponent<UpgradeEnable>();
        enabler->pairs = {{Ref<GameObject>(target), "oven_2", c.reverse}};
        holder->SetActive(true);
        EXPECT_EQ(target->ActiveSelf(), c.shown) << c.saved << c.reverse << c.startsActive;
    }
}

TEST(UpgradeEnable, AnUnknownUpgradeNeverShowsItsObject) {
    KitchenSession s;
    s.Begin(0, 0);
    GameObject* holder = s.scene.CreateObject("Holder");
    holder->SetActive(false);
    GameObject* target = holder->CreateChild("Target");
    // The second pair has no target object, and activation has to get past it.
    holder->AddComponent<UpgradeEnable>()->pairs = {{Ref<GameObject>(target), "no_such_upgrade", false},
                                                    {Ref<GameObject>(), "oven_2", false}};
    holder->SetActive(true);
    EXPECT_FALSE(target->ActiveSelf());
}

} // namespace
} // namespace bakery::test
