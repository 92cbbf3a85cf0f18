#include "support/GlobalStateGuard.h"

#include <gtest/gtest.h>

#include "bakery/SlotManager.h"
#include "bakery/TreeLemon.h"
#include "core/GameController.h"
#include "platform/data/TypeBuilder.h"
#include "platform/data/TypeRegistry.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "platform/system/ResettableStatics.h"
#include "platform/system/Screen.h"
#include "platform/ui/Label.h"

using namespace bakery;
using namespace bakery::test;

namespace {
class Marker : public Component {};

// A static registered beside its definition, as the game's are.
int registeredStatic = 0;
const ResetsWith kResetRegistered([] { registeredStatic = 0; });
} // namespace

// What one test leaves behind is gone for the next, and only the outermost guard resets.
TEST(GlobalStateGuard, OutermostGuardPutsEverythingBack) {
    // This guard is gone before the outer one is made, so the depth is back at 0 and the outer
    // guard resets again.
    const float firstDraw = [] {
        GlobalStateGuard g;
        return Random::Current().Value();
    }();
    // Declared outside the block so that it outlives the outer guard, which drops the pointer to
    // it.
    PreferenceStore store("");
    {
        GlobalStateGuard outer;
        Register<Marker>(TypeRegistry::Global(), "Marker");
        PreferenceStore::SetCurrent(&store);
        Screen::Set(1920, 1080, true);
        Log::Warning("left behind");
        (void)Random::Current().Value();
        {
            GlobalStateGuard inner;
            EXPECT_TRUE(TypeRegistry::Global().Find("Marker")) << "an inner guard changes nothing";
            EXPECT_EQ(PreferenceStore::Current(), &store);
        }
        // The inner guard's destructor has run by now and must not have reset anything either.
        EXPECT_EQ(Screen::Width(), 1920);
    }
    EXPECT_FALSE(TypeRegistry::Global().Find("Marker"));
    EXPECT_EQ(PreferenceStore::Current(), nullptr);
    EXPECT_EQ(Screen::Width(), 800);
    EXPECT_EQ(Screen::Height(), 480);
    EXPECT_FALSE(Screen::IsHandheld());
    EXPECT_FALSE(Log::Contains("left behind"));
    // The extra draw inside the block moved the sequence on, so only a reseed can make these
    // equal.
    EXPECT_EQ(Random::Current().Value(), firstDraw) << "the shared random source starts over";
}

// The statics the game and the engine register beside their definitions are put back
// by the guard without being named in it, and a newly registered one is too.
TEST(GlobalStateGuard, PutsBackEveryRegisteredStatic) {
    {
        GlobalStateGuard g;
        registeredStatic = 7;
        GameController::isPaused = true;
        SlotManager::reSortSlots = true;
        TreeLemon::timeCount = 99;
        Label::SetTextScale(1.5f);
    }
    EXPECT_EQ(registeredStatic, 0);
    EXPECT_FALSE(GameController::isPaused);
    EXPECT_FALSE(SlotManager::reSortSlots);
    EXPECT_EQ(TreeLemon::timeCount, 0);
    EXPECT_EQ(Label::TextScale(), 1.0f);
}
