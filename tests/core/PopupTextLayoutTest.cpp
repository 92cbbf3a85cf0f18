#include "core/PopupTextLayout.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/sdl/SdlRenderer.h"
#include "backend/sdl/SdlTextCache.h"
#include "core/GameContentFixture.h"
#include "core/PopupManager.h"
#include "platform/content/AssetStore.h"
#include "platform/render/SceneDrawer.h"
#include "ui/Accessibility.h"

using namespace bakery;
using namespace bakery::test;

namespace {

using Row = PopupTextLayout::Row;

// "T2" a run of two lines, "R16" a rule of sixteen dashes, "F" a figure; a total gets a '*'.
std::string Shape(const std::vector<Row>& rows) {
    std::string shape;
    for (const Row& r : rows) {
        if (!shape.empty()) shape += '|';
        switch (r.kind) {
        case Row::Kind::Text: shape += "T" + std::to_string(r.lines); break;
        case Row::Kind::Rule: shape += "R" + std::to_string(r.dashes); break;
        case Row::Kind::Figure: shape += "F"; break;
        }
        if (r.total) shape += '*';
    }
    return shape;
}

// The popup prefab of the game, shown once its entry animation has settled.
struct ShownPopup : ContentSession {
    GameObject* root = Place("PopupManager");
    PopupManager* popups = root ? root->GetComponent<PopupManager>() : nullptr;
    GameObject* panel = root ? root->Find("Panel") : nullptr;

    void Show(const std::string& text, const std::string& icon = "", bool figures = false) {
        popups->Display({.buttonThemeR = PopupButtonTheme::Normal,
                         .textButtonR = "OKAY",
                         .mainText = text,
                         .icon = icon,
                         .figures = figures});
        engine.RunFor(0.4);
    }
    void Close() {
        ButtonAt(panel, "ButtonR")->Click();
        engine.RunFor(0.3);
    }
    Label* Text() const { return LabelAt(panel, "Text"); }
    std::vector<GameObject*> Rows() const {
        std::vector<GameObject*> shown;
        for (const auto& c : panel->Find("Text/Lines")->Children())
            if (c->ActiveSelf()) shown.push_back(c.get());
        return shown;
    }
};

constexpr Color kTextColour{0x5A / 255.0f, 0x34 / 255.0f, 0x18 / 255.0f, 1};

bool Near(Rgba8 a, Color b, int slack) {
    auto d = [](uint8_t x, float y) { return std::abs(int(x) - int(std::lround(y * 255))); };
    return d(a.r, b.r) <= slack && d(a.g, b.g) <= slack && d(a.b, b.b) <= slack;
}

} // namespace

TEST(PopupTextLayout, OnlyAWholeLineOfThreeOrMoreDashesIsARule) {
    const struct {
        const char* line;
        bool rule;
    } cases[] = {{"---", true},   {"--------------------------------", true},
                 {"--", false},   {"", false},
                 {"--- ", false}, {" ---", false},
                 {"-_-", false},  {"Price -----", false},
                 {"—————", false}}; // long dashes are text
    for (const auto& c : cases) EXPECT_EQ(PopupTextLayout::IsRule(c.line), c.rule) << "'" << c.line << "'";
}

TEST(PopupTextLayout, RowsFollowTheMessagesLines) {
    const struct {
        const char* message;
        bool figures;
        const char* shape;
        bool rows;
    } cases[] = {
        {"You need an additional\n$1.50\nto purchase this item.", false, "T3", false},
        {"In total you have\nx24\n----------------\nSells for\n$0.94 each", false, "T2|R16|T2", true},
        {"Pantry Value: $1.00\nBaked Goods Value: $2.00\nCash Value: $3.00\n"
         "--------------------------------\nEstimated Net Worth: $6.00\n--------------------------------",
         true, "F|F|F|R32|F*|R32", true},
        // The same message not asked for as a table: runs of text around the rules.
        {"Pantry Value: $1.00\nCash Value: $3.00\n-----\nTotal: $4.00\n-----", false, "T2|R5|T1*|R5", true},
        {"---\n---", false, "R3|R3", true},
        {"Total\n-----", false, "T1|R5", true},
        // Blank lines stay lines of their run.
        {"\n\nAre you enjoying this game?\n\n", false, "T5", false},
        {"A table line without a colon\nKey: value", true, "T1|F", true},
    };
    for (const auto& c : cases) {
        const std::vector<Row> rows = PopupTextLayout::Rows(c.message, c.figures);
        EXPECT_EQ(Shape(rows), c.shape) << c.message;
        EXPECT_EQ(PopupTextLayout::NeedsRows(rows), c.rows) << c.message;
    }
    const std::vector<Row> figure = PopupTextLayout::Rows("Estimated Net Worth: $2,147,483,668.99", true);
    ASSERT_EQ(figure.size(), 1u);
    EXPECT_EQ(figure[0].text, "Estimated Net Worth:");
    EXPECT_EQ(figure[0].amount, "$2,147,483,668.99");
}

// The label keeps the message as the game wrote it; a message with rules is drawn by
// rows under it, and the next plain message is drawn by the label again.
TEST(PopupTextLayout, AMessageWithRulesIsDrawnByRowsThenAPlainOneByTheLabel) {
    ShownPopup t;
    ASSERT_NE(t.popups, nullptr);
    const Color authored = t.Text()->GetColor();
    ASSERT_GT(authored.a, 0);
    const std::string ruled = "In total you have\nx24\n----------------\nSells for\n$0.94 each";
    t.Show(ruled, "icon_coin");
    EXPECT_EQ(t.Text()->GetText(), ruled);
    EXPECT_EQ(t.Text()->GetColor().a, 0) << "the label's dashes are not drawn";
    std::vector<GameObject*> rows = t.Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(LabelAt(rows[0], "")->GetText(), "In total you have\nx24");
    EXPECT_EQ(rows[1]->name, "Rule");
    EXPECT_EQ(rows[1]->GetComponent<Image>()->GetColor(), t.popups->ruleColor);
    EXPECT_EQ(LabelAt(rows[2], "")->GetText(), "Sells for\n$0.94 each");
    // Top to bottom, in the message's order, each row inside the text's area.
    const Rect area = t.panel->Find("Text")->rect.WorldRect();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Rect r = rows[i]->rect.WorldRect();
        EXPECT_GE(r.x, area.x - 0.01f) << i;
        EXPECT_LE(r.x + r.w, area.x + area.w + 0.01f) << i;
        EXPECT_GE(r.y, area.y - 0.01f) << i;
        EXPECT_LE(r.y + r.h, area.y + area.h + 0.01f) << i;
        if (i > 0) {
            EXPECT_LE(r.y + r.h, rows[i - 1]->rect.WorldRect().y + 0.01f) << i;
        }
    }
    t.Close();

    t.Show("A plain message");
    EXPECT_EQ(t.Text()->GetColor(), authored);
    EXPECT_TRUE(t.Rows().empty()) << "the last message's rows are gone";
}

// Drawn by the real drawer offscreen: no dash is drawn, a bar of the panel's line
// colour stands where the dashes were, and the lines above and below it are drawn in
// their places, at the normal and the largest text size, with and without an icon.
TEST(PopupTextLayout, ARuleIsDrawnAsABarBetweenTheLinesAroundIt) {
    ShownPopup t;
    std::string error;
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::CreateOffscreen(1, &error);
    ASSERT_TRUE(renderer) << error;
    SdlTextCache text(*renderer);
    AssetStore assets;
    SceneDrawer drawer(*renderer, text, assets);

    for (const bool largest : {false, true}) {
        for (int i = 0; i < 2; ++i) Accessibility::StepTextSize(largest ? 1 : -1);
        for (const char* icon : {"", "icon_coin"}) {
            SCOPED_TRACE(std::string(largest ? "Largest" : "Normal") + " text, icon '" + icon + "'");
            t.Show("Above\n------------------------\nBelow", icon);
            ASSERT_TRUE(drawer.DrawFrame(t.scene));
            const std::vector<GameObject*> rows = t.Rows();
            ASSERT_EQ(rows.size(), 3u);
            const Rect bar = rows[1]->rect.WorldRect();
            const Rect area = t.panel->Find("Text")->rect.WorldRect();
            ASSERT_GT(bar.w, 50);

            // The texts drawn inside the text's area: the two lines, one above the bar, one below.
            std::vector<Rect> drawn;
            for (const DrawList::Command& c : drawer.LastFrame().Commands())
                if (c.kind == DrawList::Kind::Text && c.rect.y >= area.y - 1 &&
                    c.rect.y + c.rect.h <= area.y + area.h + 1)
                    drawn.push_back(c.text.PlacedIn(c.rect, c.align));
            ASSERT_EQ(drawn.size(), 2u) << "the label's own text is drawn too";
            EXPECT_GE(drawn[0].y, bar.y + bar.h) << "the first line reaches down to the bar";
            EXPECT_LE(drawn[1].y + drawn[1].h, bar.y) << "the second line reaches up to the bar";

            // Along the bar, its colour and nothing of the text's.
            const float y = bar.y + bar.h / 2;
            for (float x = bar.x + 1; x < bar.x + bar.w - 1; x += 2) {
                const Rgba8 p = renderer->ReadPixel(int(x), int(480 - y)).value_or(Rgba8{});
                ASSERT_TRUE(Near(p, t.popups->ruleColor, 3))
                    << "at " << x << ": " << int(p.r) << "," << int(p.g) << "," << int(p.b);
            }
            // Across the area at the bar's height, outside the bar: no text is drawn there.
            for (float x = area.x; x < area.x + area.w; x += 1) {
                if (x >= bar.x - 1 && x <= bar.x + bar.w + 1) continue;
                const Rgba8 p = renderer->ReadPixel(int(x), int(480 - y)).value_or(Rgba8{});
                ASSERT_FALSE(Near(p, kTextColour, 40)) << "text drawn at " << x;
            }
            t.Close();
        }
    }
}
