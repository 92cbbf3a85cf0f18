/*
 * Checks the markers that lead a new player from step to step. A marker shows its content while it
 * is active, its required step is done, the player's level is high enough and its own step is
 * still open. Completing a step stores it and refreshes the markers, which hides those of that
 * step and can reveal the ones that require it. A revealed marker may also start a timer that
 * fires its delayEvent.
 */
#include "bakery/GuideIndicator.h"

#include <gtest/gtest.h>

#include "catalog/CatalogFixture.h"

using namespace bakery;
using namespace bakery::test;

namespace {

struct GuideSession : SessionTest {
    GuideIndicator* Marker(const std::string& hash, const std::string& required = "", int level = 1, float delay = 0) {
        // The fields are filled in between BeginBatch and EndBatch, so the marker does not start
        // with an empty name or default conditions. Tests look at the result straight after this
        // call, without stepping a frame.
        scene.BeginBatch();
        GameObject* o = scene.CreateObject("Marker" + hash);
        GameObject* arrow = o->CreateChild("Arrow");
        auto* g = o->AddComponent<GuideIndicator>();
        g->hashName = hash;
        g->requiredHash = required;
        g->requiredLevel = level;
        g->delayTime = delay;
        g->content = arrow;
        scene.EndBatch();
        return g;
    }
    // Reads the content object and not the marker's own object, which stays on while its arrow is
    // hidden.
    bool Shown(const GuideIndicator* g) const { return g->content->ActiveSelf(); }
};

} // namespace

TEST(GuideIndicator, ShowsOnlyWhenItsConditionsHoldAndItsStepIsOpen) {
    // The first row meets every condition and the next four break one each: inactive, requirement
    // not done, level 3 for a new player, and own step already done. The last combines a higher
    // level with a finished step.
    const struct {
        bool active;
        bool requiredDone;
        int requiredLevel;
        bool ownDone;
        bool shown;
    } cases[] = {
        {true, true, 1, false, true},  {false, true, 1, false, false}, {true, false, 1, false, false},
        {true, true, 3, false, false}, {true, true, 1, true, false},   {true, true, 2, true, false},
    };
    for (const auto& c : cases) {
        GuideSession t;
        t.Build();
        t.engine.Step(0.016f);
        GuideIndicator::SetComplete("first", c.requiredDone);
        GuideIndicator::SetComplete("step", c.ownDone);
        GuideIndicator* g = t.Marker("step", "first", c.requiredLevel);
        g->active = c.active;
        // The marker was already set up inside Marker, before `active` changed, so its conditions
        // have to be worked out again.
        g->Init();
        EXPECT_EQ(t.Shown(g), c.shown) << c.active << c.requiredDone << c.requiredLevel << c.ownDone;
        EXPECT_EQ(g->GetGameObject()->tag, "Guide");
    }
}

TEST(GuideIndicator, ALevelGatedMarkerShowsAfterTheRefresh) {
    GuideSession t;
    t.Build();
    t.engine.Step(0.016f);
    t.controller->playerLevel.level = 2;
    GuideIndicator* g = t.Marker("upgrades", "", 3);
    EXPECT_FALSE(t.Shown(g));
    // The level is written straight to the field, so the refresh below is what makes the marker
    // look at it again.
    t.controller->playerLevel.level = 3;
    GuideIndicator::UpdateAllIndicators();
    EXPECT_TRUE(t.Shown(g));
}

TEST(GuideIndicator, CompletingAStepWritesItOnceAndHidesItsMarkers) {
    GuideSession t;
    t.Build();
    t.engine.Step(0.016f);
    GuideIndicator* first = t.Marker("movetobakery");
    GuideIndicator* next = t.Marker("customers", "movetobakery");
    int refreshes = 0;
    // The listener has to be there before the step is completed, because whether a marker with no
    // delay starts its timer depends on having one. The connection is declared after the session,
    // so it is released first.
    ScopedConnection counted = next->delayEvent.Add([&] { ++refreshes; });
    EXPECT_TRUE(t.Shown(first));
    EXPECT_FALSE(t.Shown(next));
    first->TriggerComplete();
    EXPECT_TRUE(GuideIndicator::isComplete("movetobakery"));
    EXPECT_EQ(t.store->GetInt("PlayerGuide" + std::string("movetobakery")), 1);
    EXPECT_FALSE(t.Shown(first));
    EXPECT_TRUE(t.Shown(next)) << "its requirement is now met";
    EXPECT_TRUE(next->activeTimer) << "a listener starts the delay even at 0 s";
    t.engine.Step(0.016f);
    EXPECT_EQ(refreshes, 1) << "on the marker's first frame";
    first->TriggerComplete(); // already complete: no refresh
    t.engine.Step(0.016f);
    // The timer ended when the event fired. A second completion that refreshed the markers again
    // would have started it once more.
    EXPECT_FALSE(next->activeTimer) << "not restarted by a second completion";
    GuideIndicator* plain = t.Marker("plain");
    EXPECT_FALSE(plain->activeTimer) << "no delay and no listener: nothing to wait for";
    // The named step is a condition: the marker's own step is completed only if that other one is
    // already done.
    next->TriggerCompleteIf("nothing-done");
    EXPECT_FALSE(GuideIndicator::isComplete("customers"));
    next->TriggerCompleteIf("movetobakery");
    EXPECT_TRUE(GuideIndicator::isComplete("customers"));
}

TEST(GuideIndicator, AMarkerWithoutAStepNameWarns) {
    GuideSession t;
    t.Build();
    t.Marker("");
    EXPECT_TRUE(Log::Contains("Marker doesn't have a hash name set!", LogLevel::Warning));
}

TEST(GuideIndicator, DelayedEventsRunOnceAfterTheirDelay) {
    GuideSession t;
    t.Build();
    t.engine.Step(0.016f);
    GuideIndicator* g = t.Marker("slow", "", 1, 0.5f);
    int runs = 0;
    ScopedConnection c = g->delayEvent.Add([&] { ++runs; });
    // The readings fall at 0.45, 0.55 and 1.55 seconds, on both sides of the 0.5 second delay and
    // then well past it, where a repeating timer would have fired again.
    t.engine.RunFor(0.45);
    EXPECT_EQ(runs, 0);
    t.engine.RunFor(0.1);
    EXPECT_EQ(runs, 1);
    t.engine.RunFor(1);
    EXPECT_EQ(runs, 1);
}
