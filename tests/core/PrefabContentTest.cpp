#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/GameContentFixture.h"

using namespace bakery;
using namespace bakery::test;

namespace {

std::set<std::string> FontNames() {
    std::set<std::string> out;
    const auto fonts = nlohmann::json::parse(ReadContentFile(ContentPath("fonts.json")));
    for (const auto& f : fonts["fonts"]) {
        const std::string file = f.get<std::string>();
        out.insert(file.substr(0, file.rfind('.')));
    }
    return out;
}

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
