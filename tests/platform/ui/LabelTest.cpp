/*
 * Checks that a label's version goes up by one for a change that alters its rasterised text, and
 * stays the same when a setter repeats the current value or sets the tint.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/EngineFixture.h"
#include "platform/ui/Label.h"

using namespace bakery;
using namespace bakery::test;

TEST(Label, VersionMovesOnlyWhenTheRasterisedTextWouldChange) {
    EngineTest t;
    Label* label = t.scene.CreateObject("price")->AddComponent<Label>();
    // The first case sets this same text again, so it must be in place before the loop.
    label->SetText("$5");
    struct Case {
        const char* what;
        std::function<void(Label&)> apply;
        bool changes;
    };
    // The cases run in this order on one label, and each "same" case repeats a value set by an
    // earlier one. "same outline" needs the width of 2 from "outline width", so moving or removing
    // a case can change what another expects.
    const Case cases[] = {
        {"same text", [](Label& l) { l.SetText("$5"); }, false},
        {"new text", [](Label& l) { l.SetText("$6"); }, true},
        {"font", [](Label& l) { l.SetFont("bold"); }, true},
        {"same font", [](Label& l) { l.SetFont("bold"); }, false},
        {"size", [](Label& l) { l.SetFontSize(20); }, true},
        {"colour",
         [](Label& l) {
             l.SetColor({0, 1, 0, 1});
         },
         true},
        {"same colour",
         [](Label& l) {
             l.SetColor({0, 1, 0, 1});
         },
         false},
        {"tint is applied at draw time",
         [](Label& l) {
             l.SetTint({0.5f, 0.5f, 0.5f, 1});
         },
         false},
        {"alignment", [](Label& l) { l.SetAlignment(Label::HorizontalAlign::Center, Label::VerticalAlign::Top); },
         true},
        {"same alignment", [](Label& l) { l.SetAlignment(Label::HorizontalAlign::Center, Label::VerticalAlign::Top); },
         false},
        {"wrap", [](Label& l) { l.SetWrap(true); }, true},
        {"outline width", [](Label& l) { l.SetOutline(2); }, true},
        {"outline colour",
         [](Label& l) {
             l.SetOutlineColor({1, 1, 1, 1});
         },
         true},
        {"same outline", [](Label& l) { l.SetOutline(2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t before = label->Version();
        c.apply(*label);
        // An exact match, so a setter that moves the version twice for one change fails as well.
        EXPECT_EQ(label->Version(), before + (c.changes ? 1u : 0u));
    }
}
