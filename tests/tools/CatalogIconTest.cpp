// The catalog's pictures against the archives the build made: every icon an
// item names must load from every texture variant the game may pick.
#include "platform/content/Archive.h"
#include "platform/content/ArchiveSource.h"
#include "platform/content/AssetStore.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace bakery;
using namespace bakery::test;

namespace {

// Folder of the built Android archives; the trailing slash lets an archive name be appended
// directly.
const std::string kArchives = std::string(BAKERY_BINARY_DIR) + "/archives/bakery/1/Android/";
// Each texture archive with its pixels per layout unit, which turns the 48-unit icon into 48, 96
// or 192 pixels.
const std::vector<std::pair<std::string, std::uint32_t>> kVariants = {
    {"textures.1x", 1}, {"textures.2x", 2}, {"textures.4x", 4}};
const char* const kLists[] = {"bakedItems", "ingredientItems", "snackItems", "upgrades"};
// Icons are laid out 48 units square; the 1x variant draws a unit as a pixel.
constexpr std::uint32_t kIconUnits = 48;

// What ReadIcons gathers from one catalog. An entry adds either a name or a problem, so names and
// entries have equal sizes exactly when no entry lacks an icon.
struct CatalogIcons {
    std::vector<std::string> names;    // in catalog order
    std::vector<std::string> problems; // entries that name no picture
    std::size_t entries = 0;
};

// Collects problems instead of stopping at the first, so one run reports every bad list and entry.
// Names are kept as written, duplicates included, because the caller checks for those itself.
CatalogIcons ReadIcons(const std::string& catalogJson) {
    CatalogIcons out;
    // With exceptions turned off, malformed or empty text yields a discarded value, which is not
    // an object and so ends up as a problem below.
    const auto root = nlohmann::json::parse(catalogJson, nullptr, false);
    if (!root.is_object()) {
        out.problems.push_back("catalog is not a JSON object");
        return out;
    }
    for (const char* list : kLists) {
        if (!root.contains(list) || !root[list].is_array()) {
            out.problems.push_back(std::string(list) + " is not a list");
            continue;
        }
        for (const auto& entry : root[list]) {
            ++out.entries;
            const std::string hash = entry.value("hashName", std::string("?"));
            // A missing icon, one that is not a string and an empty string all count as the same
            // problem.
            if (!entry.contains("icon") || !entry["icon"].is_string() || entry["icon"].get<std::string>().empty())
                out.problems.push_back(std::string(list) + "/" + hash + " names no icon");
            else out.names.push_back(entry["icon"].get<std::string>());
        }
    }
    return out;
}

// Mounted as the game mounts a variant, so a name is looked up the same way.
std::unique_ptr<AssetStore> MountVariant(const std::string& variant) {
    auto archive = std::make_shared<Archive>();
    EXPECT_TRUE(archive->OpenFile(kArchives + variant)) << variant << ": " << archive->Error();
    auto store = std::make_unique<AssetStore>();
    store->Mount("textures", std::make_shared<ArchiveSource>(archive));
    return store;
}

// Returns the names in the order given, so a test can compare the result with an exact list. An
// icon "a/b" is looked up as "textures/a/b.png".
std::vector<std::string> MissingFrom(const AssetStore& store, const std::vector<std::string>& icons) {
    std::vector<std::string> missing;
    for (const std::string& icon : icons)
        if (!store.Read("textures/" + icon + ".png")) missing.push_back(icon);
    return missing;
}

std::vector<std::uint8_t> ToBytes(const std::string& text) { return {text.begin(), text.end()}; }

// Gives an empty string when the entry cannot be read, which ReadIcons then reports as a problem.
std::string ShippedCatalog() {
    Archive data;
    EXPECT_TRUE(data.OpenFile(kArchives + "data")) << data.Error();
    return data.ReadText("catalog.json").value_or("");
}

} // namespace

TEST(CatalogIcons, EveryItemNamesAPictureInEveryTextureVariant) {
    const CatalogIcons icons = ReadIcons(ShippedCatalog());
    EXPECT_TRUE(icons.problems.empty()) << ::testing::PrintToString(icons.problems);
    // Without this, a catalog of four empty lists would pass every check below.
    ASSERT_GT(icons.entries, 0u);
    EXPECT_EQ(icons.names.size(), icons.entries);
    // A set drops repeats, so a smaller set means that two entries use the same icon name. Equal
    // pictures under different names are caught by the pixel test further down.
    EXPECT_EQ(std::set<std::string>(icons.names.begin(), icons.names.end()).size(), icons.names.size())
        << "two items share one picture";
    for (const auto& [variant, zoom] : kVariants) {
        (void)zoom;
        auto store = MountVariant(variant);
        EXPECT_EQ(MissingFrom(*store, icons.names), std::vector<std::string>{}) << "missing in " << variant;
    }
}

// Feeds the helpers a small catalog with known faults, to show that the checks above can fail at
// all.
TEST(CatalogIcons, ACatalogNamingAnAbsentPictureIsCaught) {
    const CatalogIcons icons = ReadIcons(R"({
        "bakedItems": [{"hashName": "apple_pie", "icon": "icons/products/apple_pie"},
                       {"hashName": "moon_cake", "icon": "icons/products/moon_cake"}],
        "ingredientItems": [{"hashName": "flour", "icon": "icons/ingredients/flour"}, {"hashName": "salt"}],
        "snackItems": [{"hashName": "water", "icon": "bottled_water"}],
        "upgrades": "none"})");
    // Salt has no icon key and upgrades is a string, so these two are reported in list order while
    // the other four entries still give names.
    EXPECT_EQ(icons.problems,
              (std::vector<std::string>{"ingredientItems/salt names no icon", "upgrades is not a list"}));
    auto store = MountVariant("textures.1x");
    // A picture in the wrong folder is as absent as one never drawn.
    EXPECT_EQ(MissingFrom(*store, icons.names),
              (std::vector<std::string>{"icons/products/moon_cake", "bottled_water"}));
}

TEST(CatalogIcons, PicturesAreSquareUnclippedAndNotBlankAtEveryScale) {
    const CatalogIcons icons = ReadIcons(ShippedCatalog());
    ASSERT_FALSE(icons.names.empty());
    // Maps the PNG bytes to the first icon that had them, so a repeat can name its twin.
    std::map<std::vector<std::uint8_t>, std::string> seen;
    for (const auto& [variant, zoom] : kVariants) {
        auto store = MountVariant(variant);
        for (const std::string& icon : icons.names) {
            auto png = store->Read("textures/" + icon + ".png");
            if (!png) continue; // reported by the test above
            std::string error;
            auto image = PngPixels::Decode(ToBytes(*png), &error);
            ASSERT_TRUE(image) << icon << " in " << variant << ": " << error;
            // For example, 48 units at zoom 4 make a side of 192 pixels.
            const std::uint32_t side = kIconUnits * zoom;
            EXPECT_EQ(image->Width(), side) << icon << " in " << variant;
            EXPECT_EQ(image->Height(), side) << icon << " in " << variant;
            // The loops below run to side, so an image of another size would be read out of bounds
            // or only in part.
            if (image->Width() != side || image->Height() != side) continue;
            // A drawing that reaches the edge has been cut off by the frame.
            std::uint32_t edge = 0, covered = 0;
            for (std::uint32_t y = 0; y < side; ++y)
                for (std::uint32_t x = 0; x < side; ++x) {
                    // The border is one layout unit wide at every scale: at 4x that is four
                    // pixels, with x or y below 4 or from 188 up.
                    const bool border = x < zoom || y < zoom || x >= side - zoom || y >= side - zoom;
                    // Alpha runs to 255, so up to 24 is let through as a faint trace, while a
                    // pixel must be more than half opaque to count as covered.
                    if (border && image->Alpha(x, y) > 24) ++edge;
                    if (image->Alpha(x, y) > 128) ++covered;
                }
            EXPECT_EQ(edge, 0u) << icon << " touches the edge in " << variant;
            // More than a sixth of the square must be covered: over 384 of 2304 pixels at 1x, over
            // 6144 of 36864 at 4x.
            EXPECT_GT(covered, side * side / 6) << icon << " is nearly empty in " << variant;
            // Comparing at one scale is enough to tell the drawings apart, and the largest keeps
            // the most detail. The same icon at two scales never meets in the map this way.
            if (zoom == 4) {
                auto [it, fresh] = seen.emplace(ToBytes(*png), icon);
                EXPECT_TRUE(fresh) << icon << " is the same picture as " << it->second;
            }
        }
    }
}
