#include "platform/anim/AnimFixture.h"

namespace bakery::test {
namespace {

// One 1 s clip played once ("Once") or looping ("Loop"), events at both ends,
// inside, and two at the same time.
const char* kEvents = R"({
  "parameters": [{"name": "Looping", "type": "bool"}],
  "states": [{"name": "Once", "clip": "marks"}, {"name": "Loop", "clip": "marks", "loop": true}],
  "defaultState": "Once",
  "transitions": [{"from": "Once", "to": "Loop", "conditions": [{"bool": "Looping"}]}],
  "clips": {"marks": {"length": 1, "events": [
    {"time": 1, "method": "Mark", "argument": "end"},
    {"time": 0, "method": "Mark", "argument": "start"},
    {"time": 0.25, "method": "Mark", "argument": "a"},
    {"time": 0.5, "method": "Mark", "argument": "b"},
    {"time": 0.5, "method": "Count", "argument": 2}
  ]}}
})";

const std::vector<std::string> kOneRound = {"Mark:start", "Mark:a", "Mark:b", "Count:2", "Mark:end"};

struct AnimatorEventTest : AnimTest, ::testing::Test {
    AnimatorEventTest() { Load("events.json", kEvents); }
    Animator* Make(bool looping) {
        GameObject* o = scene.CreateObject("Counter");
        o->SetActive(false);
        AddRecorder(o);
        auto* a = o->AddComponent<Animator>();
        a->controller = "events";
        if (looping) a->SetBool("Looping", true);
        o->SetActive(true);
        return a;
    }
    // Steps of `dt` until `seconds` have passed, the last step cut short.
    void Play(double seconds, double dt) {
        double left = seconds;
        while (left > 1e-9) {
            const double s = std::min(dt, left);
            engine.Step(float(s));
            left -= s;
        }
    }
};

// Frame lengths that land on event times, cross several at once, or overshoot
// the end must all give each event exactly once, in time order.
TEST_F(AnimatorEventTest, EachEventOncePerPlayWhateverTheFrameLength) {
    for (double dt : {1.0 / 60, 0.25, 0.3, 0.5, 3.0}) {
        journal.clear();
        Animator* a = Make(false);
        Play(2, dt);
        EXPECT_EQ(journal, kOneRound) << "frame " << dt;
        EXPECT_FLOAT_EQ(a->NormalizedTime(), 1);
        a->GetGameObject()->Destroy();
        engine.Step(kFrame);
    }
}

TEST_F(AnimatorEventTest, LoopingFiresEveryRoundEvenWithinOneFrame) {
    std::vector<std::string> twoAndAHalf = kOneRound;
    twoAndAHalf.insert(twoAndAHalf.end(), kOneRound.begin(), kOneRound.end());
    twoAndAHalf.insert(twoAndAHalf.end(), {"Mark:start", "Mark:a", "Mark:b", "Count:2"});
    for (double dt : {1.0 / 60, 0.5, 2.5}) {
        journal.clear();
        Animator* a = Make(true);
        engine.Step(0); // Once -> Loop
        Play(2.5, dt);
        EXPECT_EQ(journal, twoAndAHalf) << "frame " << dt;
        EXPECT_NEAR(a->NormalizedTime(), 2.5, 1e-4) << "frame " << dt;
        a->GetGameObject()->Destroy();
        engine.Step(kFrame);
    }
}

TEST_F(AnimatorEventTest, CallsEveryComponentThatDeclaresTheMethod) {
    Animator* a = Make(false);
    std::vector<std::string> second;
    auto* other = a->GetGameObject()->AddComponent<EventRecorder>();
    other->journal = &second;
    Play(0.3, 0.3);
    EXPECT_EQ(journal, (std::vector<std::string>{"Mark:start", "Mark:a"}));
    EXPECT_EQ(second, journal);
}

TEST_F(AnimatorEventTest, ArgumentsOfEachKindArrive) {
    Load("kinds.json", R"({
      "states": [{"name": "S", "clip": "c"}], "defaultState": "S",
      "clips": {"c": {"length": 1, "events": [
        {"time": 0.1, "method": "Flag", "argument": true}, {"time": 0.2, "method": "Fraction", "argument": 0.5},
        {"time": 0.3, "method": "Fraction", "argument": 3}, {"time": 0.4, "method": "Count", "argument": -7},
        {"time": 0.5, "method": "Mark", "argument": "done"}, {"time": 0.6, "method": "Unheard"},
        {"time": 0.7, "method": "Mark", "argument": 5}]}}
    })");
    GameObject* o = scene.CreateObject("Kinds");
    AddRecorder(o);
    o->AddComponent<Animator>()->controller = "kinds";
    Log::Clear();
    Play(1, 0.05);
    EXPECT_EQ(journal, (std::vector<std::string>{"Flag:true", "Fraction:0.500000", "Fraction:3.000000", "Count:-7",
                                                 "Mark:done"}));
    EXPECT_TRUE(Log::Contains("the method \"Unheard\" called by clip \"c\" of \"kinds\" reached no component here"));
    // A constant of the wrong kind is refused rather than arriving as an empty text.
    EXPECT_TRUE(
        Log::Contains("Call of EventRecorder.Mark on Kinds skipped: method \"Mark\" takes text, given integer"));
}

// An event that hides its own object ends that play: later events of the same
// frame are dropped and showing again starts over.
TEST_F(AnimatorEventTest, HidingFromAnEventDropsTheRestOfTheFrame) {
    Load("hide.json", R"({
      "states": [{"name": "S", "clip": "c"}], "defaultState": "S",
      "clips": {"c": {"length": 1, "events": [{"time": 0.5, "method": "Hide"}, {"time": 0.6, "method": "Mark", "argument": "late"}]}}
    })");
    GameObject* o = scene.CreateObject("Hider");
    o->SetActive(false);
    AddRecorder(o);
    auto* a = o->AddComponent<Animator>();
    a->controller = "hide";
    o->SetActive(true);
    engine.Step(0.8f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Hide"}));
    EXPECT_FALSE(o->ActiveSelf());
    o->SetActive(true);
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0);
    engine.Step(0.55f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Hide", "Hide"}));
}

} // namespace
} // namespace bakery::test

namespace bakery::test {
namespace {

// Three frames of 0.1 s add up to a hair less than 0.3 in floating point; the
// clip must still end, and fire its end, on the third.
TEST_F(AnimatorEventTest, FramesThatSumToTheLengthEndTheClip) {
    Load("short.json", R"({
      "states": [{"name": "S", "clip": "c"}, {"name": "T"}], "defaultState": "S",
      "transitions": [{"from": "S", "to": "T", "exitTime": 1}],
      "clips": {"c": {"length": 0.3, "events": [{"time": 0.3, "method": "Mark", "argument": "end"}]}}
    })");
    GameObject* o = scene.CreateObject("Short");
    o->SetActive(false);
    AddRecorder(o);
    auto* a = o->AddComponent<Animator>();
    a->controller = "short";
    o->SetActive(true);
    for (int i = 0; i < 3; ++i) engine.Step(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Mark:end"}));
    engine.Step(0.1f);
    EXPECT_EQ(a->CurrentStateName(), "T");
}

} // namespace
} // namespace bakery::test
