/*
 * Checks that an Animator with nothing left to play keeps its state and pose and fires no more
 * events, yet still answers parameters, Play, hiding and showing, and a change of controller. The
 * fixture builds one object playing "resting". Tests usually let it settle through Rest, give an
 * input, then step the engine and look at the state name and at the journal that the recorder
 * fills. The journal keeps growing between steps, so tests clear it where earlier marks would mix
 * with the expected ones.
 */
#include "platform/anim/AnimFixture.h"

#include <functional>

namespace bakery::test {
namespace {

// "Shut" plays a 0.5 s clip once and holds its last pose; every way out of it
// needs a parameter. "Intro" leaves by itself once its clip has ended.
// "Glow" loops.
const char* kResting = R"({
  "parameters": [{"name": "Open", "type": "trigger"}, {"name": "Busy", "type": "bool"},
                 {"name": "Alarm", "type": "trigger"}],
  "states": [{"name": "Shut", "clip": "close"}, {"name": "Opened", "clip": "close"},
             {"name": "Working"}, {"name": "Alarmed"}, {"name": "Glow", "clip": "pulse", "loop": true},
             {"name": "Intro", "clip": "close"}],
  "defaultState": "Shut",
  "transitions": [
    {"from": "Shut", "to": "Opened", "exitTime": 1, "conditions": [{"trigger": "Open"}]},
    {"from": "Shut", "to": "Working", "conditions": [{"bool": "Busy"}]},
    {"from": "Any", "to": "Alarmed", "conditions": [{"trigger": "Alarm"}]},
    {"from": "Intro", "to": "Working", "exitTime": 1}
  ],
  "clips": {
    "close": {"length": 0.5, "tracks": [
      {"property": "anchoredPosition", "keyframes": [{"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [50, 0]}]}],
      "events": [{"time": 0, "method": "Mark", "argument": "from"}, {"time": 0.5, "method": "Mark", "argument": "to"}]},
    "pulse": {"length": 0.25, "events": [{"time": 0.125, "method": "Mark", "argument": "beat"}]}
  }
})";

const char* kOther = R"({"states": [{"name": "Elsewhere"}], "defaultState": "Elsewhere"})";

struct AnimatorRestTest : AnimTest, ::testing::Test {
    AnimatorRestTest() {
        Load("resting.json", kResting);
        Load("other.json", kOther);
        GameObject* o = scene.CreateObject("Door");
        // Hidden while it is put together, so that showing it starts "Shut" with recorder and
        // controller in place and the mark at time 0 is recorded.
        o->SetActive(false);
        AddRecorder(o);
        anim = o->AddComponent<Animator>();
        anim->controller = "resting";
        o->SetActive(true);
    }
    // Long enough past the clip's end for a skipped check to have shown.
    void Rest() { engine.RunFor(2.0); }
    Animator* anim;
};

TEST_F(AnimatorRestTest, EndedClipFiresItsEventsOnceAndHoldsItsPose) {
    Rest();
    EXPECT_EQ(journal, (std::vector<std::string>{"Mark:from", "Mark:to"}));
    EXPECT_EQ(anim->CurrentStateName(), "Shut");
    // Normalized time stops at 1 for a clip that doesn't loop; two seconds over a 0.5 s clip would
    // otherwise read 4.
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1.0f);
    EXPECT_EQ(anim->GetGameObject()->rect.AnchoredPosition(), (Vec2{50, 0}));
}

// Each input that can end a rest, given after the animator has long settled,
// takes effect on the next frame.
TEST_F(AnimatorRestTest, EveryInputWakesARestingAnimator) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> input;
        const char* state;
        std::vector<std::string> events; // fired by the input and one frame after
    };
    // "Opened" plays the same clip as "Shut", so entering it fires "from" again. "Working",
    // "Alarmed" and "Elsewhere" have no clip, and the first beat of "Glow" comes only at 0.125 s,
    // so these expect no marks from a single frame.
    const std::vector<Case> cases = {
        {"trigger, exit time long passed", [](Animator& a) { a.SetTrigger("Open"); }, "Opened", {"Mark:from"}},
        {"bool", [](Animator& a) { a.SetBool("Busy", true); }, "Working", {}},
        {"trigger from any state", [](Animator& a) { a.SetTrigger("Alarm"); }, "Alarmed", {}},
        {"play", [](Animator& a) { a.Play("Glow"); }, "Glow", {}},
        {"play the held state again", [](Animator& a) { a.Play("Shut"); }, "Shut", {"Mark:from"}},
        {"hide and show",
         [](Animator& a) {
             a.GetGameObject()->SetActive(false);
             a.GetGameObject()->SetActive(true);
         },
         "Shut",
         {"Mark:from"}},
        {"another controller", [](Animator& a) { a.controller = "other"; }, "Elsewhere", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the shared animator back to a fresh "Shut" for each case. Hiding and showing
        // restarts the default state, and "Busy" must be false again, or the transition to
        // "Working" would be taken before the case's own input.
        anim->GetGameObject()->SetActive(false);
        anim->controller = "resting";
        anim->SetBool("Busy", false);
        anim->GetGameObject()->SetActive(true);
        Rest();
        // The restart and the rest have just fired "from" and "to" again; only marks caused by the
        // input may remain.
        journal.clear();
        c.input(*anim);
        engine.Step(kFrame);
        EXPECT_EQ(anim->CurrentStateName(), c.state);
        EXPECT_EQ(journal, c.events);
    }
}

// Inputs with no net effect must neither move the state nor leave the animator deaf to the real
// input that follows.
TEST_F(AnimatorRestTest, WakesAgainAfterAnInputThatChangedNothing) {
    Rest();
    anim->SetBool("Busy", false); // already false
    anim->ResetTrigger("Open");   // never set
    anim->SetTrigger("Open");
    anim->ResetTrigger("Open"); // withdrawn before any frame saw it
    // If the withdrawn trigger had survived, this rest would end in "Opened", since the exit time
    // of that transition has long passed.
    Rest();
    EXPECT_EQ(anim->CurrentStateName(), "Shut");
    anim->SetBool("Busy", true);
    engine.Step(kFrame);
    EXPECT_EQ(anim->CurrentStateName(), "Working");
}

// "Working" has neither a clip nor a transition of its own, so the transition from "Any" is the
// only way out.
TEST_F(AnimatorRestTest, StateWithoutClipRestsAndStillLeavesOnAnyTrigger) {
    anim->SetBool("Busy", true);
    Rest();
    EXPECT_EQ(anim->CurrentStateName(), "Working");
    anim->SetTrigger("Alarm");
    engine.Step(kFrame);
    EXPECT_EQ(anim->CurrentStateName(), "Alarmed");
    // Taking the transition uses the trigger up; left set, it could fire again later.
    EXPECT_FALSE(anim->IsTriggerSet("Alarm"));
}

TEST_F(AnimatorRestTest, TransitionOnExitTimeAloneStillLeavesAtTheClipsEnd) {
    anim->Play("Intro");
    // The two runs bracket the clip's end at 0.5 s: 0.45 s is still short of it, and 0.55 s in
    // total is past it.
    engine.RunFor(0.45);
    EXPECT_EQ(anim->CurrentStateName(), "Intro");
    engine.RunFor(0.1);
    EXPECT_EQ(anim->CurrentStateName(), "Working");
}

TEST_F(AnimatorRestTest, LoopingClipKeepsBeatingWithoutInput) {
    Rest();
    anim->Play("Glow");
    journal.clear();
    // Beats fall at 0.125, 0.375 and so on up to 1.875 s, so the last is well clear of the 2 s
    // mark and rounding in the frame times can't add or lose one.
    engine.RunFor(2.0); // eight loops of 0.25 s
    EXPECT_EQ(journal, std::vector<std::string>(8, "Mark:beat"));
    EXPECT_NEAR(anim->NormalizedTime(), 8.0f, 0.1f);
}

// Hiding restarts the state but keeps the parameters, so a trigger set in between is still there
// for the first frame after showing.
TEST_F(AnimatorRestTest, TriggerSetWhileHiddenWakesTheNextShowing) {
    Rest();
    anim->GetGameObject()->SetActive(false);
    anim->SetTrigger("Alarm");
    anim->GetGameObject()->SetActive(true);
    engine.Step(kFrame);
    EXPECT_EQ(anim->CurrentStateName(), "Alarmed");
}

} // namespace
} // namespace bakery::test
