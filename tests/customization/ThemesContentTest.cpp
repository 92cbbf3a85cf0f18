/*
 * Checks the shipped theme data and scenes rather than fixtures. The first test loads
 * data/themes.json through ThemeController and walks its four groups down to the art file behind
 * each sprite. The second parses the main scene and the prefabs as plain JSON and tallies their
 * ThemeSetter entries, so no scene has to be built to see that each part is covered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameContentFixture.h"
#include "customization/ThemeController.h"

namespace bakery::test {
namespace {

// Every ThemeSetter in a scene or template file, as (preview, themeType) -> count.
void CollectSetters(const nlohmann::json& j, std::map<std::pair<bool, std::string>, int>& out) {
    // A matching object is still searched further, so setters nested below it count as well.
    // Absent keys fall back to false and "Undefined", which lets a setter that names no part show
    // up in the tally.
    if (j.is_object()) {
        if (j.value("type", "") == "ThemeSetter") ++out[{j.value("preview", false), j.value("themeType", "Undefined")}];
        for (const auto& [key, value] : j.items()) CollectSetters(value, out);
    } else if (j.is_array()) {
        for (const auto& value : j) CollectSetters(value, out);
    }
}

TEST(ThemesContent, EveryPartHasFourPricedLooksWithArtAndAFreeDefault) {
    EngineTest t;
    Log::SetEcho(false);
    ThemeController themes;
    ASSERT_TRUE(themes.LoadFromText(ReadContentFile(ContentPath("data/themes.json")), "data/themes.json"));
    // Only errors fail the test; a warning logged during the load is let through.
    for (const LogEntry& e : Log::Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
    const struct {
        const char* name;
        const ThemeGroup* group;
    } groups[] = {{"Walls", &themes.Walls},
                  {"Lights", &themes.Lights},
                  {"CounterTops", &themes.CounterTops},
                  {"FrontPanels", &themes.FrontPanels}};
    // Shared by all four groups, so a sprite that appears in two different parts fails just like
    // one repeated within a part.
    std::set<std::string> sprites;
    for (const auto& g : groups) {
        EXPECT_EQ(g.group->groupHashName, g.name);
        EXPECT_GE(g.group->themeList.size(), 4u) << g.name;
        EXPECT_EQ(g.group->currentThemeIndex, 0) << g.name;
        for (size_t i = 0; i < g.group->themeList.size(); ++i) {
            const Theme& theme = g.group->themeList[i];
            // The default is free so a player can always go back to it; the others cost.
            EXPECT_EQ(theme.cost.canAfford(0, 1), i != 0) << theme.themeHashName;
            EXPECT_FALSE(theme.sprites.empty()) << theme.themeHashName;
            for (const std::string& sprite : theme.sprites) {
                // A sprite name is a path under art without its extension: "walls/plain" needs
                // art/walls/plain.svg.
                EXPECT_TRUE(std::filesystem::exists(ContentPath("art/" + sprite + ".svg"))) << sprite;
                EXPECT_TRUE(sprites.insert(sprite).second) << sprite << " is used twice: the looks must differ";
            }
        }
    }
}

TEST(ThemesContent, TheShopFloorAndTheRemodelPreviewCarryASetterForEachPart) {
    std::map<std::pair<bool, std::string>, int> setters;
    CollectSetters(nlohmann::json::parse(ReadContentFile(ContentPath("scenes/main/Main.json"))), setters);
    // Only files directly in prefabs are read, not those in subfolders. Their counts add to those
    // of the main scene.
    for (const auto& entry : std::filesystem::directory_iterator(ContentPath("prefabs")))
        CollectSetters(nlohmann::json::parse(ReadContentFile(entry.path())), setters);
    for (const char* part : {"Walls", "Lights", "CounterTops", "FrontPanels"}) {
        EXPECT_GE(setters[std::make_pair(false, std::string(part))], 1) << part << " on the shop floor";
        // Exactly one, counted over the scene and the prefabs together, whereas the shop floor may
        // have several images for one part. A part without any setter reads as 0, because
        // operator[] creates the entry.
        EXPECT_EQ(setters[std::make_pair(true, std::string(part))], 1) << part << " in the remodel preview";
    }
    EXPECT_EQ(setters.count(std::make_pair(false, std::string("Undefined"))) +
                  setters.count(std::make_pair(true, std::string("Undefined"))),
              0u);
}

} // namespace
} // namespace bakery::test
