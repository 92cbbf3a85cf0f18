/*
 * Follows a text field from the tap that gives it the focus to the submit or the press elsewhere
 * that ends it. Taps and text go through the fixture's input, which passes typed text on to the
 * field in focus. Each value change and submit is logged in order, so the tests can check the
 * events as well as the final text.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiFixture.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

using namespace bakery;
using namespace bakery::test;

namespace {

struct NameField : UiTest {
    GameObject* box = ImageBox("name", nullptr, {100, 100, 300, 40});
    GameObject* hint = Box("hint", box, {0, 0, 300, 40});
    Label* shown = Box("text", box, {0, 0, 300, 40})->AddComponent<Label>();
    InputField* field = box->AddComponent<InputField>();
    std::vector<std::string> changes, submits;
    NameField() {
        field->textComponent = shown;
        field->placeholder = hint;
        field->characterLimit = 5;
        keep.push_back(field->onValueChanged.Add([this](const std::string& s) { changes.push_back(s); }));
        keep.push_back(field->onSubmit.Add([this](const std::string& s) { submits.push_back(s); }));
    }
};

} // namespace

TEST(InputField, TapFocusesTypingRespectsTheLimitInCharactersAndSubmitEndsFocus) {
    NameField t;
    t.input.TypeText("ignored");
    EXPECT_EQ(t.field->GetText(), "") << "nothing focused yet";

    t.input.Tap({150, 120});
    ASSERT_TRUE(t.field->IsFocused());
    EXPECT_EQ(t.input.FocusedField(), t.field);
    // The line break is dropped: it neither enters the text nor submits it.
    t.input.TypeText("Jo\n");
    t.input.TypeText("sé");
    EXPECT_EQ(t.field->GetText(), "José");
    EXPECT_EQ(t.shown->GetText(), "José");
    EXPECT_FALSE(t.hint->ActiveSelf());

    t.input.TypeText("phine"); // only one more character fits
    // "José" is four characters but five bytes in UTF-8, so a limit counted in bytes would have
    // refused the p.
    EXPECT_EQ(t.field->GetText(), "Josép");
    t.input.TypeText("x"); // full: no change, no event
    t.input.Backspace();
    t.input.Backspace(); // the accented letter goes whole
    EXPECT_EQ(t.field->GetText(), "Jos");
    EXPECT_EQ(t.changes, (std::vector<std::string>{"Jo", "José", "Josép", "José", "Jos"}));

    t.input.Submit();
    EXPECT_EQ(t.submits, (std::vector<std::string>{"Jos"}));
    EXPECT_FALSE(t.field->IsFocused());
    t.input.TypeText("more");
    EXPECT_EQ(t.field->GetText(), "Jos");
}

TEST(InputField, PressElsewhereEndsFocusAndClearingShowsThePlaceholder) {
    NameField t;
    t.input.Tap({150, 120});
    t.input.TypeText("Ann");
    // The field spans x 100 to 400 and y 100 to 140, so this lands well outside it.
    t.input.Tap({600, 400});
    EXPECT_FALSE(t.field->IsFocused());
    EXPECT_EQ(t.input.FocusedField(), nullptr);

    t.field->SetText("");
    EXPECT_TRUE(t.hint->ActiveSelf());
    // Text set from code is cut to the limit too: five of these eleven letters stay.
    t.field->SetText("Bartholomew");
    EXPECT_EQ(t.field->GetText(), "Barth");
}
