/*
 * Checks that clip tracks reach the right objects and properties at the right times: position,
 * scale, alpha and active state, on the animated object or on descendants found by path. The
 * fixture builds the tree Root, Box/Icon and Badge but leaves Root hidden, so each test that uses
 * it chooses the moment when "Show" starts. Tests then step the engine and read the values back
 * from the objects themselves. The later ones cover targets that are missing, destroyed or
 * replaced, and a clip that hides its own object.
 */
#include "platform/anim/AnimFixture.h"
#include "platform/ui/CanvasGroup.h"

namespace bakery::test {
namespace {

// Moves the object itself, scales a grandchild, fades a child, and shows the
// "Badge" child only between 0.5 s and 1 s.
const char* kTracks = R"({
  "states": [{"name": "Show", "clip": "show"}, {"name": "Ghost", "clip": "ghost"}], "defaultState": "Show",
  "clips": {
    "show": {"length": 2, "tracks": [
      {"property": "anchoredPosition", "keyframes": [{"time": 0, "value": [0, 0]}, {"time": 2, "value": [100, -50]}]},
      {"target": "Box/Icon", "property": "scale", "keyframes": [
        {"time": 0, "value": 1, "easing": "step"}, {"time": 1, "value": [2, 3]}]},
      {"target": "Box", "property": "alpha", "keyframes": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
      {"target": "Badge", "property": "active", "keyframes": [
        {"time": 0, "value": false}, {"time": 0.5, "value": true}, {"time": 1, "value": false}]}
    ]},
    "ghost": {"length": 1, "tracks": [
      {"target": "Missing/Child", "property": "alpha", "keyframes": [{"time": 0, "value": 0}]},
      {"target": "Box", "property": "anchoredPosition", "keyframes": [{"time": 0, "value": [7, 7]}]}
    ]}
  }
})";

struct AnimatorTrackTest : AnimTest, ::testing::Test {
    AnimatorTrackTest() {
        Load("tracks.json", kTracks);
        root = scene.CreateObject("Root");
        // Stays hidden until a test shows it; the children named in the track paths exist by then.
        root->SetActive(false);
        box = root->CreateChild("Box");
        icon = box->CreateChild("Icon");
        badge = root->CreateChild("Badge");
        anim = root->AddComponent<Animator>();
        anim->controller = "tracks";
    }
    // An object without a CanvasGroup gives -1, which lies outside the alphas of 0 to 1 used here,
    // so it fails a comparison instead of passing for fully transparent.
    float AlphaOf(GameObject* o) {
        auto* a = o->GetComponent<CanvasGroup>();
        return a ? a->GetAlpha() : -1;
    }
    GameObject *root, *box, *icon, *badge;
    Animator* anim;
};

TEST_F(AnimatorTrackTest, TracksReachTheirTargets) {
    root->SetActive(true);
    // The first pose is there before any frame runs.
    EXPECT_EQ(root->rect.AnchoredPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(AlphaOf(box), 0);
    EXPECT_FALSE(badge->ActiveSelf());

    struct Case {
        double at;
        float x, alpha;
        Vec2 scale;
        bool badgeShown;
    };
    // At 0.25 s an eighth of the 2 s move is done, giving x = 12.5, while the fade, which takes 1
    // s, is at 0.25. The scale is stepped, so it stays (1, 1) until its key at 1 s. The row at 3 s
    // lies past the clip's end and expects the last values to hold.
    const Case cases[] = {
        {0.25, 12.5f, 0.25f, {1, 1}, false}, {0.5, 25, 0.5f, {1, 1}, true}, {0.75, 37.5f, 0.75f, {1, 1}, true},
        {1.0, 50, 1, {2, 3}, false},         {1.5, 75, 1, {2, 3}, false},   {3.0, 100, 1, {2, 3}, false},
    };
    double now = 0;
    for (const Case& c : cases) {
        // Rows hold absolute times, so each step covers only the difference to the row before, for
        // example 1.5 s from the fifth to the sixth.
        engine.Step(float(c.at - now));
        now = c.at;
        EXPECT_NEAR(root->rect.AnchoredPosition().x, c.x, 1e-3) << "at " << c.at;
        // The move ends at (100, -50), so y is minus half of x all the way.
        EXPECT_NEAR(root->rect.AnchoredPosition().y, -c.x / 2, 1e-3) << "at " << c.at;
        EXPECT_NEAR(AlphaOf(box), c.alpha, 1e-4) << "at " << c.at;
        EXPECT_EQ(icon->rect.LocalScale(), c.scale) << "at " << c.at;
        EXPECT_EQ(badge->ActiveSelf(), c.badgeShown) << "at " << c.at;
    }
}

// Once the clip has ended, the animator must stop writing its pose, or it would put back (100,
// -50) and hide the badge again.
TEST_F(AnimatorTrackTest, FinishedClipLeavesLaterChangesAlone) {
    root->SetActive(true);
    engine.Step(2.5f);
    ASSERT_EQ(root->rect.AnchoredPosition(), Vec2(100, -50));
    root->rect.SetAnchoredPosition({1, 1});
    badge->SetActive(true);
    engine.RunFor(0.5);
    EXPECT_EQ(root->rect.AnchoredPosition(), Vec2(1, 1));
    EXPECT_TRUE(badge->ActiveSelf());
}

TEST_F(AnimatorTrackTest, MissingTargetWarnsOnceAndOtherTracksPlay) {
    root->SetActive(true);
    // Cleared after "Show" has started, so the count below covers only what follows.
    Log::Clear();
    anim->Play("Ghost");
    engine.Step(0.1f);
    anim->Play("Ghost");
    // Showing again restarts the default "Show", so the next Play enters "Ghost" from another
    // state, and even that must not repeat the warning.
    root->SetActive(false);
    root->SetActive(true);
    anim->Play("Ghost");
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_TRUE(
        Log::Contains("Animator on Root: clip \"ghost\" animates \"Missing/Child\", which is not below this object"));
    EXPECT_EQ(box->rect.AnchoredPosition(), Vec2(7, 7));
}

TEST_F(AnimatorTrackTest, TargetsAreFoundAgainWhenTheStateStarts) {
    root->SetActive(true);
    // Halfway through the 2 s clip, so its tracks are still running when Box is destroyed.
    engine.Step(1.0f);
    box->Destroy();
    engine.Step(kFrame); // a destroyed target is skipped, not touched
    GameObject* fresh = root->CreateChild("Box");
    // Playing the current state again restarts it and looks its paths up anew, which is how the
    // new Box is found.
    anim->Play("Show");
    engine.Step(0.5f);
    // Half a second into the 1 s fade. A Box that was not picked up would not show this alpha.
    EXPECT_NEAR(AlphaOf(fresh), 0.5f, 1e-4);
}

// Bound after the object was shown, so the first pose lands inside Update.
TEST_F(AnimatorTrackTest, ClipThatHidesItsOwnObjectStopsCleanly) {
    Load("vanish.json", R"({
      "parameters": [{"name": "Go", "type": "trigger"}],
      "states": [{"name": "Gone", "clip": "c"}], "defaultState": "Gone",
      "transitions": [{"from": "Any", "to": "Gone", "toSelf": true, "conditions": [{"trigger": "Go"}]}],
      "clips": {"c": {"length": 1, "tracks": [{"property": "active", "keyframes": [{"time": 0, "value": false}]}]}}
    })");
    GameObject* o = scene.CreateObject("Vanishing");
    auto* a = o->AddComponent<Animator>();
    // This frame runs with no controller set, so the one below is picked up by an object already
    // in play.
    engine.Step(kFrame);
    a->controller = "vanish";
    engine.Step(kFrame);
    EXPECT_FALSE(o->ActiveSelf());
    // Hiding ends the play, so no state is current any more, not even the one whose first pose did
    // the hiding.
    EXPECT_EQ(a->CurrentStateName(), "");
    o->SetActive(true); // shown again, the first pose hides it at once
    EXPECT_FALSE(o->ActiveSelf());
}

} // namespace
} // namespace bakery::test
