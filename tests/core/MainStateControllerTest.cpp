/*
 * Checks how the controller switches between named groups of objects and how a transition object
 * triggers a switch. The fixture builds three probed objects under one root and registers them in
 * overlapping states. Tests then call SetState or step the engine, and read the result from the
 * probes' journal, the active flags and a change counter. Since journal and counter keep growing,
 * a test resets them just before the switch it wants to examine.
 */
#include "core/MainStateController.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace bakery;
using namespace bakery::test;
using V = std::vector<std::string>;

namespace {

// Shared belongs to both states, so a switch between them shows whether common objects are hidden
// first. The bakery list also holds an empty reference, which a switch has to get past.
struct States : EngineTest {
    MainStateController* controller;
    GameObject *bakery, *kitchen, *shared;
    int changes = 0;
    ScopedConnection conn;

    States() {
        GameObject* root = scene.CreateObject("Main");
        bakery = root->CreateChild("Bakery");
        kitchen = root->CreateChild("Kitchen");
        shared = root->CreateChild("Shared");
        for (GameObject* o : {bakery, kitchen, shared}) o->AddComponent<Probe>(&journal);
        controller = root->AddComponent<MainStateController>();
        controller->stateObjects = {
            {"bakery", {bakery, shared, Ref<GameObject>()}},
            {"kitchen", {kitchen, shared}},
            {"kitchen", {bakery}}, // a repeated name: the first entry wins
        };
        conn = controller->OnStateChange.Add([this] { ++changes; });
        journal.clear();
    }
};

} // namespace

TEST(MainStateController, SwitchHidesEverythingThenShowsTheNewStateInOrder) {
    States s;
    s.controller->SetState("bakery");
    EXPECT_EQ(s.controller->GetStateName(), "bakery");
    EXPECT_EQ(s.controller->GetPreviousStateName(), "");
    s.journal.clear();

    s.controller->SetState("kitchen");
    EXPECT_EQ(s.journal, (V{"Bakery.OnDisable", "Shared.OnDisable", "Kitchen.OnEnable", "Shared.OnEnable"}))
        << "an object in both states is hidden and shown again; the repeated entry is not used";
    EXPECT_FALSE(s.bakery->ActiveSelf());
    EXPECT_TRUE(s.shared->ActiveSelf());
    EXPECT_EQ(s.controller->GetPreviousStateName(), "bakery");
    EXPECT_EQ(s.changes, 2);

    // Going back is itself a switch that records the state it left, so two calls in a row swap
    // bakery and kitchen and end where they began.
    EXPECT_TRUE(s.controller->GotoPreviousState());
    EXPECT_EQ(s.controller->GetStateName(), "bakery");
    EXPECT_TRUE(s.controller->GotoPreviousState());
    EXPECT_EQ(s.controller->GetStateName(), "kitchen");

    s.controller->SetState("kitchen");
    EXPECT_EQ(s.controller->GetPreviousStateName(), "kitchen") << "setting the current state refreshes it";
}

TEST(MainStateController, UnknownStateHidesAllAndKeepsPrevious) {
    States s;
    EXPECT_FALSE(s.controller->GotoPreviousState()) << "nothing to go back to yet";
    s.controller->SetState("bakery");
    s.controller->SetState("kitchen");
    s.changes = 0;
    s.controller->SetState("attic");
    EXPECT_TRUE(Log::Contains("Unable to load state: 'attic'", LogLevel::Error));
    EXPECT_EQ(s.controller->GetStateName(), "");
    // The failed switch clears the current name but does not move kitchen into the previous one,
    // so bakery is still remembered.
    EXPECT_EQ(s.controller->GetPreviousStateName(), "bakery");
    EXPECT_EQ(s.changes, 0);
    for (GameObject* o : {s.bakery, s.kitchen, s.shared}) EXPECT_FALSE(o->ActiveSelf()) << o->name;
}

TEST(MainStateController, StartsInItsStartingStateAndTransitionsFollowTheirDelay) {
    States s;
    // Set after the controller was added: the starting state is applied by the first engine step.
    s.controller->startingStateName = "bakery";
    s.engine.Step(0.016f);
    EXPECT_EQ(s.controller->GetStateName(), "bakery");
    EXPECT_EQ(MainStateController::SharedInstance(), s.controller);

    GameObject* t = s.scene.CreateObject("ToKitchen");
    // The object is inactive while its transition is configured, because activation is what starts
    // the delay and reads the target.
    t->SetActive(false);
    auto* transition = t->AddComponent<MainStateTransition>();
    transition->transitionToState = "kitchen";
    transition->transitionDelay = 0.5f;
    t->SetActive(true);
    s.engine.RunFor(0.45);
    EXPECT_EQ(s.controller->GetStateName(), "bakery");
    // 0.45 s is short of the 0.5 s delay; another 0.1 s makes 0.55 s and passes it.
    s.engine.RunFor(0.1);
    EXPECT_EQ(s.controller->GetStateName(), "kitchen");

    t->SetActive(false);
    transition->transitionToState = "bakery";
    transition->transitionDelay = 0;
    t->SetActive(true);
    EXPECT_EQ(s.controller->GetStateName(), "bakery") << "no delay: switches at once";
    EXPECT_TRUE(Log::Contains("Transition Delay is zero. Do you really need a transition state?", LogLevel::Warning));

    t->SetActive(false);
    transition->transitionToState = "";
    t->SetActive(true);
    EXPECT_TRUE(Log::Contains("Transition to State name is empty!", LogLevel::Warning));
}
