/*
 * Checks which object UIInput finds under a point and which button then receives the press.
 * ElementAt returns the topmost graphic that can be hit, judged by sibling order and depth; a
 * press then goes from that object up to the nearest button. The Overlap scene fixes a few probe
 * points whose answer changes with draw order, active state, raycast flags and canvas groups.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// Two overlapping siblings under a full-screen panel; the right one has a child.
struct Overlap : UiTest {
    GameObject* panel = ImageBox("panel", nullptr, {0, 0, 800, 480});
    // left covers x 100 to 300 and right x 200 to 400, both over y 100 to 200, so kBoth at x 250
    // is inside the two of them.
    GameObject* left = ImageBox("left", panel, {100, 100, 200, 100});
    GameObject* right = ImageBox("right", panel, {200, 100, 200, 100});
    // Placed relative to right, so its world corner is (350, 150). It reaches x 390, beyond left's
    // edge, which is why losing both right and badge exposes the panel at kBadge.
    GameObject* badge = ImageBox("badge", right, {150, 50, 40, 40});
    static constexpr Vec2 kBoth{250, 150};
    static constexpr Vec2 kLeftOnly{150, 150};
    static constexpr Vec2 kBadge{370, 170};
    static constexpr Vec2 kNothing{50, 50};
};

} // namespace

TEST(HitTest, LaterSiblingsAndChildrenAreOnTop) {
    Overlap t;
    EXPECT_EQ(t.input.ElementAt(Overlap::kBoth), t.right);
    EXPECT_EQ(t.input.ElementAt(Overlap::kLeftOnly), t.left);
    EXPECT_EQ(t.input.ElementAt(Overlap::kBadge), t.badge);
    EXPECT_EQ(t.input.ElementAt(Overlap::kNothing), t.panel);
    EXPECT_EQ(t.input.ElementAt({900, 100}), nullptr);

    // Sibling order alone decides here: no rectangle moves, yet the answer at kBoth flips.
    t.left->SetAsLastSibling();
    EXPECT_EQ(t.input.ElementAt(Overlap::kBoth), t.left);
}

TEST(HitTest, SkipsWhatCannotBeHit) {
    struct Case {
        const char* what;
        void (*change)(Overlap&);
        // Pointers to members let the table name the expected objects before any Overlap exists.
        GameObject* Overlap::*expectedAtBoth;
        GameObject* Overlap::*expectedAtBadge;
    };
    const Case cases[] = {
        {"inactive object and its subtree", [](Overlap& t) { t.right->SetActive(false); }, &Overlap::left,
         &Overlap::panel},
        {"graphic that is not a raycast target; its child still counts",
         [](Overlap& t) { t.right->GetComponent<Image>()->raycastTarget = false; }, &Overlap::left, &Overlap::badge},
        {"object without a graphic",
         [](Overlap& t) {
             // Added last and as large as the panel, so it would win at both points if an object
             // without a graphic could be hit.
             t.Box("bare", t.panel, {0, 0, 800, 480});
         },
         &Overlap::right, &Overlap::badge},
        {"canvas group letting the pointer through",
         [](Overlap& t) { t.right->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, &Overlap::left,
         &Overlap::panel},
        {"a non-interactable group still blocks",
         [](Overlap& t) { t.right->AddComponent<CanvasGroup>()->interactable = false; }, &Overlap::right,
         &Overlap::badge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case, so one change cannot leak into the next.
        Overlap t;
        c.change(t);
        EXPECT_EQ(t.input.ElementAt(Overlap::kBoth), t.*c.expectedAtBoth);
        EXPECT_EQ(t.input.ElementAt(Overlap::kBadge), t.*c.expectedAtBadge);
    }
}

TEST(HitTest, PressGoesToNearestButtonAndRespectsInteractable) {
    UiTest t;
    int backClicks = 0, okClicks = 0;
    t.ButtonBox("back", nullptr, {0, 0, 800, 480}, &backClicks);
    Button* ok = t.ButtonBox("ok", nullptr, {300, 200, 200, 80}, &okClicks);
    // The caption covers the button: taps on it still belong to the button.
    GameObject* caption = t.Box("caption", ok->GetGameObject(), {10, 10, 180, 60});
    caption->AddComponent<Label>()->SetText("OK");
    ASSERT_EQ(t.input.ElementAt({400, 240}), caption);

    t.input.Tap({400, 240});
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(backClicks, 0);

    // Switched off, the button swallows the tap rather than passing it to the one behind.
    ok->SetInteractable(false);
    t.input.Tap({400, 240});
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(backClicks, 0);

    ok->SetInteractable(true);
    ok->GetGameObject()->AddComponent<CanvasGroup>()->interactable = false;
    t.input.Tap({400, 240});
    // Click() skips hit testing, so this shows that the button itself consults the group.
    ok->Click();
    EXPECT_EQ(okClicks, 1) << "a group that is not interactable turns off its buttons, for scripts too";

    // Outside ok, whose left edge is at x 300, so the button behind gets its first click.
    t.input.Tap({50, 50});
    EXPECT_EQ(backClicks, 1);
}
