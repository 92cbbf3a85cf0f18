#include <algorithm>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/GameContentFixture.h"
#include "platform/ui/ScrollRect.h"

using namespace bakery;
using namespace bakery::test;

namespace {

std::set<std::string> FontNames() {
    std::set<std::string> out;
    const auto fonts = nlohmann::json::parse(ReadContentFile(ContentPath("fonts.json")));
    for (const auto& f : fonts["fonts"]) {
        const std::string file = f.get<std::string>();
        // Labels name a font without its file ending, so the part from the last dot on is cut off.
        out.insert(file.substr(0, file.rfind('.')));
    }
    return out;
}

// A component that is absent passes its check. The messages read through the pointers, which works
// because they are evaluated on failure alone, and a failure implies that the component exists.
void CheckAssets(const GameObject& o, const std::set<std::string>& fonts) {
    const Image* image = o.GetComponent<Image>();
    const bool artShipped = !image || image->sprite.empty() ||
                            std::filesystem::exists(ContentPath("art/" + image->sprite + ".svg"));
    EXPECT_TRUE(artShipped) << o.Path() << " shows missing art \"" << image->sprite << "\"";
    const Label* label = o.GetComponent<Label>();
    EXPECT_TRUE(!label || fonts.count(label->GetFont())) << o.Path() << " uses font \"" << label->GetFont() << "\"";
    Animator* animator = o.GetComponent<Animator>();
    EXPECT_TRUE(!animator || animator->HasController()) << o.Path() << " plays \"" << animator->controller << "\"";
    for (const auto& child : o.Children()) CheckAssets(*child, fonts);
}

} // namespace

// Every template builds with the game's registrations, and names only art, fonts
// and animations that the content builder ships.
TEST(PrefabContent, EveryTemplateBuildsAndUsesShippedAssets) {
    ContentSession t;
    t.Build();
    // The bare session has no ovens and says so; what counts is what the templates log.
    const int sessionErrors = Log::Count(LogLevel::Error);
    const std::set<std::string> fonts = FontNames();
    const auto names = TemplateLibrary::Global().Names();
    for (const char* needed : {"PopupManager", "MoneyBar", "InventoryDisplay", "InventoryItemPanel",
                               "InventoryEmptyEntry", "OvenStation", "CurrentlyBakingPopup", "FromOvenToBakeryPopup"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        GameObject* o = t.Place(name);
        ASSERT_NE(o, nullptr);
        CheckAssets(*o, fonts);
    }
    t.engine.RunFor(0.5);
    EXPECT_EQ(Log::Count(LogLevel::Error), sessionErrors);
}

// A screen or popup that closes from its corner closes with the one round red
// button, at one size, inside its panel and up in the top right corner, where a
// player has found it on every other screen.
TEST(PrefabContent, EveryCornerCloseIsTheOneRoundButtonInItsPanelsTopRightCorner) {
    ContentSession t;
    t.Build();
    const struct {
        const char* prefab;
        const char* panel;
    } screens[] = {
        {"SettingsScreen", "Panel"}, {"StatisticsScreen", "Screen/Panel"}, {"BackupsScreen", "Screen/Panel"},
        {"UpgradeBrowser", "Panel"}, {"RemodelScreen", "Screen/Panel"},    {"CookBookPopup", "Panel"},
        {"SnackChooser", "Panel"},   {"IngredientShopPopup", "Panel"},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.prefab);
        GameObject* root = t.Place(s.prefab);
        ASSERT_NE(root, nullptr);
        GameObject* panel = root->Find(s.panel);
        ASSERT_NE(panel, nullptr);
        GameObject* close = panel->Find("Close");
        ASSERT_NE(close, nullptr);
        ASSERT_NE(close->GetComponent<Button>(), nullptr);
        const Image* picture = close->GetComponent<Image>();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->sprite, "button_close");
        if (const GameObject* caption = close->Find("Label")) {
            EXPECT_FALSE(caption->ActiveSelf()) << "a caption on it";
        }
        // In the panel's own units: an entry animation may hold it scaled.
        ASSERT_EQ(close->Parent(), panel);
        const Rect p{0, 0, panel->rect.Size().x, panel->rect.Size().y};
        const Rect c = close->rect.LocalRect(p);
        EXPECT_FLOAT_EQ(c.w, 46);
        EXPECT_FLOAT_EQ(c.h, 46);
        EXPECT_GE(c.x, p.x);
        EXPECT_GE(c.y, p.y);
        // Layout y grows upwards.
        EXPECT_LE(p.x + p.w - (c.x + c.w), 40) << "away from the right side";
        EXPECT_GE(p.x + p.w - (c.x + c.w), 0) << "beyond the right side";
        EXPECT_LE(p.y + p.h - (c.y + c.h), 20) << "down from the top";
        EXPECT_GE(p.y + p.h - (c.y + c.h), 0) << "above the top";
    }
}

// The panel pictures draw a dashed frame inside their border. Every button of a
// panel, shown now or at another time, stands inside that frame, never on it; only
// the corner close sits on the border, and the rows of a scrolling list are
// clipped by their view.
TEST(PrefabContent, EveryButtonOfAPanelStandsInsideItsDashedFrame) {
    // Where each picture's dashes lie, in its own units: the dashes' inner edge.
    const struct {
        const char* sprite;
        float width, height, left, right, top, bottom;
    } framed[] = {
        {"panel", 256, 192, 19, 237, 19, 169},                // panel.svg
        {"themes/remodel_panel", 720, 440, 22, 698, 76, 412}, // remodel_panel.svg
    };
    ContentSession t;
    t.Build();
    int panels = 0;
    for (const std::string& name : TemplateLibrary::Global().Names()) {
        GameObject* root = t.Place(name);
        ASSERT_NE(root, nullptr) << name;
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            for (const auto& c : o->Children()) stack.push_back(c.get());
            const Image* picture = o->GetComponent<Image>();
            if (!picture || picture->GetSliced()) continue;
            const auto* frame = std::find_if(std::begin(framed), std::end(framed),
                                             [&](const auto& f) { return picture->sprite == f.sprite; });
            if (frame == std::end(framed)) continue;
            ++panels;
            const Rect p = o->rect.WorldRect();
            const float left = p.x + p.w * frame->left / frame->width, right = p.x + p.w * frame->right / frame->width;
            // Layout y grows upwards; the pictures count from the top.
            const float bottom = p.y + p.h * (1 - frame->bottom / frame->height),
                        top = p.y + p.h * (1 - frame->top / frame->height);
            std::vector<GameObject*> inside{o};
            while (!inside.empty()) {
                GameObject* b = inside.back();
                inside.pop_back();
                if (b->GetComponent<ScrollRect>()) continue;
                for (const auto& c : b->Children()) inside.push_back(c.get());
                if (!b->GetComponent<Button>() || b == o) continue;
                const Image* look = b->GetComponent<Image>();
                if (look && look->sprite == "button_close") continue;
                const Rect r = b->rect.WorldRect();
                const std::string where = name + ": " + b->Path();
                EXPECT_GE(r.x, left - 0.5f) << where << " crosses the frame's left side";
                EXPECT_LE(r.x + r.w, right + 0.5f) << where << " crosses the frame's right side";
                EXPECT_GE(r.y, bottom - 0.5f) << where << " stands on the frame's bottom";
                EXPECT_LE(r.y + r.h, top + 0.5f) << where << " crosses the frame's top";
            }
        }
    }
    EXPECT_GE(panels, 10) << "the panels were not found";
}
