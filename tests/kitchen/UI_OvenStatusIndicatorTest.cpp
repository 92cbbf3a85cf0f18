/*
 * Drives a strip of four lamps with simulated engine time and checks the sprite each one shows.
 * Awake sets every lamp to locked, and the real oven states appear only once the strip has been
 * shown for a moment. After that a changed oven keeps its old sprite until the next two-second
 * refresh. Stored oven values have to be in place before Begin.
 */
#include "kitchen/UI_OvenStatusIndicator.h"

#include <gtest/gtest.h>

#include "kitchen/KitchenFixture.h"
#include "platform/ui/Image.h"

using namespace bakery;
using namespace bakery::test;

TEST(UI_OvenStatusIndicator, ShowsEachOvensStateEveryTwoSeconds) {
    KitchenSession t;
    // Store keys count ovens from 1 while the lamps count from 0, so key 2 belongs to lamps[1].
    t.store->SetString(OvenItemKey(2), "cookies");
    t.store->SetInt(OvenTimeKey(2), 0);
    t.store->SetString(OvenItemKey(4), "cookies"); // stored for a locked oven
    t.Begin(4, 3);
    t.Baking("loaf", 2);
    GameObject* strip = t.scene.CreateObject("Strip");
    strip->SetActive(false);
    auto* status = strip->AddComponent<UI_OvenStatusIndicator>();
    status->OvenReady = "ready";
    status->OvenBaking = "baking";
    status->OvenAvailable = "free";
    status->OvenLocked = "locked";
    std::vector<Image*> lamps;
    for (int i = 0; i < 4; ++i) {
        lamps.push_back(strip->CreateChild("Lamp")->AddComponent<Image>());
        status->indicators.push_back(Ref<Image>(lamps.back()));
    }
    status->Awake();
    for (Image* lamp : lamps) EXPECT_EQ(lamp->sprite, "locked");
    strip->SetActive(true);
    t.engine.RunFor(0.03);
    EXPECT_EQ(lamps[0]->sprite, "locked") << "the first refresh comes 0.05 s after showing";
    t.engine.RunFor(0.05);
    const char* want[] = {"free", "ready", "baking", "locked"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lamps[size_t(i)]->sprite, want[i]) << i;
    EXPECT_TRUE(t.ovens[3]->isOvenLocked());
    EXPECT_FALSE(t.ovens[0]->isOvenLocked());

    t.ovens[1]->BatchMoved();
    t.engine.RunFor(1.5);
    EXPECT_EQ(lamps[1]->sprite, "ready") << "not before two seconds";
    // Now about 2.18 s after showing, past the second refresh due at 0.05 + 2 = 2.05 s.
    t.engine.RunFor(0.6);
    EXPECT_EQ(lamps[1]->sprite, "free");
}
