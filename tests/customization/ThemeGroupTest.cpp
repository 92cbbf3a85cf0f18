/*
 * Tests the theme data without a scene or a screen: single themes, groups of them, and the
 * controller that loads the groups from JSON. A group keeps two indices into its list, the theme
 * in use and the one being previewed, and much of the testing is about keeping these apart and
 * within range. Saved choices go through the current preference store, and problems are reported
 * as log entries, which the tests read back. A Prefs object therefore has to exist before a group
 * or controller is used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "customization/ThemeController.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Log.h"
#include "support/GlobalStateGuard.h"

namespace bakery::test {
namespace {

// Sets up the global state that the theme code reaches for: the current preference store and the
// log. One is made per test or per table row, so that saved values do not leak between them.
struct Prefs {
    // Declared first so that it is constructed before the constructor body below touches the log
    // and the current store, and destroyed after the store.
    GlobalStateGuard guard;
    std::unique_ptr<PreferenceStore> store = std::make_unique<PreferenceStore>("");
    Prefs() {
        Log::SetEcho(false);
        PreferenceStore::SetCurrent(store.get());
    }
};

// Makes a group of free themes whose names are the given hashes, each with two pictures, such as
// a_a and a_b for a. Current and preview start at the same index, and no range check is made, so
// an empty group still has index 0.
ThemeGroup Group(const std::string& name, std::vector<std::string> hashes, int current = 0) {
    ThemeGroup g;
    g.groupHashName = name;
    g.currentThemeIndex = current;
    g.currentPreviewThemeIndex = current;
    for (const std::string& h : hashes) g.themeList.push_back(Theme{h, Money(0, 0), {h + "_a", h + "_b"}});
    return g;
}

// A saved name beats the configured index. A name that no longer exists falls back to 0, even with
// 2 configured, whereas having nothing saved keeps the configured index.
TEST(ThemeGroup, LoadThemeIndexTakesTheSavedNameOrFallsBack) {
    const struct {
        const char* saved; // nullptr: nothing saved
        int configured;
        int want;
        const char* warning;
    } cases[] = {
        {"c", 0, 2, nullptr},
        {"b", 2, 1, nullptr},
        {"gone", 2, 0, "Unable to find theme 'gone'! Resetting to default..."},
        {nullptr, 1, 1, "No theme saved for (Walls)!"},
        {"", 2, 2, "No theme saved for (Walls)!"},
    };
    for (const auto& c : cases) {
        Prefs p;
        // The null row leaves the key out altogether, while the last row stores an empty string;
        // both must count as nothing saved.
        if (c.saved) p.store->SetString("Player_Walls", c.saved);
        ThemeGroup g = Group("Walls", {"a", "b", "c"}, c.configured);
        g.LoadThemeIndex();
        EXPECT_EQ(g.currentThemeIndex, c.want) << (c.saved ? c.saved : "(none)");
        if (c.warning) EXPECT_TRUE(Log::Contains(c.warning, LogLevel::Warning)) << c.warning;
        else EXPECT_TRUE(Log::Entries().empty());
    }
}

// The flag chooses which of the two indices is read, and only that one has to be in range.
TEST(ThemeGroup, CurrentThemeChecksTheIndexItReads) {
    const struct {
        int current, preview;
        bool preview_;
        const char* want; // nullptr: none, with the warning
    } cases[] = {
        {1, 2, false, "b"},
        {1, 2, true, "c"},
        // A preview past the end must not be read even though the current index is fine.
        {0, 3, true, nullptr},
        {0, -1, true, nullptr},
        // And the other way round: a good preview still answers while the current one is bad.
        {5, 0, true, "a"},
        {5, 0, false, nullptr},
    };
    for (const auto& c : cases) {
        Prefs p;
        ThemeGroup g = Group("Walls", {"a", "b", "c"});
        g.currentThemeIndex = c.current;
        g.currentPreviewThemeIndex = c.preview;
        // The result points into the group's own list, so it must not be used after the group or
        // its list has changed.
        const Theme* t = g.CurrentTheme(c.preview_);
        const std::string where = std::to_string(c.current) + "/" + std::to_string(c.preview);
        if (c.want) {
            ASSERT_NE(t, nullptr) << where;
            EXPECT_EQ(t->themeHashName, c.want) << where;
        } else {
            EXPECT_EQ(t, nullptr) << where;
            EXPECT_TRUE(Log::Contains("ThemeList is empty!", LogLevel::Warning)) << where;
        }
    }
    // With no themes even index 0 is out of range, so the answer is null.
    Prefs p;
    EXPECT_EQ(Group("Walls", {}).CurrentTheme(false), nullptr);
}

// Four steps forward from 0 through three themes give 1, 2, 0, 1. Three steps back from there give
// 0, 2, 1.
TEST(ThemeGroup, PreviewStepsWrapAroundBothEnds) {
    Prefs p;
    ThemeGroup g = Group("Lights", {"a", "b", "c"});
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        g.IncrementPreview();
        seen.push_back(g.currentPreviewThemeIndex);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        g.DecrementPreview();
        seen.push_back(g.currentPreviewThemeIndex);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 1}));
    // The preview has stopped at 1 while the current theme is still 0: stepping must not move the
    // current index.
    EXPECT_FALSE(g.isPreviewSameAsCurrent());
    g.ResetPreview();
    EXPECT_EQ(g.currentPreviewThemeIndex, 0);
    EXPECT_TRUE(g.isPreviewSameAsCurrent());

    // Wrapping needs a list size above zero, so an empty group has to leave its index at 0 in both
    // directions.
    ThemeGroup empty = Group("Lights", {});
    empty.IncrementPreview();
    EXPECT_EQ(empty.currentPreviewThemeIndex, 0);
    empty.DecrementPreview();
    EXPECT_EQ(empty.currentPreviewThemeIndex, 0);
}

TEST(ThemeGroup, SaveThemeWritesTheGivenOrCurrentName) {
    {
        Prefs p;
        ThemeGroup g = Group("Lights", {"a", "b"}, 1);
        // An empty argument means the current theme, here index 1, which is b.
        g.SaveTheme("");
        EXPECT_EQ(p.store->GetString("Player_Lights"), "b");
        EXPECT_TRUE(Log::Contains("Saved theme (Lights) as 'b'", LogLevel::Info));
        // A given name is written as it is, although the group's current theme is still b.
        g.SaveTheme("a");
        EXPECT_EQ(p.store->GetString("Player_Lights"), "a");
    }
    {
        Prefs p;
        ThemeGroup g = Group("Lights", {});
        // With no name given and no current theme to take one from, nothing may be written, so the
        // key must stay absent.
        g.SaveTheme("");
        EXPECT_FALSE(p.store->HasKey("Player_Lights"));
        EXPECT_TRUE(Log::Contains("Unable to save theme (Lights)!", LogLevel::Warning));
    }
}

// An index below zero gives the first picture and one past the end gives the last, so a theme with
// fewer pictures than the bakery has images still shows something. Null is left for a theme with
// no pictures at all.
TEST(Theme, GetSpriteClampsPastTheEndAndGivesNoneWithoutPictures) {
    Prefs p;
    const Theme t{"brick", Money(0, 0), {"one", "two"}};
    const struct {
        int index;
        const char* want;
    } cases[] = {{0, "one"}, {1, "two"}, {2, "two"}, {9, "two"}, {-1, "one"}};
    for (const auto& c : cases) {
        const std::string* sprite = t.GetSprite(c.index);
        ASSERT_NE(sprite, nullptr) << c.index;
        EXPECT_EQ(*sprite, c.want) << c.index;
    }
    EXPECT_TRUE(
        Log::Contains("SpriteIndex:9 is greater than 'brick' sprites.Count-1. Adjusting to 1", LogLevel::Warning));
    EXPECT_EQ((Theme{"bare", Money(0, 0), {}}.GetSprite(0)), nullptr);
}

// One bad entry must not cost the player the rest: the load succeeds, the unusable entries are
// left out and each is reported. Of the six walls only a and b remain; b shows that cost and
// sprites are optional.
TEST(ThemeController, ReadsTheFourGroupsAndLeavesOutWhatItCannotUse) {
    Prefs p;
    ThemeController c;
    EXPECT_TRUE(c.LoadFromText(R"({
      "Walls": {"groupHashName": "Walls", "currentThemeIndex": 1, "themeList": [
        {"themeHashName": "a", "cost": {"dollars": 3, "cents": 25}, "sprites": ["x"]},
        {"themeHashName": "b"},
        {"themeHashName": "a", "sprites": ["repeat"]},
        {"sprites": ["nameless"]},
        {"themeHashName": "c", "cost": {"dollars": 1, "cents": 250}},
        {"themeHashName": "d", "colour": "red"}]},
      "Lights": {"groupHashName": "Lights", "themeList": [{"themeHashName": "l"}]},
      "Roof": {"groupHashName": "Roof"}
    })",
                               "themes.json"));
    std::vector<std::string> names;
    for (const Theme& t : c.Walls.themeList) names.push_back(t.themeHashName);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(c.Walls.themeList[0].cost.dollars, 3);
    EXPECT_EQ(c.Walls.themeList[0].cost.cents, 25);
    EXPECT_EQ(c.Walls.themeList[0].sprites, (std::vector<std::string>{"x"}));
    EXPECT_EQ(c.Walls.currentThemeIndex, 1);
    // The file gives only the current index, and loading starts the preview from the same place.
    EXPECT_EQ(c.Walls.currentPreviewThemeIndex, 1);
    EXPECT_EQ(c.Lights.themeList.size(), 1u);
    // A group missing from the file is left empty and does not make the load fail.
    EXPECT_TRUE(c.CounterTops.themeList.empty());
    // The numbers in the messages are positions in the file, not in the shortened list, so an
    // author can find the entry.
    for (const char* error :
         {"themeList[2]: repeats the theme name 'a'", "themeList[3]: a theme needs", "themeList[4]: money \"cents\"",
          "themeList[5]: unknown or mistyped theme field \"colour\"", "Roof: unknown theme group"})
        EXPECT_TRUE(Log::Contains(error, LogLevel::Error)) << error;
    // Only text that cannot be read as a whole makes the load fail: here an array at the top
    // level, then broken JSON.
    EXPECT_FALSE(c.LoadFromText("[1, 2]", "themes.json"));
    EXPECT_FALSE(c.LoadFromText("{broken", "themes.json"));
}

// The front panels get different current and preview indices, so a mix-up of the flag shows as f0
// against f1. Undefined and a number outside the named types must both give null.
TEST(ThemeController, GetThemeAnswersForTheFourPartsOnly) {
    Prefs p;
    ThemeController c;
    c.Walls = Group("Walls", {"w"});
    c.Lights = Group("Lights", {"l"});
    c.CounterTops = Group("CounterTops", {"t"});
    c.FrontPanels = Group("FrontPanels", {"f0", "f1"});
    c.FrontPanels.currentPreviewThemeIndex = 1;
    const struct {
        ThemeType type;
        bool preview;
        const char* want;
    } cases[] = {{ThemeType::Walls, false, "w"},       {ThemeType::Lights, false, "l"},
                 {ThemeType::CounterTops, true, "t"},  {ThemeType::FrontPanels, false, "f0"},
                 {ThemeType::FrontPanels, true, "f1"}, {ThemeType::Undefined, false, nullptr},
                 {ThemeType(9), false, nullptr}};
    for (const auto& k : cases) {
        const Theme* t = c.GetTheme(k.type, k.preview);
        // A null result is turned into an empty name here, so the row fails with a message and the
        // loop goes on.
        if (k.want) EXPECT_EQ(t ? t->themeHashName : "", k.want) << int(k.type);
        else EXPECT_EQ(t, nullptr) << int(k.type);
    }
}

} // namespace
} // namespace bakery::test
