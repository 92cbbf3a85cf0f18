/*
 * Checks how anchors, pivot, position, size and scale turn into rectangles, first on a bare
 * RectTransform given its parent rectangle by hand, then on objects in a scene whose parents
 * supply it. Coordinates grow to the right and upwards, so an anchor of {0, 0} is the parent's
 * bottom-left corner. The expected numbers are worked out by hand, and the scene tests also follow
 * scale through several levels and back again.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "platform/scene/RectTransform.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// Rectangles are compared with a small tolerance because the products of anchors, pivots and
// scales are rounded floats.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.w, w, 1e-3f);
    EXPECT_NEAR(r.h, h, 1e-3f);
}

// The size is the parent's size times the anchor span, plus sizeDelta; the pivot then lands at its
// place between the anchors plus anchoredPosition. For the top strip the height is 100 * 0 + 30 =
// 30, the pivot sits at 100 - 10 = 90, and the bottom edge is 90 - 30 = 60.
struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected; // inside a 200 x 100 parent at the origin
};

} // namespace

TEST(RectTransform, AnchorsPivotAndPositionPlaceTheRect) {
    const Case cases[] = {
        {"centred point anchor", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {20, 10}, {90, 45, 20, 10}},
        {"bottom-left corner, pivot at corner", {0, 0}, {0, 0}, {0, 0}, {5, 7}, {20, 10}, {5, 7, 20, 10}},
        {"top-right corner, pivot at corner", {1, 1}, {1, 1}, {1, 1}, {-5, -7}, {20, 10}, {175, 83, 20, 10}},
        {"pivot moves the rect, not the anchor", {0, 0}, {0, 0}, {1, 1}, {50, 50}, {20, 10}, {30, 40, 20, 10}},
        {"full stretch, negative size delta", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}, {10, 5, 180, 90}},
        {"stretch across the top strip", {0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 30}, {0, 60, 200, 30}},
        {"stretch with off-centre pivot shifts by position",
         {0, 0},
         {1, 1},
         {0, 0},
         {10, 0},
         {0, 0},
         {10, 0, 200, 100}},
    };
    for (const Case& c : cases) {
        RectTransform rt;
        rt.SetAnchorMin(c.anchorMin);
        rt.SetAnchorMax(c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.anchoredPosition);
        rt.SetSizeDelta(c.sizeDelta);
        SCOPED_TRACE(c.what);
        ExpectRect(rt.LocalRect({0, 0, 200, 100}), c.expected.x, c.expected.y, c.expected.w, c.expected.h);
    }
}

TEST(RectTransform, OffsetsAndInsetAgreeWithTheRect) {
    RectTransform rt;
    rt.SetPivot({0.25f, 0.75f});
    // The order is left, bottom, right, top: the width becomes 200 - 10 - 30 = 160 and the height
    // 100 - 20 - 40 = 40. The uneven pivot must not show in the result.
    rt.SetInset(10, 20, 30, 40);
    ExpectRect(rt.LocalRect({0, 0, 200, 100}), 10, 20, 160, 40);
    EXPECT_EQ(rt.OffsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(rt.OffsetMax(), (Vec2{-30, -40}));

    // Moving one corner leaves the other where it was.
    rt.SetOffsetMin({0, 0});
    EXPECT_EQ(rt.OffsetMax(), (Vec2{-30, -40}));
    ExpectRect(rt.LocalRect({0, 0, 200, 100}), 0, 0, 170, 60);
    // A positive upper offset reaches beyond the parent: 200 + 5 = 205 wide and 100 + 5 = 105
    // high.
    rt.SetOffsetMax({5, 5});
    EXPECT_EQ(rt.OffsetMin(), (Vec2{0, 0}));
    ExpectRect(rt.LocalRect({0, 0, 200, 100}), 0, 0, 205, 105);
}

TEST(RectTransform, NestedParentsWithScaleMapIntoRootUnits) {
    EngineTest t;
    GameObject* panel = t.scene.CreateObject("panel");
    panel->rect.SetAnchorMin({0, 0});
    panel->rect.SetAnchorMax({0, 0});
    panel->rect.SetPivot({0, 0});
    panel->rect.SetAnchoredPosition({100, 100});
    panel->rect.SetSizeDelta({200, 100});
    panel->rect.SetLocalScale({2, 2}); // about its bottom-left pivot

    GameObject* child = panel->CreateChild("child");
    child->rect.SetInset(10, 10, 10, 10); // 180 x 80 in the panel's own units
    GameObject* leaf = child->CreateChild("leaf");
    leaf->rect.SetAnchorMin({1, 1});
    leaf->rect.SetAnchorMax({1, 1});
    leaf->rect.SetPivot({1, 1});
    leaf->rect.SetSizeDelta({20, 10});
    leaf->rect.SetLocalScale({0.5f, 0.5f}); // about its top-right pivot

    ExpectRect(panel->rect.WorldRect(), 100, 100, 400, 200);
    // The child's corner lies 10 units inside the panel, which the panel's scale doubles: 100 + 10
    // * 2 = 120. Its size doubles as well, from 180 x 80 to 360 x 160.
    ExpectRect(child->rect.WorldRect(), 120, 120, 360, 160);
    // Leaf: top-right of child at (480, 280) in root units, 10 x 5 own units, times 2.
    ExpectRect(leaf->rect.WorldRect(), 460, 270, 20, 10);
    // Scales multiply down the tree: 2 * 1 * 0.5 = 1. The world position is that of the pivot,
    // here the leaf's top-right corner.
    EXPECT_EQ(leaf->rect.WorldScale(), (Vec2{1, 1}));
    EXPECT_EQ(leaf->rect.WorldPosition(), (Vec2{480, 280}));
    EXPECT_EQ(child->rect.Size(), (Vec2{180, 80}));
    EXPECT_EQ(leaf->rect.ParentSize(), (Vec2{180, 80}));

    EXPECT_TRUE(leaf->rect.Contains({470, 275}));
    EXPECT_FALSE(leaf->rect.Contains({459, 275}));

    // Local and world points are inverse of each other through scaled parents.
    const Vec2 local = child->rect.WorldToLocal({300, 200});
    EXPECT_EQ(local, (Vec2{0, 0}));
    EXPECT_EQ(child->rect.WorldToLocal({480, 280}), (Vec2{90, 40}));
    EXPECT_EQ(child->rect.LocalToWorld({90, 40}), (Vec2{480, 280}));
}

TEST(RectTransform, MirroredScaleStillContainsItsArea) {
    EngineTest t;
    GameObject* o = t.scene.CreateObject("flipped");
    o->rect.SetSizeDelta({100, 50});
    // A negative scale swaps the left and right edges, so a containment check that took them in
    // that order would reject every point.
    o->rect.SetLocalScale({-1, 1});
    EXPECT_TRUE(o->rect.Contains({400, 240}));
    EXPECT_TRUE(o->rect.Contains({360, 230}));
    EXPECT_FALSE(o->rect.Contains({460, 240}));
}

TEST(RectTransform, SetSizeWithCurrentAnchorsKeepsStretchedAnchors) {
    EngineTest t;
    GameObject* parent = t.scene.CreateObject("parent");
    parent->rect.SetSizeDelta({300, 200});
    GameObject* strip = parent->CreateChild("strip");
    strip->rect.SetAnchorMin({0, 1});
    strip->rect.SetAnchorMax({1, 1});
    strip->rect.SetPivot({0.5f, 1});
    // Axis 1 is the height and axis 0 the width. With anchors spanning the full 300 units, a width
    // of 250 is kept as 250 - 300 = -50 in sizeDelta, while the height has no span and stays 40.
    strip->rect.SetSizeWithCurrentAnchors(1, 40);
    strip->rect.SetSizeWithCurrentAnchors(0, 250);
    EXPECT_EQ(strip->rect.Size(), (Vec2{250, 40}));
    EXPECT_EQ(strip->rect.AnchorMax(), (Vec2{1, 1}));
    EXPECT_EQ(strip->rect.SizeDelta(), (Vec2{-50, 40}));
}
