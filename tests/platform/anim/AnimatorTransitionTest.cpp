/*
 * Drives one four-state controller with triggers, bools, exit times and direct Play calls, and
 * checks which state is current afterwards. Parameters are set between frames and transitions are
 * taken when a frame runs, whereas Play and showing the object change the state at once. The clip
 * has no tracks, so results are read from the state name, the normalized time, the parameters and
 * the log.
 */
#include "platform/anim/AnimFixture.h"

namespace bakery::test {
namespace {

// A: 1 s clip. Go: A -> B; Open: A -> C; B -> A once half played and Go is set;
// C -> A when Open is false again; Hurry from any state to D.
const char* kMachine = R"({
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Other", "type": "trigger"},
                 {"name": "Hurry", "type": "trigger"}, {"name": "Open", "type": "bool"}],
  "states": [{"name": "A", "clip": "one"}, {"name": "B", "clip": "one"}, {"name": "C"},
             {"name": "D", "clip": "one", "loop": true}],
  "defaultState": "A",
  "transitions": [
    {"from": "A", "to": "B", "conditions": [{"trigger": "Go"}]},
    {"from": "A", "to": "C", "conditions": [{"bool": "Open"}]},
    {"from": "B", "to": "A", "exitTime": 0.5, "conditions": [{"trigger": "Go"}]},
    {"from": "C", "to": "A", "conditions": [{"bool": "Open", "equals": false}]},
    {"from": "Any", "to": "D", "conditions": [{"trigger": "Hurry"}]}
  ],
  "clips": {"one": {"length": 1}}
})";

// The clip shared by A, B and D is 1 s long, so a normalized time equals the seconds played in the
// state.
struct AnimatorTransitionTest : AnimTest, ::testing::Test {
    AnimatorTransitionTest() {
        Load("machine.json", kMachine);
        anim = MakeAnimator("Panel", "machine");
    }
    void Frame(float dt = kFrame) { engine.Step(dt); }
    Animator* anim;
};

TEST_F(AnimatorTransitionTest, TriggerIsConsumedByItsTransitionOnly) {
    EXPECT_EQ(anim->CurrentStateName(), "A");
    anim->SetTrigger("Go");
    anim->SetTrigger("Other");
    Frame();
    EXPECT_EQ(anim->CurrentStateName(), "B");
    EXPECT_FALSE(anim->IsTriggerSet("Go"));
    EXPECT_TRUE(anim->IsTriggerSet("Other")); // no transition tests it, so it stays
    // The new state played the rest of the frame.
    EXPECT_NEAR(anim->NormalizedTime(), kFrame, 1e-5);
}

TEST_F(AnimatorTransitionTest, TriggerWaitsForTheExitTime) {
    anim->SetTrigger("Go");
    Frame(); // A -> B
    // The first Go was spent on A -> B, so this is a new one, meant for B's own transition back to
    // A.
    anim->SetTrigger("Go");
    // With 0.4 s and one frame played, B has not reached its exit time of 0.5, so the transition
    // is not taken and Go stays set. The next 0.15 s brings it to at least 0.55, and the waiting
    // trigger is used.
    engine.RunFor(0.4);
    EXPECT_EQ(anim->CurrentStateName(), "B");
    EXPECT_TRUE(anim->IsTriggerSet("Go"));
    engine.RunFor(0.15);
    EXPECT_EQ(anim->CurrentStateName(), "A");
    EXPECT_FALSE(anim->IsTriggerSet("Go"));
}

TEST_F(AnimatorTransitionTest, ResetTriggerWithdrawsIt) {
    anim->SetTrigger("Go");
    anim->ResetTrigger("Go");
    Frame();
    EXPECT_EQ(anim->CurrentStateName(), "A");
}

TEST_F(AnimatorTransitionTest, BoolConditionsCompareAndAreNotConsumed) {
    anim->SetBool("Open", true);
    Frame();
    EXPECT_EQ(anim->CurrentStateName(), "C");
    EXPECT_TRUE(anim->GetBool("Open"));
    // The second frame shows that Open was not used up: were it false again, C -> A would fire
    // here.
    Frame();
    EXPECT_EQ(anim->CurrentStateName(), "C");
    anim->SetBoolFalse("Open");
    Frame();
    EXPECT_EQ(anim->CurrentStateName(), "A");
    EXPECT_FALSE(anim->GetBool("Open"));
}

TEST_F(AnimatorTransitionTest, AnyStateComesFirstAndDoesNotRestartItsTarget) {
    anim->SetTrigger("Go");
    anim->SetTrigger("Hurry");
    // Both A -> B and Any -> D are ready in this frame. The one from Any wins, and only the
    // trigger it tests is cleared.
    Frame();
    EXPECT_EQ(anim->CurrentStateName(), "D");
    EXPECT_TRUE(anim->IsTriggerSet("Go"));
    EXPECT_FALSE(anim->IsTriggerSet("Hurry"));

    engine.RunFor(0.5);
    const float before = anim->NormalizedTime();
    // Any -> D does not set toSelf, so it is not taken while D is current, and its trigger stays
    // pending.
    anim->SetTrigger("Hurry");
    Frame();
    EXPECT_EQ(anim->CurrentStateName(), "D");
    EXPECT_GT(anim->NormalizedTime(), before); // kept playing instead of starting over
    EXPECT_TRUE(anim->IsTriggerSet("Hurry"));
}

TEST_F(AnimatorTransitionTest, PlayJumpsAndUnknownNamesWarnOnce) {
    anim->Play("D");
    EXPECT_EQ(anim->CurrentStateName(), "D");
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0);
    Log::Clear();
    anim->Play("Z");
    anim->Play("Z");
    anim->SetTrigger("Nope");
    anim->SetTrigger("Nope");
    anim->SetTrigger("Open"); // a bool, not a trigger
    // Reading a trigger as a bool gives false and logs a warning of its own.
    EXPECT_FALSE(anim->GetBool("Go"));
    EXPECT_EQ(anim->CurrentStateName(), "D");
    // The four are the unknown state Z, the unknown parameter Nope, Open used as a trigger and Go
    // read as a bool. The repeated calls for Z and Nope add nothing.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 4);
    EXPECT_TRUE(Log::Contains("Animator on Panel: controller \"machine\" has no state \"Z\""));
    EXPECT_TRUE(Log::Contains("has no parameter \"Nope\""));
}

TEST_F(AnimatorTransitionTest, HidingKeepsBoolsDropsTriggersAndRestartsTheDefaultState) {
    anim->SetTrigger("Go");
    Frame();
    ASSERT_EQ(anim->CurrentStateName(), "B");
    engine.RunFor(0.3);
    anim->SetBool("Open", true);
    anim->SetTrigger("Go");
    // Hurry would lead from any state to D, so if it outlived the hiding, the frame after the
    // showing would end in D instead of B.
    anim->SetTrigger("Hurry");
    GameObject* panel = anim->GetGameObject();
    panel->SetActive(false);
    EXPECT_EQ(anim->CurrentStateName(), "");
    EXPECT_FALSE(anim->IsTriggerSet("Hurry"));
    EXPECT_TRUE(anim->GetBool("Open"));
    engine.RunFor(1); // nothing plays while hidden

    // Set while hidden: waits for the showing.
    anim->SetTrigger("Go");
    // Showing the panel enters the default state at time 0 without waiting for a frame. Go, set
    // while hidden, is still pending then and is used by the next frame.
    panel->SetActive(true);
    EXPECT_EQ(anim->CurrentStateName(), "A");
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0);
    Frame();
    EXPECT_EQ(anim->CurrentStateName(), "B"); // Go comes before Open in A's list
    EXPECT_FALSE(anim->IsTriggerSet("Go"));
}

TEST_F(AnimatorTransitionTest, UnknownControllerWarnsOnceAndLaterBinds) {
    Log::Clear();
    Animator* late = MakeAnimator("Late", "later");
    engine.RunFor(0.1);
    // Setting a trigger with no controller bound adds no second warning, and neither do the frames
    // before it.
    late->SetTrigger("Go");
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_TRUE(Log::Contains("Animator on Late: unknown controller \"later\""));
    EXPECT_EQ(late->CurrentStateName(), "");

    // Naming a loaded controller at run time binds it on the next frame.
    late->controller = "machine";
    Frame();
    EXPECT_EQ(late->CurrentStateName(), "A");
}

} // namespace
} // namespace bakery::test
