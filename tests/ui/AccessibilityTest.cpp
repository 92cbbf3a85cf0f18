#include "ui/Accessibility.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GamePrefs.h"
#include "kitchen/KitchenFixture.h"
#include "platform/ui/Label.h"
#include "ui/UiScale.h"

using namespace bakery;
using namespace bakery::test;

// Steps go by 25 % within their range, a saved value out of range or off the steps
// is read as the nearest step, and every change is saved and put into force at once.
TEST(Accessibility, StepsStayInRangeAndTakeEffectAtOnce) {
    GlobalStateGuard guard;
    PreferenceStore prefs("");
    PreferenceStore::SetCurrent(&prefs);
    int changes = 0;
    ScopedConnection heard = Accessibility::OnChanged().Add([&changes] { ++changes; });

    const struct {
        int direction;
        int32_t ui;
    } ui[] = {{-1, 100}, {1, 125}, {1, 150}, {1, 175}, {1, 200}, {1, 200}, {-1, 175}};
    int expectedChanges = 0;
    int32_t before = Accessibility::UiScalePercent();
    for (const auto& c : ui) {
        Accessibility::StepUiScale(c.direction);
        if (c.ui != before) ++expectedChanges;
        before = c.ui;
        EXPECT_EQ(Accessibility::UiScalePercent(), c.ui);
        EXPECT_EQ(prefs.GetInt(Accessibility::UI_SCALE_KEY, 100), c.ui);
    }
    EXPECT_EQ(changes, expectedChanges) << "a step at the end of the range changes nothing";

    const struct {
        int direction;
        int32_t size;
        float scale;
        const char* text;
    } text[] = {{1, 125, 1.25f, "Large"},  {1, 150, 1.5f, "Largest"}, {1, 150, 1.5f, "Largest"},
                {-1, 125, 1.25f, "Large"}, {-1, 100, 1, "Normal"},    {-1, 100, 1, "Normal"}};
    for (const auto& c : text) {
        Accessibility::StepTextSize(c.direction);
        EXPECT_EQ(Accessibility::TextSizePercent(), c.size);
        EXPECT_FLOAT_EQ(Label::TextScale(), c.scale);
        EXPECT_EQ(Accessibility::TextSizeText(c.size), c.text);
    }

    const struct {
        int32_t saved, ui, text;
    } saved[] = {{999, 200, 150}, {-4, 100, 100}, {130, 125, 125}, {140, 150, 150}};
    for (const auto& c : saved) {
        prefs.SetInt(Accessibility::UI_SCALE_KEY, c.saved);
        prefs.SetInt(Accessibility::TEXT_SIZE_KEY, c.saved);
        EXPECT_EQ(Accessibility::UiScalePercent(), c.ui) << c.saved;
        EXPECT_EQ(Accessibility::TextSizePercent(), c.text) << c.saved;
    }
    Accessibility::Apply();
    EXPECT_FLOAT_EQ(Label::TextScale(), 1.5f) << "the session start puts the saved size into force";
    PreferenceStore::SetCurrent(nullptr);
}

TEST(UiScale, APanelGrowsOnlyAsFarAsTheLayoutHoldsIt) {
    const struct {
        float wanted, w, h, scale;
    } cases[] = {
        {1, 470, 270, 1},            // 100 %: as authored
        {2, 300, 200, 2},            // room to spare
        {2, 470, 270, 792.0f / 470}, // the width stops it
        {1.5f, 300, 400, 1.18f},     // the height stops it
        {2, 900, 500, 1},            // already too large: never made smaller
        {2, 0, 0, 1},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(UiScale::Fitted(c.wanted, c.w, c.h, 4), c.scale) << c.w << "x" << c.h;
}

// The settings screen's buttons step the two aids, show them, and the shipped popups
// follow the UI scale while they are shown.
TEST(UiScale, TheSettingsButtonsScaleTheShippedPopups) {
    KitchenSession s;
    s.Begin(1, 1);
    GameObject* settings = s.Place("SettingsScreen");
    settings->SetActive(true);
    s.engine.Step(1.0f / 60);
    auto tap = [&](const char* button) { ButtonAt(settings, std::string("Panel/ReadingAids/") + button)->Click(); };
    auto shown = [&](const char* label) {
        return LabelAt(settings, std::string("Panel/ReadingAids/") + label)->GetText();
    };
    EXPECT_EQ(shown("UiScale"), "100 %");
    EXPECT_EQ(shown("TextSize"), "Normal");
    GameObject* move = s.move->GetGameObject();
    EXPECT_FLOAT_EQ(s.popups->rect.LocalScale().x, 1);
    EXPECT_FLOAT_EQ(move->rect.LocalScale().x, 1);

    for (int i = 0; i < 5; ++i) tap("UiScaleUp");
    tap("TextSizeUp");
    EXPECT_EQ(shown("UiScale"), "200 %");
    EXPECT_EQ(shown("TextSize"), "Large");
    EXPECT_EQ(s.store->GetInt(Accessibility::UI_SCALE_KEY), 200);
    // The popup manager's 700 x 400 panel fills the width, the 560 x 360 oven popup
    // the height, the settings' own 600 x 464 panel the height.
    EXPECT_FLOAT_EQ(s.popups->rect.LocalScale().x, 792.0f / 700);
    EXPECT_FLOAT_EQ(move->rect.LocalScale().x, 1) << "hidden: it takes the scale when shown";
    move->SetActive(true);
    EXPECT_FLOAT_EQ(move->rect.LocalScale().x, 472.0f / 360);
    EXPECT_FLOAT_EQ(settings->rect.LocalScale().x, 472.0f / 464);

    tap("UiScaleDown");
    tap("UiScaleDown");
    tap("UiScaleDown");
    EXPECT_EQ(shown("UiScale"), "125 %");
    EXPECT_FLOAT_EQ(move->rect.LocalScale().x, 1.25f);
    EXPECT_FLOAT_EQ(s.popups->rect.LocalScale().x, 792.0f / 700);
    tap("UiScaleDown");
    tap("UiScaleDown");
    EXPECT_FLOAT_EQ(s.popups->rect.LocalScale().x, 1);
    EXPECT_FLOAT_EQ(move->rect.LocalScale().x, 1);
}
