#include <gtest/gtest.h>

#include "platform/ui/UiFixture.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// A 200 x 200 view at (100, 100) onto a list of ten 50-unit rows of buttons:
// 500 units of content, 300 of them hidden. Row i spans y 250-50i .. 300-50i
// while the list is at its top.
struct ScrollList : UiTest {
    GameObject* view = ImageBox("view", nullptr, {100, 100, 200, 200});
    ScrollRect* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = view->CreateChild("content");
    std::vector<Button*> rows;
    int clicks[10] = {};
    int releases = 0;

    ScrollList() {
        content->rect.SetAnchorMin({0, 1});
        content->rect.SetAnchorMax({1, 1});
        content->rect.SetPivot({0.5f, 1});
        content->rect.SetSizeDelta({0, 0});
        auto* layout = content->AddComponent<VerticalLayoutGroup>();
        layout->controlChildWidth = true;
        layout->fitHeight = true;
        for (int i = 0; i < 10; ++i) {
            rows.push_back(ButtonBox("row", content, {0, 0, 10, 50}, &clicks[i]));
            keep.push_back(rows.back()->onRelease.Add([this] { ++releases; }));
        }
        scroll->content = content;
        scroll->horizontal = false;
        engine.Step(1.0f / 60); // lays the rows out
    }
    float Y() const { return content->rect.AnchoredPosition().y; }
    int TotalClicks() const {
        int n = 0;
        for (int c : clicks) n += c;
        return n;
    }
};

} // namespace

TEST(ScrollRect, TapClicksARowButADragScrollsWithoutClicking) {
    ScrollList t;
    ASSERT_FLOAT_EQ(t.content->rect.Size().y, 500);
    EXPECT_FLOAT_EQ(t.scroll->VerticalNormalizedPosition(), 1);

    t.input.Tap({200, 225});
    EXPECT_EQ(t.clicks[1], 1);

    // Pressed on row 1, dragged up 100 units: the list follows (less the
    // threshold the finger covered before the drag began), the row is released unclicked.
    t.DragOverFrames({200, 225}, {200, 325}, 10);
    EXPECT_EQ(t.TotalClicks(), 1);
    EXPECT_EQ(t.releases, 2);
    EXPECT_NEAR(t.Y(), 90, 0.01f);
    EXPECT_NEAR(t.scroll->VerticalNormalizedPosition(), 0.7f, 1e-4f);

    // Row 1 moved up with the list: the same point now falls on row 3.
    t.scroll->StopMovement();
    t.input.Tap({200, 225});
    EXPECT_EQ(t.clicks[3], 1);
}

TEST(ScrollRect, ContentOutsideTheViewportCannotBeHit) {
    ScrollList t;
    // Row 5 lies at y 0..50 with the view's bottom edge at 100.
    ASSERT_TRUE(t.rows[5]->GetGameObject()->rect.Contains({200, 25}));
    EXPECT_EQ(t.input.ElementAt({200, 25}), nullptr);
    t.input.Tap({200, 25});
    EXPECT_EQ(t.TotalClicks(), 0);
}

TEST(ScrollRect, FlingKeepsMovingThenSlowsToAStop) {
    ScrollList t;
    t.DragOverFrames({200, 120}, {200, 240}, 12); // 10 units a frame, 600 a second
    const float released = t.Y();
    ASSERT_GT(t.scroll->velocity.y, 300);

    t.engine.Step(1.0f / 60);
    const float firstStep = t.Y() - released;
    EXPECT_GT(firstStep, 4);
    t.engine.RunFor(0.5);
    const float speedLater = t.scroll->velocity.y;
    EXPECT_LT(speedLater, 600 * 0.5f) << "speed decays";
    EXPECT_GT(speedLater, 0);

    t.engine.RunFor(5);
    EXPECT_EQ(t.scroll->velocity, (Vec2{0, 0}));
    EXPECT_GE(t.Y(), 0);
    EXPECT_LE(t.Y(), 300.001f) << "never left past the bottom end";
}

TEST(ScrollRect, StopMovementEndsAFling) {
    {
        ScrollList t;
        t.DragOverFrames({200, 120}, {200, 180}, 6);
        ASSERT_GT(t.scroll->velocity.y, 0);
        t.scroll->StopMovement();
        const float y = t.Y();
        t.engine.RunFor(1);
        EXPECT_EQ(t.Y(), y);
    }
    {
        // A finger put down on a moving list stops it.
        ScrollList t;
        t.DragOverFrames({200, 120}, {200, 180}, 6);
        t.engine.Step(1.0f / 60);
        t.input.PointerDown({200, 150});
        const float held = t.Y();
        t.engine.RunFor(0.5);
        EXPECT_EQ(t.Y(), held);
        t.input.PointerUp({200, 150});
        EXPECT_EQ(t.TotalClicks(), 0) << "stopping the list is not a tap on the row";
    }
}

TEST(ScrollRect, PulledPastTheEndSpringsBack) {
    ScrollList t;
    int changes = 0;
    t.keep.push_back(t.scroll->onValueChanged.Add([&](Vec2) { ++changes; }));
    t.DragOverFrames({200, 250}, {200, 150}, 10); // pulls the top of the list down by 95
    EXPECT_LT(t.Y(), 0);
    EXPECT_GT(t.Y(), -95) << "the pull is resisted";
    EXPECT_GT(changes, 0);
    t.engine.RunFor(2);
    EXPECT_NEAR(t.Y(), 0, 1e-3f);
    EXPECT_NEAR(t.scroll->VerticalNormalizedPosition(), 1, 1e-5f);
    // Settled: an idle list reports nothing more.
    changes = 0;
    t.engine.RunFor(0.5);
    EXPECT_EQ(changes, 0);

    t.scroll->movementType = ScrollRect::MovementType::Clamped;
    t.DragOverFrames({200, 250}, {200, 150}, 10);
    EXPECT_NEAR(t.Y(), 0, 1e-3f);
}

TEST(ScrollRect, NormalizedPositionRoundTripsThroughScaledParents) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        ScrollList t;
        t.view->rect.SetLocalScale({scale, scale});
        for (float n : {0.0f, 0.25f, 0.6f, 1.0f}) {
            t.scroll->SetVerticalNormalizedPosition(n);
            EXPECT_NEAR(t.scroll->VerticalNormalizedPosition(), n, 1e-5f);
            // 1 shows the top: the content is 300 hidden units above its lowest place.
            EXPECT_NEAR(t.Y(), (1 - n) * 300, 1e-3f);
        }
    }
}

TEST(ScrollRect, WheelScrollsTheViewUnderThePointerWithinBounds) {
    ScrollList t;
    t.input.Scroll({200, 200}, -2); // wheel down: further down the list
    EXPECT_NEAR(t.Y(), 60, 1e-3f);
    t.input.Scroll({200, 200}, 5);
    EXPECT_NEAR(t.Y(), 0, 1e-3f);
    t.input.Scroll({200, 200}, -2);
    t.input.Scroll({600, 200}, -2);
    EXPECT_NEAR(t.Y(), 60, 1e-3f) << "not over the view";
}
