#include <gtest/gtest.h>

#include "platform/scene/SharedInstance.h"
#include "support/EngineFixture.h"

using namespace bakery;
using namespace bakery::test;

namespace {

struct Manager : Component {};

} // namespace

// A scene asked for a manager it lacks remembers the miss, but never past a
// component joining it: a manager that arrives later is found, however it arrives,
// also after objects were shown and hidden in between.
TEST(SharedInstance, AMissHoldsOnlyUntilAComponentJoins) {
    struct Arrival {
        const char* how;
        void (*make)(Scene&);
    };
    const Arrival arrivals[] = {
        {"on a new object", [](Scene& s) { s.CreateObject("late")->AddComponent<Manager>(); }},
        {"on an object that was there", [](Scene& s) { s.Find("shelf")->AddComponent<Manager>(); }},
        {"on a hidden object",
         [](Scene& s) {
             GameObject* o = s.CreateObject("hidden");
             o->SetActive(false);
             o->AddComponent<Manager>();
         }},
        {"with a root brought from another scene",
         [](Scene& s) {
             Scene other("Other", nullptr);
             other.CreateObject("survivor")->AddComponent<Manager>();
             s.AdoptRoot(other.TakeRoot(other.Find("survivor")));
         }},
    };
    for (const Arrival& arrival : arrivals) {
        SCOPED_TRACE(arrival.how);
        EngineTest t;
        t.scene.CreateObject("shelf");
        SharedInstance<Manager> shared;
        EXPECT_EQ(shared.Get(), nullptr);
        t.scene.Find("shelf")->SetActive(false);
        EXPECT_EQ(shared.Get(), nullptr); // asked again, no component having joined
        t.scene.Find("shelf")->SetActive(true);
        arrival.make(t.scene);
        Manager* found = shared.Get();
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found, t.scene.FindFirst<Manager>(true));
    }
}

TEST(SharedInstance, ANewSceneIsWalkedAfreshAndAGoneManagerIsLookedForAgain) {
    EngineTest t;
    SharedInstance<Manager> shared;
    EXPECT_EQ(shared.Get(), nullptr);
    Scene& next = t.engine.ResetScene("Next");
    next.CreateObject("m")->AddComponent<Manager>();
    ASSERT_NE(shared.Get(), nullptr);

    GameObject* holder = next.Find("m");
    holder->Destroy();
    t.engine.Step(0.016f); // destruction lands at the end of the frame
    EXPECT_EQ(shared.Get(), nullptr);
    next.CreateObject("again")->AddComponent<Manager>();
    EXPECT_NE(shared.Get(), nullptr);
}
