/*
 * Runs small UI helper components in a test engine and checks what they leave behind: object
 * state, log lines, event counts and scroll positions. A test builds its objects by hand, fills in
 * the component's public fields, then moves time on with RunFor or Step. Delays are pinned between
 * two checks, one a little before the expected moment and one a little after, so the tests do not
 * depend on an exact frame. Components that react to being shown are driven by switching their
 * object off and on with SetActive.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/UiFixture.h"
#include "support/GlobalStateGuard.h"
#include "support/TempDir.h"
#include "core/MainStateController.h"
#include "core/ScrollButton.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/ScrollRect.h"
#include "ui/ButtonEnableDelay.h"
#include "ui/DelayEvent.h"
#include "ui/Fade.h"
#include "ui/ImageCycle.h"
#include "ui/ScrollHelpers.h"
#include "ui/ScrollMoreHint.h"

using namespace bakery;
using namespace bakery::test;

// The delay must lie between 0.3 s and 0.55 s, counted from the latest showing: the button is
// still off 0.3 s after the second SetActive(true) and on again 0.25 s later. The component is
// added while the object is hidden, so the first showing is the one the test makes itself.
TEST(ButtonEnableDelay, ShowingAgainRestartsTheFullDelay) {
    UiTest t;
    int clicks = 0;
    Button* b = t.ButtonBox("Ok", nullptr, {100, 100, 80, 40}, &clicks);
    GameObject* o = b->GetGameObject();
    o->SetActive(false);
    o->AddComponent<ButtonEnableDelay>();
    o->SetActive(true);
    EXPECT_FALSE(b->IsInteractable());
    EXPECT_TRUE(Log::Contains("Disabling Button [ Ok ]"));
    t.engine.RunFor(0.3);
    o->SetActive(false);
    o->SetActive(true);
    t.engine.RunFor(0.3);
    EXPECT_FALSE(b->IsInteractable()) << "0.6 s after the first showing but only 0.3 after the second";
    t.input.Tap({140, 120});
    EXPECT_EQ(clicks, 0);
    t.engine.RunFor(0.25);
    EXPECT_TRUE(b->IsInteractable());
    EXPECT_TRUE(Log::Contains("Enabling Button [ Ok ]"));
    t.input.Tap({140, 120});
    EXPECT_EQ(clicks, 1);

    // An object without a Button logs the error as soon as the component is added, before a frame
    // has run.
    GameObject* lone = t.scene.CreateObject("Lone");
    lone->AddComponent<ButtonEnableDelay>();
    EXPECT_TRUE(Log::Contains("ButtonEnableDelay: Unable to find button (null)", LogLevel::Error));
}

// Starts fall at 0 s and 0.5 s. At 1.4 s the first wait would be over, but the second has run for
// just 0.9 s, so nothing has ended. At 1.6 s the second has run for 1.1 s and fires the single
// end.
TEST(DelayEvent, StartingTwiceFiresStartTwiceAndEndOnce) {
    EngineTest t;
    GameObject* o = t.scene.CreateObject("Timer");
    auto* d = o->AddComponent<DelayEvent>();
    int starts = 0, ends = 0;
    auto a = d->triggerOnStart.Add([&] { ++starts; });
    auto b = d->triggerOnEnd.Add([&] { ++ends; });
    d->StartTimer();
    t.engine.RunFor(0.5);
    d->StartTimer();
    t.engine.RunFor(0.9);
    EXPECT_EQ(ends, 0) << "the second start restarted the wait";
    t.engine.RunFor(0.2);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 1);
    t.engine.RunFor(2);
    EXPECT_EQ(ends, 1);

    // Shown without startTimerOnEnable: pending waits end; with it, the timer starts.
    d->StartTimer();
    // Hiding the object drops the wait begun just before. That start was the third, so the showing
    // with startTimerOnEnable set brings the count to 4.
    o->SetActive(false);
    o->SetActive(true);
    t.engine.RunFor(2);
    EXPECT_EQ(ends, 1);
    d->startTimerOnEnable = true;
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(starts, 4);
    t.engine.RunFor(1.1);
    EXPECT_EQ(ends, 2);

    auto* assist = o->AddComponent<AnimationExitTransitionAssist>();
    int fired = 0;
    auto c = assist->triggerEvent.Add([&] { ++fired; });
    // The event reaches its listener inside the call, with no frame needed in between.
    assist->invokeEvent();
    EXPECT_EQ(fired, 1);
}

namespace {

// A bakery view 800 wide over content 3500 wide, with a left and a right button that page the same
// view. Inertia is off, so a position stays where a press puts it.
struct Pages : UiTest {
    ScrollRect* view;
    GameObject* content;
    MainStateController* states;
    ScrollButton* right;
    ScrollButton* left;

    Pages() {
        GameObject* v = Box("View", nullptr, {0, 0, 800, 480});
        v->AddComponent<Image>();
        view = v->AddComponent<ScrollRect>();
        view->vertical = false;
        view->inertia = false;
        content = Box("Content", v, {0, 0, 2700 + 800, 480});
        view->content = content;
        GameObject* bakery = scene.CreateObject("Bakery");
        GameObject* kitchen = scene.CreateObject("Kitchen");
        states = scene.CreateObject("States")->AddComponent<MainStateController>();
        // The attic has a name but no objects, which makes it a state that the buttons have no
        // view for.
        states->stateObjects = {{"bakery", {bakery}}, {"kitchen", {kitchen}}, {"attic", {}}};
        right = scene.CreateObject("Right")->AddComponent<ScrollButton>();
        left = scene.CreateObject("Left")->AddComponent<ScrollButton>();
        left->LeftButton = true;
        for (ScrollButton* b : {right, left}) b->bakeryScrollRect = view;
        engine.Step(1.0f / 60);
    }
};

} // namespace

TEST(ScrollButton, PagesByAFixedWidthWithinTheEndsOfTheCurrentStatesView) {
    Pages p;
    p.states->SetState("kitchen");
    p.right->ButtonPress();
    EXPECT_FLOAT_EQ(p.view->HorizontalNormalizedPosition(), 0) << "the kitchen has no view set";
    p.states->SetState("attic");
    p.right->ButtonPress();
    EXPECT_FLOAT_EQ(p.view->HorizontalNormalizedPosition(), 0) << "other states do nothing";

    p.states->SetState("bakery");
    // One press moves 1350 units, taken as a share of the whole content width of 3500 and not of
    // the 2700 that can scroll. That gives about 0.386, so three presses reach 1.157 and are held
    // at 1.
    const float step = 1350.0f / 3500.0f;
    p.right->ButtonPress();
    EXPECT_NEAR(p.view->HorizontalNormalizedPosition(), step, 1e-4);
    p.right->ButtonPress();
    p.right->ButtonPress();
    EXPECT_NEAR(p.view->HorizontalNormalizedPosition(), 1, 1e-4) << "at most the right end";
    p.left->ButtonPress();
    EXPECT_NEAR(p.view->HorizontalNormalizedPosition(), 1 - step, 1e-4);
    // From about 0.614 the first press gives 0.229 and the second would pass the left end, so the
    // remaining presses check that the position stays at 0.
    for (int i = 0; i < 4; ++i) p.left->ButtonPress();
    EXPECT_NEAR(p.view->HorizontalNormalizedPosition(), 0, 1e-4) << "at least the left end";
}

TEST(ScrollDefault, OpensAtItsPositionOrBringsAChildToTheOrigin) {
    UiTest t;
    GameObject* v = t.Box("View", nullptr, {0, 0, 400, 200});
    v->rect.SetPivot({0, 0});
    auto* view = v->AddComponent<ScrollRect>();
    GameObject* content = t.Box("Content", v, {0, 0, 2000, 200});
    view->content = content;
    GameObject* item = t.Box("Item", content, {900, 50, 100, 100});
    GameObject* holder = t.scene.CreateObject("Holder");
    // The holder is hidden while the component is added, so it is first shown with no references
    // set, and that must end in a warning and not a crash.
    holder->SetActive(false);
    auto* def = holder->AddComponent<ScrollDefault>();
    holder->SetActive(true);
    t.engine.Step(1.0f / 60);
    EXPECT_TRUE(Log::Contains("Unable to scroll as references are not set!", LogLevel::Warning));

    def->scrollRect = view;
    def->contentPos = {-300, 0};
    def->Refresh();
    EXPECT_EQ(content->rect.AnchoredPosition(), Vec2(-300, 0));

    def->ChangeScrollToObject(item);
    EXPECT_NEAR(item->rect.WorldRect().x, 0, 1e-3) << "the item's pivot is at the view's origin";
    // The offset worked out for the item is also kept in savedOffset, so it must match where the
    // content ended up.
    EXPECT_EQ(def->savedOffset, content->rect.AnchoredPosition());
    EXPECT_FLOAT_EQ(content->rect.AnchoredPosition().y, 0) << "only the horizontal axis moves";
}

TEST(PassDrag, ADragOnAnOutsideButtonScrollsTheList) {
    UiTest t;
    GameObject* v = t.Box("View", nullptr, {0, 0, 400, 200});
    v->AddComponent<Image>();
    auto* view = v->AddComponent<ScrollRect>();
    view->vertical = false;
    view->inertia = false;
    GameObject* content = t.Box("Content", v, {0, 0, 1600, 200});
    view->content = content;
    int clicks = 0;
    Button* handle = t.ButtonBox("Handle", nullptr, {500, 0, 200, 100}, &clicks);
    handle->GetGameObject()->AddComponent<PassDrag>()->scrollRect = view;
    t.engine.Step(1.0f / 60);
    // The pointer travels 200 units to the left in 10 steps of 20. Losing the first step to the
    // threshold leaves about 180, which is why the bounds are -170 and -200. The content can
    // travel 1200, so its end does not cut the drag short.
    t.DragOverFrames({600, 50}, {400, 50}, 10);
    // The drag begins once past the threshold, so the list follows all but the first step.
    EXPECT_LE(content->rect.AnchoredPosition().x, -170);
    EXPECT_GE(content->rect.AnchoredPosition().x, -200);
    EXPECT_EQ(clicks, 0);
}

TEST(ImageCycle, CyclesAndRemembersAcrossRuns) {
    GlobalStateGuard guard; // outermost: the store installed before each engine stays
    TempDir dir;
    const std::string file = (dir.Path() / "save.sqlite").string();
    std::vector<std::string> seen;
    for (int run = 0; run < 2; ++run) {
        // The store is declared before the engine so that it outlives it. Both runs open the same
        // file, and the Flush at the end of the first one writes out the index that the second one
        // reads.
        PreferenceStore prefs(file);
        PreferenceStore::SetCurrent(&prefs);
        EngineTest t;
        GameObject* o = t.scene.CreateObject("Picture");
        auto* img = o->AddComponent<Image>();
        auto* cycle = o->AddComponent<ImageCycle>();
        cycle->mainImage = img;
        cycle->images = {"a", "b", "c"};
        t.engine.Step(1.0f / 60);
        seen.push_back(img->sprite);
        if (run == 0) {
            cycle->CycleImage();
            seen.push_back(img->sprite);
            cycle->CycleImage();
            cycle->CycleImage();
            seen.push_back(img->sprite);
            cycle->CycleImage();
            EXPECT_EQ(prefs.GetInt("Playerimagecycle"
                                   "cycleimage1"),
                      1);
        }
        prefs.Flush();
        PreferenceStore::SetCurrent(nullptr);
    }
    // Run one shows "a", then "b" after one step, then "a" again after two more steps wrap past
    // "c". A last step stores index 1, so run two opens on "b".
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "a", "b"}));

    // A stored index past a shortened list starts again at the first picture.
    PreferenceStore prefs("");
    PreferenceStore::SetCurrent(&prefs);
    // Index 7 with two pictures tells a restart from a wrap: 7 modulo 2 would be 1 and show "y",
    // while the expected picture is "x".
    prefs.SetInt("Playerimagecycle"
                 "cycleimage1",
                 7);
    EngineTest t;
    GameObject* o = t.scene.CreateObject("Picture");
    auto* img = o->AddComponent<Image>();
    auto* cycle = o->AddComponent<ImageCycle>();
    cycle->mainImage = img;
    cycle->images = {"x", "y"};
    t.engine.Step(1.0f / 60);
    EXPECT_EQ(img->sprite, "x");
    PreferenceStore::SetCurrent(nullptr);
}

TEST(Fade, FromOpaqueToClearRemovesItselfAfterItsDuration) {
    EngineTest t;
    GameObject* o = t.scene.CreateObject("Fade");
    auto* f = o->AddComponent<Fade>();
    // The reference turns false once the object is destroyed, so it can be tested after the fade
    // is gone, when the plain pointers must not be used. With the default duration of 3 s the
    // object is still there at 2.95 s and gone at 3.05 s.
    Ref<GameObject> ref(o);
    t.engine.RunFor(1.5);
    EXPECT_NEAR(f->alpha, 0.5f, 0.02f);
    t.engine.RunFor(1.45);
    EXPECT_TRUE(ref);
    t.engine.RunFor(0.1);
    EXPECT_FALSE(ref) << "gone once fully clear";

    GameObject* black = t.scene.CreateObject("ToBlack");
    auto* toBlack = black->AddComponent<Fade>();
    toBlack->start = 0;
    toBlack->end = 1;
    toBlack->duration = 0.6f;
    Ref<GameObject> blackRef(black);
    t.engine.RunFor(2);
    EXPECT_TRUE(blackRef) << "a fade to black stays";
    EXPECT_FLOAT_EQ(toBlack->alpha, 1);
}

TEST(Fade, OnlyAFinishedFadeRemovesItselfWhateverItsFramesAndDuration) {
    const struct {
        // A fade is removed only when it has finished and its end is clear. The final alpha is
        // compared just for rows whose object survives, so it has no effect in the others.
        float start, end, duration;
        float firstFrame; // seconds of the first frames, run three times
        bool goneAfterThem;
        float finalAlpha; // after two more seconds
        bool goneAtTheEnd;
    } cases[] = {
        {0, 1, 0.6f, 0, false, 1, false}, // starts clear: frames of no length must not end it
        {0, 1, 0.6f, 0.01f, false, 1, false},
        {1, 0, 0, 0, true, 0, true}, // no duration: done on its first frame, no division by zero
        {0, 0, 0, 0, true, 0, true},
        {0.5f, 0, 1, 0, false, 0, true},
    };
    for (const auto& c : cases) {
        EngineTest t;
        GameObject* o = t.scene.CreateObject("Fade");
        auto* f = o->AddComponent<Fade>();
        f->start = c.start;
        f->end = c.end;
        f->duration = c.duration;
        f->alpha = c.start;
        Ref<GameObject> ref(o);
        // Three frames of 0.01 s cover 0.03 s of a 0.6 s fade, so it must go on. Frames of zero
        // length make no progress at all, yet with a zero duration the first of them already
        // completes the fade.
        for (int i = 0; i < 3; ++i) t.engine.Step(c.firstFrame);
        EXPECT_EQ(!ref, c.goneAfterThem) << c.start << " -> " << c.end << " over " << c.duration;
        // The component goes with its object, so its alpha may be read only while the reference
        // holds.
        if (ref) {
            EXPECT_FALSE(std::isnan(f->alpha));
        }
        if (ref) t.engine.RunFor(2);
        EXPECT_EQ(!ref, c.goneAtTheEnd) << c.start << " -> " << c.end << " over " << c.duration;
        if (ref) {
            EXPECT_FLOAT_EQ(f->alpha, c.finalAlpha);
        }
    }
}

// The hint shows while part of the list lies below the view, and goes at the end of it
// or when the list fits.
TEST(ScrollMoreHint, ShowsWhileTheListGoesOnBelowTheView) {
    // The view is 200 high. A list of 600 hides 400, of which 200 still lie below at position 0.5.
    // The 200 row checks the boundary: a list exactly as high as the view gets no hint.
    const struct {
        float contentHeight;
        float scrolledTo; // vertical normalised position, 1 at the top
        bool hint;
    } cases[] = {{600, 1, true}, {600, 0.5f, true}, {600, 0, false}, {150, 1, false}, {200, 1, false}};
    for (const auto& c : cases) {
        UiTest t;
        GameObject* v = t.Box("View", nullptr, {100, 100, 400, 200});
        auto* view = v->AddComponent<ScrollRect>();
        view->horizontal = false;
        GameObject* content = t.Box("Content", v, {0, 0, 400, c.contentHeight});
        // Anchors and pivot at the top left keep the top of the content at the top of the view,
        // whatever height the row gives it.
        content->rect.SetAnchorMin({0, 1});
        content->rect.SetAnchorMax({0, 1});
        content->rect.SetPivot({0, 1});
        content->rect.SetAnchoredPosition({0, 0});
        view->content = content;
        // The object being switched is not the one that carries the component, so hiding the band
        // leaves the component itself active.
        GameObject* band = t.scene.CreateObject("Band");
        auto* more = t.scene.CreateObject("Hint")->AddComponent<ScrollMoreHint>();
        more->scrollRect = view;
        more->hint = band;
        view->SetVerticalNormalizedPosition(c.scrolledTo);
        t.engine.Step(1.0f / 60);
        EXPECT_EQ(band->ActiveSelf(), c.hint) << c.contentHeight << " at " << c.scrolledTo;
    }
}
