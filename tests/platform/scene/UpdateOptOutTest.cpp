/*
 * Puts a probe that declines updates beside an ordinary one and shows that declining costs it
 * Update but not Awake, OnEnable or Start.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace bakery;
using namespace bakery::test;

namespace {

struct Quiet : Probe {
    using Probe::Probe;
    bool WantsUpdate() const override { return false; }
};

} // namespace

TEST(Lifecycle, ComponentsThatWantNoUpdateStillStartButAreNotStepped) {
    EngineTest t;
    GameObject* o = t.scene.CreateObject("o");
    auto* quiet = o->AddComponent<Quiet>(&t.journal);
    auto* busy = o->AddComponent<Probe>(&t.journal);
    t.engine.Step(0.016f);
    t.engine.Step(0.016f);
    EXPECT_EQ(t.journal,
              (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.Awake", "o.OnEnable", "o.Start", "o.Start"}));
    // Neither probe logs its updates, so the counters, not the journal, tell them apart.
    EXPECT_EQ(quiet->updates, 0);
    EXPECT_EQ(busy->updates, 2);
}
