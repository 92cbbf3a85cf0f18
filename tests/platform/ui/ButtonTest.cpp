/*
 * Drives one red button through the pointer router and from scripts, counting its events. The
 * tests follow a press through hold and release, through sliding off or hiding the button midway,
 * and through a direct Click(), checking after these steps that counters, tint and hold time
 * agree.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiFixture.h"

using namespace bakery;
using namespace bakery::test;

namespace {

struct OneButton : UiTest {
    // The counters come before button because members are initialised in declaration order and
    // ButtonBox takes the address of clicks. image in turn needs button.
    int clicks = 0, presses = 0, releases = 0;
    float lastHold = 0;
    Button* button = ButtonBox("buy", nullptr, {300, 200, 200, 80}, &clicks);
    Image* image = button->GetGameObject()->GetComponent<Image>();
    OneButton() {
        image->SetColor({1, 0, 0, 1});
        keep.push_back(button->onPress.Add([this] { ++presses; }));
        keep.push_back(button->onRelease.Add([this] { ++releases; }));
        keep.push_back(button->onHold.Add([this](float s) { lastHold = s; }));
    }
};

} // namespace

TEST(Button, PressHoldAndReleaseTintTheImageAndTimeTheHold) {
    OneButton t;
    t.input.PointerDown({400, 240});
    EXPECT_EQ(t.presses, 1);
    EXPECT_TRUE(t.button->IsPressed());
    EXPECT_EQ(t.image->GetTint(), t.button->pressedColor);
    EXPECT_EQ(t.image->GetColor(), (Color{1, 0, 0, 1})) << "the authored colour survives the tint";

    // onHold passes the running total and not the frame's share, so three updates of 0.25 s end at
    // 0.75.
    for (int i = 0; i < 3; ++i) t.input.Update(0.25f);
    EXPECT_FLOAT_EQ(t.input.PressDuration(), 0.75f);
    EXPECT_FLOAT_EQ(t.lastHold, 0.75f);

    t.input.PointerUp({400, 240});
    EXPECT_EQ(t.releases, 1);
    EXPECT_EQ(t.clicks, 1);
    EXPECT_EQ(t.image->GetTint(), t.button->normalColor);
    EXPECT_FLOAT_EQ(t.input.PressDuration(), 0);

    t.button->SetInteractable(false);
    EXPECT_EQ(t.image->GetTint(), t.button->disabledColor);
    t.input.Tap({400, 240});
    // Click() respects the interactable flag just as the tap does, so neither moves a counter.
    t.button->Click();
    EXPECT_EQ(t.presses, 1);
    EXPECT_EQ(t.clicks, 1);
}

TEST(Button, ReleasedElsewhereOrHiddenMidPressGivesNoClick) {
    OneButton t;
    // Slid off without any scroll view around: still a release, but not a click.
    t.input.PointerDown({400, 240});
    t.input.PointerMove({600, 400});
    t.input.PointerUp({600, 400});
    EXPECT_EQ(t.releases, 1);
    EXPECT_EQ(t.clicks, 0);

    // Back onto the button before letting go counts.
    t.input.PointerDown({400, 240});
    t.input.PointerMove({600, 400});
    // The release point differs from the press point but is still inside the button, which spans x
    // 300 to 500 and y 200 to 280.
    t.input.PointerUp({410, 250});
    EXPECT_EQ(t.clicks, 1);

    // Hidden while held: released at once, nothing when the finger lifts.
    t.input.PointerDown({400, 240});
    t.button->GetGameObject()->SetActive(false);
    // One release from each of the two gestures above, and a third raised by SetActive(false)
    // itself, before any pointer event.
    EXPECT_EQ(t.releases, 3);
    t.input.Update(0.1f);
    t.button->GetGameObject()->SetActive(true);
    t.input.PointerUp({400, 240});
    EXPECT_EQ(t.releases, 3);
    EXPECT_EQ(t.clicks, 1);
    EXPECT_FALSE(t.button->IsPressed());
    EXPECT_EQ(t.image->GetTint(), t.button->normalColor);
}

TEST(Button, ClickFromScriptsRaisesOnlyOnAnActiveInteractableButton) {
    OneButton t;
    t.button->Click();
    EXPECT_EQ(t.clicks, 1);
    t.button->GetGameObject()->SetActive(false);
    t.button->Click();
    EXPECT_EQ(t.clicks, 1);
    // A scripted click raises onClick without going through a press.
    EXPECT_EQ(t.presses, 0);
}
