/*
 * Checks the record that lets a drawer skip a frame when nothing it read has changed. Begin starts
 * a record for a scene and Note adds an object or component the drawer reads; Unchanged then says
 * whether all of it still holds. While the shared DrawnState version stands still the answer is
 * immediate, and after it has moved the record is compared in full, which FullChecks counts. This
 * works only if setters move the version for a real change and leave it alone for an equal write,
 * so the tests check both sides.
 */
#include "platform/render/DrawInputs.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/scene/DrawnState.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "support/GlobalStateGuard.h"

using namespace bakery;
using bakery::test::GlobalStateGuard;

namespace {

// A faded panel with a picture and a caption, inside a frame that draws nothing,
// and a scroll view whose viewport is an object that draws nothing either.
struct Watched {
    // Window is a child of Frame, not of List, so the scroll view depends on a rectangle that is
    // found through its viewport pointer and not by walking down from List.
    Watched() {
        frame = scene.CreateObject("Frame");
        panel = scene.CreateObject("Panel", frame);
        group = panel->AddComponent<CanvasGroup>();
        group->SetAlpha(0.5f);
        image = panel->AddComponent<Image>();
        image->sprite = "counter/wood";
        caption = panel->AddComponent<Label>();
        caption->SetText("Fresh bread");
        GameObject* list = scene.CreateObject("List");
        window = scene.CreateObject("Window", frame);
        list->AddComponent<ScrollRect>()->SetViewport(window);
        row = list->AddComponent<Image>();
    }
    // Records what a drawer walking the scene would read.
    void Record() {
        // Begin has to come before the notes. Window is left out on purpose: a change to its size
        // can be caught only through the note of the ScrollRect that points at it.
        inputs.Begin(scene);
        inputs.Note(*frame);
        inputs.Note(*panel);
        inputs.Note(*group);
        inputs.Note(*image);
        inputs.Note(*caption);
        GameObject* list = scene.Find("List");
        inputs.Note(*list);
        inputs.Note(*row);
        inputs.Note(*list->GetComponent<ScrollRect>());
    }
    GlobalStateGuard guard; // first: puts the text scale back
    Scene scene{"Shop"};
    GameObject *frame, *panel, *window;
    CanvasGroup* group;
    Image *image, *row;
    Label* caption;
    DrawInputs inputs;
};

} // namespace

TEST(DrawInputs, EveryInputTheDrawerReadsIsCaughtAndEqualWritesAreNot) {
    const struct {
        const char* name;
        std::function<void(Watched&)> change;
        // True if the write must be noticed. The false cases matter as much: a setter that
        // reported equal writes would make the drawer redraw for nothing.
        bool changed;
    } cases[] = {
        {"sprite of the same length", [](Watched& w) { w.image->sprite = "counter/iron"; }, true},
        {"same sprite written again", [](Watched& w) { w.image->sprite = std::string("counter/wood"); }, false},
        {"sprite copied from an equal one", [](Watched& w) { w.image->sprite = SpriteName("counter/wood"); }, false},
        {"nine-sliced", [](Watched& w) { w.image->SetSliced(true); }, true},
        {"border",
         [](Watched& w) {
             // Differs from the border held so far in one number, so all four sides have to be
             // part of the comparison.
             w.image->SetBorder({0, 0, 0, 4});
         },
         true},
        {"fill direction", [](Watched& w) { w.image->SetFillClockwise(false); }, true},
        {"kept aspect", [](Watched& w) { w.image->SetPreserveAspect(true); }, true},
        {"fill amount", [](Watched& w) { w.image->SetFillAmount(0.25f); }, true},
        {"colour", [](Watched& w) { w.row->SetColor(Color(1, 0, 0)); }, true},
        {"tint", [](Watched& w) { w.image->SetTint(Color(1, 1, 1, 0.5f)); }, true},
        {"fill method", [](Watched& w) { w.image->SetFillMethod(Image::FillMethod::Radial360); }, true},
        {"fill origin", [](Watched& w) { w.image->SetFillOrigin(2); }, true},
        {"caption text", [](Watched& w) { w.caption->SetText("Fresh buns"); }, true},
        {"caption size", [](Watched& w) { w.caption->SetFontSize(18); }, true},
        {"caption tint", [](Watched& w) { w.caption->SetTint(Color(1, 0, 0)); }, true},
        {"same caption written again", [](Watched& w) { w.caption->SetText("Fresh bread"); }, false},
        {"group faded", [](Watched& w) { w.group->SetAlpha(0.25f); }, true},
        {"same fade written again", [](Watched& w) { w.group->SetAlpha(0.5f); }, false},
        {"player's text size", [](Watched&) { Label::SetTextScale(1.5f); }, true},
        {"player's text size set to what it is", [](Watched&) { Label::SetTextScale(1); }, false},
        {"panel anchors",
         [](Watched& w) {
             w.panel->rect.SetAnchorMin({0, 0});
         },
         true},
        {"panel far anchors",
         [](Watched& w) {
             w.panel->rect.SetAnchorMax({1, 1});
         },
         true},
        {"panel pivot",
         [](Watched& w) {
             w.panel->rect.SetPivot({0, 1});
         },
         true},
        {"panel stretched by its offsets",
         [](Watched& w) {
             w.panel->rect.SetOffsetMax({60, 60});
         },
         true},
        {"panel resized on one axis", [](Watched& w) { w.panel->rect.SetSizeWithCurrentAnchors(1, 30); }, true},
        // Equal as numbers but not as bits: the record compares bits, so must the setters.
        {"position zero written as minus zero",
         [](Watched& w) {
             // -0.0f == 0.0f is true although the sign bits differ, so a setter that tested with
             // == would drop this write and the case would fail.
             w.panel->rect.SetAnchoredPosition({-0.0f, 0});
         },
         true},
        {"frame around the panel moved",
         [](Watched& w) {
             // The panel's own numbers stay as they are here; its place on screen changes through
             // its parent.
             w.frame->rect.SetAnchoredPosition({0, 3});
         },
         true},
        {"viewport resized",
         [](Watched& w) {
             w.window->rect.SetSizeDelta({50, 100});
         },
         true},
        {"frame above the viewport scaled",
         [](Watched& w) {
             // Frame is the parent of both Panel and Window, so this scales the viewport without
             // writing to it.
             w.frame->rect.SetLocalScale({2, 1});
         },
         true},
        {"viewport pointed elsewhere",
         [](Watched& w) { w.scene.Find("List")->GetComponent<ScrollRect>()->SetViewport(w.panel); }, true},
        {"an object made", [](Watched& w) { w.scene.CreateObject("Later"); }, true},
        {"nothing", [](Watched&) {}, false},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so changes do not add up. The text size cases alter a static
        // setting instead of the fixture, and the guard inside w puts it back at the end of the
        // pass.
        Watched w;
        w.Record();
        // Without this check, a record that always reported a change would pass every case that
        // expects one.
        ASSERT_TRUE(w.inputs.Unchanged(w.scene)) << c.name << ": unchanged right after recording";
        c.change(w);
        // The quick answer and the full comparison agree: a change that moved
        // no version would show here as an unchanged quick answer.
        EXPECT_EQ(!w.inputs.Matches(w.scene), c.changed) << c.name << ", compared in full";
        EXPECT_EQ(!w.inputs.Unchanged(w.scene), c.changed) << c.name;
    }
}

TEST(DrawInputs, AnEqualRewriteMovesNoVersionAndCostsNoFullComparison) {
    // What an animation or a layout pass writes every frame, unchanged.
    const struct {
        const char* name;
        std::function<void(Watched&)> rewrite;
    } cases[] = {
        {"rectangle",
         [](Watched& w) {
             RectTransform& r = w.panel->rect;
             // Values read back from the getters are written again, so nothing may differ by even
             // a bit. That holds for the offset and the size at the end too: setting them to what
             // they already are has to leave the rectangle's stored values exactly as they were.
             r.SetAnchorMin(r.AnchorMin());
             r.SetAnchorMax(r.AnchorMax());
             r.SetPivot(r.Pivot());
             r.SetAnchoredPosition(r.AnchoredPosition());
             r.SetSizeDelta(r.SizeDelta());
             r.SetLocalScale(r.LocalScale());
             r.SetOffsetMin(r.OffsetMin());
             r.SetSizeWithCurrentAnchors(0, r.Size().x);
         }},
        {"image",
         [](Watched& w) {
             Image& i = *w.image;
             i.SetColor(i.GetColor());
             i.SetTint(i.GetTint());
             i.SetFillAmount(2); // clamped to the 1 it holds
             i.SetFillMethod(i.GetFillMethod());
             i.SetFillOrigin(i.GetFillOrigin());
             i.SetFillClockwise(i.GetFillClockwise());
             i.SetPreserveAspect(i.GetPreserveAspect());
             i.SetSliced(i.GetSliced());
             i.SetBorder(i.GetBorder());
             // Assigned from a literal rather than from the sprite itself, so the name has to be
             // compared by its text to be found equal.
             i.sprite = "counter/wood";
         }},
        {"label",
         [](Watched& w) {
             Label& l = *w.caption;
             l.SetText("Fresh bread");
             l.SetColor(l.GetColor());
             l.SetOutline(l.GetOutline());
             l.SetAlignment(l.GetHorizontalAlign(), l.GetVerticalAlign());
         }},
        {"group and viewport",
         [](Watched& w) {
             // Both values are the ones the fixture set when it was built.
             w.group->SetAlpha(0.5f);
             w.scene.Find("List")->GetComponent<ScrollRect>()->SetViewport(w.window);
         }},
    };
    for (const auto& c : cases) {
        Watched w;
        w.Record();
        // Read after Record, because building the scene moves the version as well. From here on it
        // has to stand still.
        const uint64_t version = DrawnState::Version();
        const uint64_t full = w.inputs.FullChecks();
        // Three rounds stand for three frames, so a value that crept a little with each rewrite
        // would show too.
        for (int frame = 0; frame < 3; ++frame) {
            c.rewrite(w);
            EXPECT_TRUE(w.inputs.Unchanged(w.scene)) << c.name;
        }
        // An unmoved version is what keeps the check quick: one setter that reported an equal
        // write would cost a full comparison on every frame that runs it.
        EXPECT_EQ(DrawnState::Version(), version) << c.name << ": an equal write moved the version";
        EXPECT_EQ(w.inputs.FullChecks(), full) << c.name << ": compared in full without a change";
    }
}

TEST(DrawInputs, AChangeToSomethingNotDrawnCostsOneFullComparison) {
    GlobalStateGuard guard; // outlives the other scene below
    Scene elsewhere{"Storeroom"};
    GameObject* crate = elsewhere.CreateObject("Crate");
    Label* tag = crate->AddComponent<Label>();
    const struct {
        const char* name;
        std::function<void(Watched&)> change;
    } cases[] = {
        {"object in another scene",
         [&](Watched&) {
             // The version is shared by all scenes, so a write in Storeroom moves it although
             // nothing recorded from Shop is different.
             crate->rect.SetLocalScale({3, 3});
         }},
        {"label in another scene", [&](Watched&) { tag->SetText("Flour"); }},
        // Recorded once but dropped: it sits under nothing drawn in this frame.
        {"object left out of the record",
         [](Watched& w) {
             w.scene.Find("List/Unseen")->rect.SetPivot({0, 0});
         }},
    };
    for (const auto& c : cases) {
        Watched w;
        // Made before Record, because creating an object counts as a change by itself. Record does
        // not note it, so a later write to it moves the version without touching the record.
        w.scene.CreateObject("Unseen", w.scene.Find("List"));
        w.Record();
        const uint64_t before = DrawnState::Version();
        c.change(w);
        ASSERT_NE(DrawnState::Version(), before) << c.name << ": the change moved no version";
        const uint64_t full = w.inputs.FullChecks();
        // The version has moved, so this call compares in full and finds everything equal. It then
        // has to remember the new version: the count goes from full to full + 1 here and stays
        // there through the two calls below.
        EXPECT_TRUE(w.inputs.Unchanged(w.scene)) << c.name;
        EXPECT_EQ(w.inputs.FullChecks(), full + 1) << c.name << ": the first check after a change compares in full";
        EXPECT_TRUE(w.inputs.Unchanged(w.scene)) << c.name;
        EXPECT_TRUE(w.inputs.Unchanged(w.scene)) << c.name;
        EXPECT_EQ(w.inputs.FullChecks(), full + 1) << c.name << ": the checks after it are quick again";
        // And a real change after that is still caught.
        w.image->SetFillAmount(0.5f);
        // The fill amount went from 1 to 0.5. Having accepted the unrelated change must not make
        // the record miss one to something it holds.
        EXPECT_FALSE(w.inputs.Unchanged(w.scene)) << c.name;
    }
}

TEST(DrawInputs, ASpriteNameReadsAndComparesAsItsText) {
    SpriteName name = "walls/plain";
    // The version belongs to this one name and tells whether its text has changed without
    // comparing strings. Assigning an equal text has to keep it, and assigning a different one has
    // to move it.
    const uint32_t first = name.Version();
    EXPECT_EQ(name, "walls/plain");
    EXPECT_EQ(std::string("art/") + name + ".svg", "art/walls/plain.svg");
    name = "walls/plain";
    EXPECT_EQ(name.Version(), first) << "an equal name moved the version";
    name = "walls/bricks";
    EXPECT_NE(name.Version(), first);
    EXPECT_EQ(name.str(), "walls/bricks");
    SpriteName copy = name;
    EXPECT_EQ(copy, name);
}
