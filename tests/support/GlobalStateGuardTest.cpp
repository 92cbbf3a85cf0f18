/*
 * Dirties several kinds of global state under an outer guard, then checks that an inner guard
 * leaves them alone and that the outer one's end restores them.
 */
#include "support/GlobalStateGuard.h"

#include <gtest/gtest.h>

#include "platform/data/TypeBuilder.h"
#include "platform/data/TypeRegistry.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "platform/system/Screen.h"

using namespace bakery;
using namespace bakery::test;

namespace {
class Marker : public Component {};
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
