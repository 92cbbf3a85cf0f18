/*
 * Drives keyboard and gamepad navigation over a small screen of buttons and checks where the focus
 * lands, what gets clicked and when the ring and the badges show. Events enter through the router,
 * which hands them on to the input and the focus manager, and frames are stepped by hand so that
 * time passes only when a test says so. While the ring is hidden, the first direction key, Tab or
 * Enter is spent on showing it, so a test that wants its first key to act sets the focus and shows
 * the ring beforehand. Results are read from the focused object's name and from click counters.
 */
#include <gtest/gtest.h>

#include "platform/input/InputEvent.h"
#include "platform/ui/FocusManager.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/InputField.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/Label.h"
#include "platform/ui/PadGlyphs.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shortcut.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFixture.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// A screen of five buttons, their corners given bottom-left, y up:
//
//   A      B      C
//      s
//   D             E
//
// s is a small button just below A and beside it, the trap of a naive "nearest".
struct Screen : UiTest {
    // The focus manager is built from the input, and the router from both, so these members must
    // stay in this order: C++ initialises them as declared.
    FocusManager focus{engine, input};
    InputRouter router{input, focus};
    GameObject* back = ImageBox("back", nullptr, {0, 0, 800, 480});
    // One counter a button, in the order A, B, C, s, D, E: s counts in clicks[3] and E in
    // clicks[5].
    int clicks[6] = {};
    Button* a = ButtonBox("A", back, {100, 350, 100, 50}, &clicks[0]);
    Button* b = ButtonBox("B", back, {350, 350, 100, 50}, &clicks[1]);
    Button* c = ButtonBox("C", back, {600, 350, 100, 50}, &clicks[2]);
    Button* s = ButtonBox("s", back, {220, 335, 40, 40}, &clicks[3]);
    Button* d = ButtonBox("D", back, {100, 150, 100, 50}, &clicks[4]);
    Button* e = ButtonBox("E", back, {600, 150, 100, 50}, &clicks[5]);

    // Serves gamepad buttons as well: their name also travels in `text`, and the type tells the
    // two kinds apart.
    static InputEvent Key(const char* name, InputEventType type = InputEventType::KeyDown, bool shift = false) {
        InputEvent ev;
        ev.type = type;
        ev.text = name;
        ev.shift = shift;
        return ev;
    }
    // A key pressed and let go, with a frame after each, as a player's.
    void Press(const char* name, bool shift = false) {
        router.Route(Key(name, InputEventType::KeyDown, shift));
        Frame();
        router.Route(Key(name, InputEventType::KeyUp, shift));
        Frame();
    }
    void Pad(const char* name) {
        router.Route(Key(name, InputEventType::ButtonDown));
        Frame();
        router.Route(Key(name, InputEventType::ButtonUp));
        Frame();
    }
    // The focus manager is updated last, so it sees what the engine step and the input changed in
    // the same frame.
    void Frame(float dt = 1.0f / 60) {
        engine.Step(dt);
        input.Update(dt);
        focus.Update(dt);
    }
    // Nothing in focus reads as "none", so a failed comparison prints that instead of following a
    // null pointer.
    std::string Focused() const {
        const GameObject* o = focus.FocusedObject();
        return o ? o->name : "none";
    }
    FocusRing* Ring() const { return scene.FindFirst<FocusRing>(true); }
    // Escape and b on `layer` press `target`.
    void CancelOn(GameObject* layer, Button* target) {
        auto* s = layer->AddComponent<Shortcut>();
        s->actions = {"cancel"};
        s->targets = {target->GetGameObject()};
    }
    // A popup: a dimming overlay over everything, with two buttons.
    GameObject* Popup(int* clicks) {
        // Has no parent and is made after the screen, which puts it on top. `clicks` must point to
        // two counters, the first for No and the second for Yes.
        GameObject* p = ImageBox("popup", nullptr, {0, 0, 800, 480});
        ButtonBox("No", p, {250, 200, 120, 50}, clicks);
        ButtonBox("Yes", p, {430, 200, 120, 50}, clicks + 1);
        return p;
    }
};

} // namespace

TEST(FocusManager, ArrowsGoToTheNearestControlThatWayAndStopAtTheEdge) {
    // A row whose ends are the same means the focus must stay. Right from A meets s first, at x
    // 220 against 350 for B. s spans y 335 to 375 and A 350 to 400, so they share 25 units of
    // height and s reaches only 15 below A.
    const struct {
        const char* from;
        const char* key;
        const char* to;
    } cases[] = {
        {"A", keys::kRight, "s"},
        {"s", keys::kRight, "B"},
        {"B", keys::kRight, "C"},
        {"C", keys::kRight, "C"},
        // s lies beside A more than below it: Down skips it for the row below.
        {"A", keys::kDown, "D"},
        {"C", keys::kDown, "E"},
        {"E", keys::kLeft, "D"},
        {"D", keys::kUp, "A"},
        {"E", keys::kUp, "C"},
        {"D", keys::kDown, "D"},
        {"B", keys::kLeft, "s"},
    };
    for (const auto& c : cases) {
        // A new screen for each row, so that no focus is carried over from the row before.
        Screen t;
        ASSERT_TRUE(t.focus.SetFocus(t.scene.Find(std::string("back/") + c.from))) << c.from;
        t.focus.ShowRing();
        t.Press(c.key);
        EXPECT_EQ(t.Focused(), c.to) << c.from << " " << c.key;
    }
}

TEST(FocusManager, AnAuthoredNeighbourWinsOverTheGeometryWhileItCanTakeTheFocus) {
    Screen t;
    // By geometry Right from A leads to s, as the table above shows, so reaching E, in the lower
    // row, proves the link was used.
    t.a->navRight = t.e->GetGameObject();
    t.focus.SetFocus(t.a->GetGameObject());
    t.focus.ShowRing();
    t.Press(keys::kRight);
    EXPECT_EQ(t.Focused(), "E");

    t.e->GetGameObject()->SetActive(false);
    // The focus was on E, which has just been hidden, so it is put back on A before the same key
    // is tried again.
    t.focus.SetFocus(t.a->GetGameObject());
    t.Press(keys::kRight);
    EXPECT_EQ(t.Focused(), "s") << "a neighbour that is not on screen leaves the nearest";
}

TEST(FocusManager, TabStepsInReadingOrderAndShiftTabBackBothRound) {
    Screen t;
    std::vector<std::string> order;
    for (const auto& c : t.focus.Candidates()) order.push_back(c.object->name);
    // Rows run from the top down and each from left to right: x 100, 220, 350 and 600 in the upper
    // row, then D and E at y 150.
    EXPECT_EQ(order, (std::vector<std::string>{"A", "s", "B", "C", "D", "E"})) << "s is in the row of A";

    t.Press(keys::kTab); // shows the ring on the first
    EXPECT_EQ(t.Focused(), "A");
    std::vector<std::string> seen;
    // Six steps from A visit the other five and come round to A again.
    for (int i = 0; i < 6; ++i) {
        t.Press(keys::kTab);
        seen.push_back(t.Focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"s", "B", "C", "D", "E", "A"}));
    t.Press(keys::kTab, true);
    EXPECT_EQ(t.Focused(), "E");
}

TEST(FocusManager, TheRingShowsAtTheFirstKeyFollowsTheFocusAndGoesAtThePointer) {
    Screen t;
    EXPECT_FALSE(t.focus.RingShown());
    t.Press(keys::kRight);
    EXPECT_TRUE(t.focus.RingShown());
    EXPECT_EQ(t.Focused(), "A") << "the first key only shows where the focus is";
    FocusRing* ring = t.Ring();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(t.scene.Roots().back().get(), ring->GetGameObject()) << "drawn over everything";
    t.Press(keys::kRight);
    const Rect r = ring->GetGameObject()->rect.WorldRect();
    // The focus is now on s, which starts at x 220 and is 40 wide; the ring sticks out by its
    // margin on both sides.
    EXPECT_FLOAT_EQ(r.x, 220 - FocusRing::kMargin);
    EXPECT_FLOAT_EQ(r.w, 40 + 2 * FocusRing::kMargin);
    EXPECT_TRUE(ring->GetGameObject()->ActiveInHierarchy());

    InputEvent move;
    move.type = InputEventType::PointerMove;
    move.position = {10, 10};
    t.router.Route(move);
    EXPECT_FALSE(t.focus.RingShown());
    EXPECT_FALSE(ring->GetGameObject()->ActiveInHierarchy());
    // The pointer hid the ring, so this key is spent on bringing it back; otherwise the focus
    // would have gone on to B.
    t.Press(keys::kRight);
    EXPECT_EQ(t.Focused(), "s") << "the focus stays where it was while the ring was away";
}

TEST(FocusManager, EnterPressesLikeATapAndHoldsLikeAFinger) {
    Screen t;
    float held = 0;
    t.keep.push_back(t.a->onHold.Add([&](float s) { held = s; }));
    t.Press(keys::kEnter);
    EXPECT_EQ(t.clicks[0], 0) << "the first key only shows the ring";
    t.Press(keys::kEnter);
    EXPECT_EQ(t.clicks[0], 1);

    t.router.Route(Screen::Key(keys::kEnter));
    EXPECT_TRUE(t.a->IsPressed());
    InputEvent repeat = Screen::Key(keys::kEnter);
    repeat.repeat = true;
    // 30 frames of 1/60 second make 0.5 s, and the hold must report that much although a repeat
    // comes in every frame. A repeat taken for a new press would start the time again.
    for (int i = 0; i < 30; ++i) {
        t.router.Route(repeat); // a held key's repeats are one long press
        t.Frame();
    }
    EXPECT_NEAR(held, 0.5f, 0.02f);
    // Still the click from before: a press counts when the key is let go, just below.
    EXPECT_EQ(t.clicks[0], 1);
    t.router.Route(Screen::Key(keys::kEnter, InputEventType::KeyUp));
    EXPECT_EQ(t.clicks[0], 2);
    EXPECT_FALSE(t.a->IsPressed());
}

TEST(FocusManager, OnlyThePopupOnTopCanTakeTheFocusAndClosingItGoesBack) {
    Screen t;
    t.focus.SetFocus(t.c->GetGameObject());
    t.focus.ShowRing();
    int popupClicks[2] = {};
    GameObject* popup = t.Popup(popupClicks);
    // One frame lets the focus manager notice the new layer and move the focus to its first
    // button.
    t.Frame();
    std::vector<std::string> layer;
    for (const auto& c : t.focus.Candidates()) layer.push_back(c.object->name);
    EXPECT_EQ(layer, (std::vector<std::string>{"No", "Yes"}));
    EXPECT_EQ(t.Focused(), "No");
    t.Press(keys::kRight);
    // Right has moved from No to Yes, so the second counter goes up. C had the focus before the
    // popup opened and must not get this press.
    t.Press(keys::kEnter);
    EXPECT_EQ(popupClicks[1], 1);
    EXPECT_EQ(t.clicks[2], 0);

    // Hiding the popup is enough to end its layer; it need not be destroyed.
    popup->SetActive(false);
    t.Frame();
    EXPECT_EQ(t.Focused(), "C") << "back where the player was";
}

TEST(FocusManager, EscapePressesTheShortcutOfTheTopLayerOnly) {
    Screen t;
    t.CancelOn(t.back, t.d);
    t.Press(keys::kEscape);
    EXPECT_EQ(t.clicks[4], 1) << "a shortcut acts at once, ring or not";

    int popupClicks[2] = {};
    GameObject* popup = t.Popup(popupClicks);
    // The screen below has a cancel shortcut of its own, on D, so both layers could answer the b
    // button.
    auto* close = popup->AddComponent<Shortcut>();
    close->actions = {"cancel", "menu"};
    // The first target that can be reached: a hidden one is passed over.
    popup->Find("No")->SetActive(false);
    close->targets = {popup->Find("No"), popup->Find("Yes")};
    t.Frame();
    t.Pad(pad::kB);
    EXPECT_EQ(popupClicks[1], 1);
    EXPECT_EQ(t.clicks[4], 1) << "the screen under the popup is not reached";
    t.Press(keys::kPageDown);
    EXPECT_EQ(popupClicks[1], 1) << "no shortcut lists the page";
}

TEST(FocusManager, TheListFollowsTheFocusAndTheArrowsEnterItOnlyWhereItShows) {
    Screen t;
    GameObject* view = t.ImageBox("view", nullptr, {300, 20, 200, 100});
    auto* scroll = view->AddComponent<ScrollRect>();
    // Boxes are placed relative to their parent, so the content spans y -380 to 120 on screen and
    // the view 20 to 120. Of the five rows only row0, at 400 to 500 in the content, is in sight.
    GameObject* content = t.Box("content", view, {0, -400, 200, 500});
    scroll->content = content;
    int rowClicks[5] = {};
    for (int i = 0; i < 5; ++i)
        t.ButtonBox(("row" + std::to_string(i)).c_str(), content, {0, 400.f - 100 * i, 200, 100}, &rowClicks[i]);
    t.Frame();
    t.focus.SetFocus(t.d->GetGameObject());
    t.focus.ShowRing();
    t.Press(keys::kRight);
    EXPECT_EQ(t.Focused(), "row0") << "the row in sight, not one scrolled away below";
    // Inside the list the arrows do reach rows out of sight, since the list scrolls along with the
    // focus.
    for (int i = 0; i < 3; ++i) t.Press(keys::kDown);
    EXPECT_EQ(t.Focused(), "row3");
    const Rect row = t.scene.Find("view/content/row3")->rect.WorldRect();
    const Rect clip = scroll->ClipRect();
    // row3 starts 300 units below row0, so it lies within the view only if the list has scrolled
    // that far. The 0.01 allows for rounding.
    EXPECT_GE(row.y, clip.y - 0.01f);
    EXPECT_LE(row.y + row.h, clip.y + clip.h + 0.01f);
    t.Press(keys::kEnter);
    EXPECT_EQ(rowClicks[3], 1);
}

TEST(FocusManager, AHeldDpadDirectionRepeatsAKeyRepeatsByItself) {
    Screen t;
    t.focus.SetFocus(t.a->GetGameObject());
    t.focus.ShowRing();
    t.router.Route(Screen::Key(pad::kRight, InputEventType::ButtonDown));
    // The first move comes with the event itself, before any frame has run.
    EXPECT_EQ(t.Focused(), "s");
    // Stops about 0.05 s short of the delay, so no repeat is due yet. The 0.1 s that follow go
    // just past it, time for a single repeat: from s to B and not on to C.
    for (float at = 0; at < FocusManager::kRepeatDelay - 0.05f; at += 1.0f / 60) t.Frame();
    EXPECT_EQ(t.Focused(), "s");
    for (float at = 0; at < 0.1f; at += 1.0f / 60) t.Frame();
    EXPECT_EQ(t.Focused(), "B");
    t.router.Route(Screen::Key(pad::kRight, InputEventType::ButtonUp));
    // A whole second after the release, in which a direction still taken as held would have moved
    // on to C.
    for (int i = 0; i < 60; ++i) t.Frame();
    EXPECT_EQ(t.Focused(), "B");

    t.router.Route(Screen::Key(keys::kLeft));
    // No KeyUp has been sent, so the key is down all this time, yet the focus moves just once,
    // from B to s.
    for (int i = 0; i < 60; ++i) t.Frame();
    EXPECT_EQ(t.Focused(), "s") << "the keyboard sends its own repeats";
}

TEST(FocusManager, LeftAndRightMoveAFocusedSliderAndTypingKeysStayWithTheField) {
    Screen t;
    GameObject* track = t.ImageBox("track", t.back, {300, 50, 200, 30});
    auto* slider = track->AddComponent<Slider>();
    slider->SetValue(0.5f);
    t.focus.SetFocus(track);
    t.focus.ShowRing();
    t.Press(keys::kLeft);
    // Left takes 0.1 off the value here instead of looking for a neighbour.
    EXPECT_NEAR(slider->GetValue(), 0.4f, 1e-5);
    EXPECT_EQ(t.Focused(), "track");
    t.Press(keys::kUp);
    EXPECT_NE(t.Focused(), "track") << "up and down still leave it";

    GameObject* box = t.ImageBox("field", t.back, {300, 250, 200, 40});
    auto* field = box->AddComponent<InputField>();
    int submits = 0;
    t.keep.push_back(field->onSubmit.Add([&](const std::string&) { ++submits; }));
    t.focus.SetFocus(box);
    t.Press(keys::kEnter);
    EXPECT_EQ(t.input.FocusedField(), field) << "Enter on a field starts the typing, as a tap does";
    // The field is now being typed in, so the same key submits the text instead of starting the
    // typing.
    t.Press(keys::kEnter);
    EXPECT_EQ(submits, 1);
    t.router.Route(Screen::Key("Q"));
    t.router.Route(Screen::Key(keys::kLeft, InputEventType::KeyDown));
    EXPECT_NE(t.Focused(), "field") << "the arrows leave the field";
    EXPECT_EQ(t.input.FocusedField(), nullptr) << "and its typing ends";
}

TEST(FocusManager, KeysAndPadButtonsMeanTheActionsTheControlsTableGives) {
    // `pad` picks which of the two lookups is asked, and `shift` goes to the key lookup alone. A
    // name with no binding, such as Space or x, must give None and not some default action.
    const struct {
        const char* name;
        bool shift;
        bool pad;
        NavAction action;
    } cases[] = {
        {"Up", false, false, NavAction::Up},         {"Tab", true, false, NavAction::Previous},
        {"Tab", false, false, NavAction::Next},      {"Enter", false, false, NavAction::Submit},
        {"Escape", false, false, NavAction::Cancel}, {"PageUp", false, false, NavAction::PreviousPage},
        {"Space", false, false, NavAction::None},    {"dpleft", false, true, NavAction::Left},
        {"a", false, true, NavAction::Submit},       {"b", false, true, NavAction::Cancel},
        {"back", false, true, NavAction::Cancel},    {"rightshoulder", false, true, NavAction::NextPage},
        {"start", false, true, NavAction::Menu},     {"x", false, true, NavAction::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.pad ? ActionForButton(c.name) : ActionForKey(c.name, c.shift), c.action) << c.name;
}

TEST(FocusManager, WithAPadBadgesNameTheButtonsAndGoWithTheKeyboardOrThePointer) {
    Screen t;
    t.CancelOn(t.back, t.e);
    // The ring was hidden, so this press just shows it, on A.
    t.Pad(pad::kDown);
    const PadGlyphs* glyphs = t.scene.FindFirst<PadGlyphs>(true);
    ASSERT_NE(glyphs, nullptr);
    EXPECT_EQ(t.scene.Roots().back().get(), glyphs->GetGameObject()) << "drawn over the ring too";
    auto shown = [&] {
        std::vector<std::string> out;
        // Hidden badges are skipped, so the list holds the names now on screen, in the order of
        // the children.
        for (const auto& b : glyphs->GetGameObject()->Children())
            if (b->ActiveSelf()) out.push_back(b->GetComponentInChildren<Label>(true)->GetText());
        return out;
    };
    // These are names of pad buttons, not of the screen's: "A" is for pressing the focused button
    // and "B" for the cancel shortcut, which presses E.
    EXPECT_EQ(shown(), (std::vector<std::string>{"A", "B"}));
    const Rect badge = glyphs->GetGameObject()->Child(1)->rect.WorldRect();
    // E spans x 600 to 700 and y 150 to 200, which puts its top right corner at (700, 200).
    EXPECT_TRUE(badge.Contains({700, 200})) << "on the top right corner of E";

    t.Press(keys::kDown);
    EXPECT_TRUE(shown().empty()) << "the keyboard has no such buttons";
    t.Pad(pad::kDown);
    EXPECT_EQ(shown().size(), 2u);
    InputEvent move;
    // No position is set: the kind of event is enough to take the badges away.
    move.type = InputEventType::PointerMove;
    t.router.Route(move);
    EXPECT_TRUE(shown().empty());
}
