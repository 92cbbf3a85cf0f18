/*
 * Checks the link between JSON content and the game's C++ types. One test feeds JSON through the
 * Money codec and looks at the failures it reports. The other fills a registry with
 * RegisterGameTypes, looks types, fields and methods up by name, then creates an object and sets a
 * field on it through the registry alone.
 */
#include "app/GameTypes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "catalog/Catalog.h"
#include "core/GameController.h"
#include "core/MoneyCodec.h"
#include "platform/data/TypeRegistry.h"

using namespace bakery;

namespace {

// Keeps the failure messages so a test can tell a refused value from an accepted one; object
// references are dropped and their callbacks never run.
struct Failures : LoadContext {
    std::vector<std::string> messages;
    void Fail(const std::string& m) override { messages.push_back(m); }
    void ResolveObject(const std::string&, std::function<void(GameObject*)>) override {}
};

} // namespace

TEST(GameTypes, MoneyFieldsReadAsDollarsAndCents) {
    const struct {
        const char* json;
        int dollars, cents;
        bool ok;
    } cases[] = {
        {R"({"dollars": 12, "cents": 5})", 12, 5, true},  {R"({"dollars": 3})", 3, 0, true},
        {R"({"dollars": 1, "cents": 100})", 0, 0, false}, {R"({"dollars": -1, "cents": 0})", 0, 0, false},
        {R"({"dollars": 1, "pennies": 2})", 0, 0, false}, {R"(4.5)", 0, 0, false},
    };
    // Each case gets a fresh context, so one case's failure cannot count against the next. Missing
    // cents read as 0, while 100 cents, an unknown key or a bare number must report a failure; the
    // amount is then left unchecked.
    for (const auto& c : cases) {
        Failures ctx;
        Money m;
        FieldCodec<Money>::Read(nlohmann::json::parse(c.json), m, ctx);
        EXPECT_EQ(ctx.messages.empty(), c.ok) << c.json;
        if (c.ok) {
            EXPECT_EQ(m.dollars, c.dollars) << c.json;
            EXPECT_EQ(m.cents, c.cents) << c.json;
        }
    }
}

TEST(GameTypes, ComponentsAreRegisteredWithTheirFields) {
    TypeRegistry registry;
    RegisterGameTypes(registry);
    const TypeInfo* catalog = registry.Find("Catalog");
    ASSERT_NE(catalog, nullptr);
    EXPECT_TRUE(catalog->fields.count("catalogAsset"));
    const TypeInfo* controller = registry.Find("GameController");
    ASSERT_NE(controller, nullptr);
    for (const char* f : {"orderReceipt", "customerQueue", "rushHourText", "objRecipeCatchUp"})
        EXPECT_TRUE(controller->fields.count(f)) << f;
    EXPECT_TRUE(controller->methods.count("TriggerSave"));
    // One from each folder's own registration.
    for (const char* t : {"Inventory", "InventorySystem", "MainStateController", "ScrollButton", "PopupManager", "Fade",
                          "SoundManager", "SplashController", "AssetManager"})
        EXPECT_NE(registry.Find(t), nullptr) << t;
    EXPECT_TRUE(registry.Find("SplashController")->fields.count("clearCacheText"));
    EXPECT_TRUE(registry.Find("InventorySystem")->fields.count("maxNumberOfSlots"));

    auto made = registry.Find("Catalog")->create();
    Failures ctx;
    catalog->fields.at("catalogAsset")(*made, nlohmann::json("data/other.json"), ctx);
    EXPECT_EQ(static_cast<Catalog&>(*made).catalogAsset, "data/other.json");
}
