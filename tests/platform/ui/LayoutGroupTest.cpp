/*
 * Checks the vertical and horizontal layout groups by placing boxes, letting a frame or
 * RebuildIfDirty() run, and comparing world rectangles worked out by hand. y grows upwards, so a
 * list that grows downwards is measured from its top edge. The tests cover padding, spacing,
 * hidden rows, alignment, shared widths, the dirty check that lets an idle group skip work, and
 * groups nested in one another.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiFixture.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// A 300-wide list at (100, 400) growing downwards from its top edge, with rows
// 30, 40 (hidden) and 50 high, padding left 10 right 20 top 5 bottom 7, spacing 4.
struct List : UiTest {
    GameObject* list = Box("list", nullptr, {100, 400, 300, 0});
    VerticalLayoutGroup* layout = list->AddComponent<VerticalLayoutGroup>();
    GameObject* a = Box("a", list, {0, 0, 60, 30});
    GameObject* b = Box("b", list, {0, 0, 60, 40});
    GameObject* c = Box("c", list, {0, 0, 60, 50});
    List() {
        // Box() puts the pivot at the bottom-left. Moving it to the top-left makes y 400 the top
        // edge, which then stays fixed while fitHeight changes the height from its initial 0.
        list->rect.SetPivot({0, 1}); // grows downwards from its top edge
        // The order is left, right, top, bottom.
        layout->padding = {10, 20, 5, 7};
        layout->spacing = 4;
        layout->controlChildWidth = true;
        layout->fitHeight = true;
        b->SetActive(false);
    }
};

// Compares with a small tolerance, because the positions come out of float arithmetic.
void ExpectRect(const Rect& r, Rect e) {
    EXPECT_NEAR(r.x, e.x, 1e-3f);
    EXPECT_NEAR(r.y, e.y, 1e-3f);
    EXPECT_NEAR(r.w, e.w, 1e-3f);
    EXPECT_NEAR(r.h, e.h, 1e-3f);
}

} // namespace

TEST(LayoutGroup, StacksActiveRowsWithPaddingAndSpacingAndFitsItsHeight) {
    List t;
    t.engine.Step(1.0f / 60);
    // Height: 5 + 30 + 4 + 50 + 7.
    ExpectRect(t.list->rect.WorldRect(), {100, 304, 300, 96});
    // Top edge 400 less padding 5 less height 30 gives y 365; the width is 300 less 10 and 20. The
    // next active row is at 365 - 4 - 50 = 311, so the hidden one takes neither height nor
    // spacing.
    ExpectRect(t.a->rect.WorldRect(), {110, 365, 270, 30});
    ExpectRect(t.c->rect.WorldRect(), {110, 311, 270, 50});

    // Showing a row makes room for it on the next frame.
    t.b->SetActive(true);
    t.engine.Step(1.0f / 60);
    // 365 - 4 - 40 = 321, which pushes c down to 321 - 4 - 50 = 267 and makes the list 5 + 30 + 4
    // + 40 + 4 + 50 + 7 = 140 high.
    ExpectRect(t.b->rect.WorldRect(), {110, 321, 270, 40});
    ExpectRect(t.c->rect.WorldRect(), {110, 267, 270, 50});
    EXPECT_FLOAT_EQ(t.list->rect.Size().y, 140);

    // So does a row growing, or the order changing.
    t.a->rect.SetSizeDelta({t.a->rect.SizeDelta().x, 60});
    t.c->SetAsFirstSibling();
    t.engine.Step(1.0f / 60);
    // c now comes first at 400 - 5 - 50 = 345, and a, grown to 60, follows at 345 - 4 - 60 = 281.
    ExpectRect(t.c->rect.WorldRect(), {110, 345, 270, 50});
    ExpectRect(t.a->rect.WorldRect(), {110, 281, 270, 60});
}

TEST(LayoutGroup, IdleGroupDoesNoWorkUntilSomethingChanges) {
    List t;
    // A new group starts dirty, so the first call does the work and returns true; the second finds
    // nothing to do.
    EXPECT_TRUE(t.layout->RebuildIfDirty());
    EXPECT_FALSE(t.layout->RebuildIfDirty());
    // Positions belong to the group, but a stray write alone is not a change.
    t.a->rect.SetAnchoredPosition({999, t.a->rect.AnchoredPosition().y});
    EXPECT_FALSE(t.layout->RebuildIfDirty());

    GameObject* d = t.Box("d", t.list, {0, 0, 60, 10});
    EXPECT_TRUE(t.layout->RebuildIfDirty());
    d->Destroy();
    t.engine.Step(1.0f / 60); // the destroyed row leaves at the end of the frame
    EXPECT_TRUE(t.layout->RebuildIfDirty());
    // Back to the height of two visible rows; d had added 10 plus a spacing of 4.
    EXPECT_FLOAT_EQ(t.list->rect.Size().y, 96);
    EXPECT_FALSE(t.layout->RebuildIfDirty());
}

TEST(LayoutGroup, HorizontalRowAlignsAndSharesWidth) {
    struct Case {
        LayoutGroup::Alignment align;
        float firstX, firstY; // bottom-left of the first 40 x 20 child inside a 200 x 100 row
    };
    // The two children and the gap take 40 + 10 + 40 = 90 of 200, leaving 110 spare across and 100
    // - 20 = 80 spare upwards. Centring uses half of each, 55 and 40.
    const Case cases[] = {
        {LayoutGroup::Alignment::UpperLeft, 0, 80},
        {LayoutGroup::Alignment::MiddleCenter, 55, 40},
        {LayoutGroup::Alignment::LowerRight, 110, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.align));
        UiTest t;
        GameObject* row = t.Box("row", nullptr, {0, 0, 200, 100});
        auto* layout = row->AddComponent<HorizontalLayoutGroup>();
        layout->spacing = 10;
        layout->childAlignment = k.align;
        GameObject* first = t.Box("first", row, {0, 0, 40, 20});
        t.Box("second", row, {0, 0, 40, 20});
        layout->RebuildIfDirty();
        const Rect r = first->rect.WorldRect();
        EXPECT_NEAR(r.x, k.firstX, 1e-3f);
        EXPECT_NEAR(r.y, k.firstY, 1e-3f);
    }

    UiTest t;
    GameObject* tabs = t.Box("tabs", nullptr, {0, 0, 200, 100});
    auto* layout = tabs->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 10;
    // With both sizes controlled the 5 x 5 given to the tabs is ignored: each gets (200 - 10) / 2
    // = 95 wide and the full 100 high, and the second starts at 95 + 10.
    layout->controlChildWidth = layout->controlChildHeight = true;
    GameObject* tab1 = t.Box("1", tabs, {0, 0, 5, 5});
    GameObject* tab2 = t.Box("2", tabs, {0, 0, 5, 5});
    t.engine.Step(1.0f / 60);
    ExpectRect(tab1->rect.WorldRect(), {0, 0, 95, 100});
    ExpectRect(tab2->rect.WorldRect(), {105, 0, 95, 100});
}

TEST(LayoutGroup, NestedGroupsSettleInOneFrame) {
    UiTest t;
    GameObject* list = t.Box("list", nullptr, {0, 480, 200, 0});
    list->rect.SetPivot({0, 1});
    auto* outer = list->AddComponent<VerticalLayoutGroup>();
    outer->fitHeight = true;
    GameObject* row = t.Box("row", list, {0, 0, 200, 0});
    auto* inner = row->AddComponent<HorizontalLayoutGroup>();
    inner->fitHeight = true;
    GameObject* icon = t.Box("icon", row, {0, 0, 30, 30});
    t.Box("below", list, {0, 0, 200, 10});
    t.engine.Step(1.0f / 60);
    // The row must take its height of 30 from the icon before the list adds it to the 10 below,
    // all within a single Step. An outer group settled first would still see the row at 0.
    EXPECT_FLOAT_EQ(list->rect.Size().y, 40);

    icon->rect.SetSizeDelta({icon->rect.SizeDelta().x, 70});
    t.engine.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(row->rect.Size().y, 70);
    EXPECT_FLOAT_EQ(list->rect.Size().y, 80);
}
