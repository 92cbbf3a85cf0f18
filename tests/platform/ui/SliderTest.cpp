/*
 * Checks that a slider turns the pointer's x into a value, reports each change once and keeps its
 * drag inside a scroll view. Pointer events go through the fixture's input, and the values
 * reported are logged in order. The handle and the fill are checked through their anchors, which
 * follow the value as a fraction of the range.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiFixture.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// A track from x 100 to 300 with a handle; min 10, max 20.
struct VolumeSlider : UiTest {
    GameObject* track = ImageBox("track", nullptr, {100, 100, 200, 20});
    GameObject* fill = ImageBox("fill", track, {0, 0, 0, 20});
    GameObject* handle = ImageBox("handle", track, {0, 0, 10, 20});
    Slider* slider = track->AddComponent<Slider>();
    std::vector<float> changes;
    VolumeSlider() {
        slider->minValue = 10;
        slider->maxValue = 20;
        slider->fillRect = fill;
        slider->handleRect = handle;
        // Sets the start value before the log is attached and without an event, so `changes` holds
        // nothing but what a test causes.
        slider->SetValueWithoutNotify(10);
        keep.push_back(slider->onValueChanged.Add([this](float v) { changes.push_back(v); }));
    }
};

} // namespace

TEST(Slider, PressAndDragSetTheValueFromThePointersXOncePerChange) {
    VolumeSlider t;
    t.input.PointerDown({150, 110});
    // x 150 is 50 of the 200 units along the track, a quarter, so 10 + 0.25 * 10 = 12.5.
    EXPECT_FLOAT_EQ(t.slider->GetValue(), 12.5f);
    t.input.PointerMove({151, 110}); // a slider follows at once, no threshold
    t.input.PointerMove({250, 115});
    t.input.PointerMove({250, 90}); // same x off the track: same value, no event
    t.input.PointerMove({400, 90}); // past the end
    t.input.PointerMove({500, 90}); // still the end: no event
    t.input.PointerUp({500, 90});
    const std::vector<float> expected{12.5f, 12.55f, 17.5f, 20};
    ASSERT_EQ(t.changes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(t.changes[i], expected[i], 1e-4f);
    EXPECT_FLOAT_EQ(t.slider->NormalizedValue(), 1);
    EXPECT_FLOAT_EQ(t.handle->rect.AnchorMin().x, 1);
    EXPECT_FLOAT_EQ(t.fill->rect.AnchorMax().x, 1);

    t.slider->SetValue(20);
    // 99 is held to the maximum of 20, which is already the value, so neither call adds an event.
    t.slider->SetValue(99);
    EXPECT_EQ(t.changes.size(), 4u);
    t.slider->SetValue(15);
    // 15 is halfway from 10 to 20.
    EXPECT_FLOAT_EQ(t.handle->rect.AnchorMax().x, 0.5f);

    t.slider->interactable = false;
    // On a slider that took input, x 120 would give 11.
    t.input.Tap({120, 110});
    EXPECT_FLOAT_EQ(t.slider->GetValue(), 15);
}

TEST(Slider, InsideAScrollViewTheSliderKeepsItsDrag) {
    VolumeSlider t;
    GameObject* view = t.ImageBox("view", nullptr, {0, 0, 800, 480});
    auto* scroll = view->AddComponent<ScrollRect>();
    // Twice as wide as the view, so there is room to scroll sideways and a drag the slider lost
    // would show.
    GameObject* content = t.Box("content", view, {0, 0, 1600, 480});
    scroll->content = content;
    // The content starts at (0, 0), so the track stays where it was on screen.
    t.track->SetParent(content);

    t.DragOverFrames({150, 110}, {250, 110}, 5);
    EXPECT_FLOAT_EQ(t.slider->GetValue(), 17.5f);
    EXPECT_EQ(content->rect.AnchoredPosition(), (Vec2{0, 0}));

    // Beside the slider the same gesture scrolls.
    t.DragOverFrames({150, 300}, {100, 300}, 5);
    // The drag ran at y 300, clear of the track at 100 to 120, so the content moved left with the
    // finger.
    EXPECT_LT(content->rect.AnchoredPosition().x, 0);
}
