/*
 * Provides the session that the remodelling screen tests run in: a kitchen session plus a theme
 * controller, five decorated images and the screen itself. Begin must come first, since it fills
 * the pointers that the helpers use; Open then shows the screen, and Tap presses its buttons by
 * path. The remaining helpers read back labels, preview pictures, the popup's question and the
 * saved theme names, so a test can compare the screen, the bakery and the store.
 */
#pragma once
#include <map>
#include <string>

#include "customization/BakeryManagement.h"
#include "customization/ThemeController.h"
#include "customization/ThemeSetter.h"
#include "kitchen/KitchenFixture.h"
#include "core/PopupManager.h"

namespace bakery::test {

// Four small groups whose prices are easy to add up by hand. The walls' third look
// and the lights' third look are free, as a default is; the front panels have two
// pictures per theme.
inline const char* kFixtureThemes = R"({
 "Walls": {"groupHashName": "Walls", "themeList": [
  {"themeHashName": "w_plain", "cost": {"dollars": 0, "cents": 0}, "sprites": ["walls/plain"]},
  {"themeHashName": "w_stripes", "cost": {"dollars": 120, "cents": 0}, "sprites": ["walls/stripes"]},
  {"themeHashName": "w_free", "sprites": ["walls/free"]}]},
 "Lights": {"groupHashName": "Lights", "themeList": [
  {"themeHashName": "l_bulbs", "sprites": ["lights/bulbs"]},
  {"themeHashName": "l_domes", "cost": {"dollars": 60, "cents": 50}, "sprites": ["lights/domes"]},
  {"themeHashName": "l_free", "sprites": ["lights/free"]}]},
 "CounterTops": {"groupHashName": "CounterTops", "themeList": [
  {"themeHashName": "c_oak", "sprites": ["tops/oak"]},
  {"themeHashName": "c_marble", "cost": {"dollars": 10, "cents": 75}, "sprites": ["tops/marble"]}]},
 "FrontPanels": {"groupHashName": "FrontPanels", "themeList": [
  {"themeHashName": "f_wood", "sprites": ["fronts/wood", "fronts/wood_edge"]},
  {"themeHashName": "f_brick", "cost": {"dollars": 5, "cents": 50}, "sprites": ["fronts/brick", "fronts/brick_edge"]}]}
})";

// The kitchen session with a theme controller, one decorated bakery image per part
// (the front panel's second picture on another) and the shipped remodelling screen.
struct ThemeSession : KitchenSession {
    // These pointers are null, and the map empty, until Begin has run.
    ThemeController* themes = nullptr;
    std::map<std::string, Image*> bakery; // by object name
    GameObject* remodel = nullptr;
    BakeryManagement* screen = nullptr;

    // Themes, cash and saved choices go into the assets and the store before the session starts,
    // so they are there when the game loads. The saved map takes full preference keys, such as
    // Player_Walls.
    void Begin(int cash = 500, const std::map<std::string, std::string>& saved = {}) {
        assets->files["themes.json"] = kFixtureThemes;
        store->SetInt("PlayerNewGame", 1);
        store->SetInt("PlayerMoneyDollars", cash);
        for (const auto& [key, value] : saved) store->SetString(key, value);
        KitchenSession::Begin(0, 0);
        // The objects are made in one batch because the asset name and each setter's type and
        // index are assigned only after the component has been added.
        scene.BeginBatch();
        themes = scene.CreateObject("Themes")->AddComponent<ThemeController>();
        // The text was registered above under the bare file name, while the controller asks for it
        // with its folder.
        themes->themesAsset = "testdata/themes.json";
        const struct {
            const char* name;
            ThemeType type;
            int index;
        } images[] = {{"Wall", ThemeType::Walls, 0},
                      {"Lights", ThemeType::Lights, 0},
                      {"Top", ThemeType::CounterTops, 0},
                      {"Front", ThemeType::FrontPanels, 0},
                      {"FrontEdge", ThemeType::FrontPanels, 1}};
        for (const auto& i : images) {
            GameObject* o = scene.CreateObject(i.name);
            bakery[i.name] = o->AddComponent<Image>();
            auto* setter = o->AddComponent<ThemeSetter>();
            setter->themeType = i.type;
            // Picks the picture within a theme: FrontEdge uses 1 and so gets fronts/wood_edge
            // where Front gets fronts/wood.
            setter->spriteIndex = i.index;
        }
        scene.EndBatch();
        remodel = Place("RemodelScreen");
        screen = remodel->Find("Screen")->GetComponent<BakeryManagement>();
    }

    // Looks the object up on each call and works while it is inactive, which the tests rely on
    // after the screen has left.
    GameObject* Screen() const { return remodel->Find("Screen"); }
    GameObject* Panel() const { return remodel->Find("Screen/Panel"); }
    // Steps one frame after activation, so the screen has had an update before a test reads it.
    void Open() {
        Screen()->SetActive(true);
        engine.Step(1.0f / 60);
    }
    // Raises the click event directly, without pointer input. A failed assertion here leaves only
    // this helper, so the test that called it carries on.
    void Tap(const std::string& path) {
        Button* button = ButtonAt(Panel(), path);
        ASSERT_NE(button, nullptr) << path;
        button->onClick.Raise();
    }
    std::string Text(const std::string& path) const { return LabelAt(Panel(), path)->GetText(); }
    std::string Total() const { return Text("Total/Text"); }
    // Reads the small room inside the screen; the bakery map holds the images of the real one.
    std::string PreviewSprite(const std::string& part) const {
        return Panel()->Find("Preview/Room/" + part)->GetComponent<Image>()->sprite;
    }
    // The popup's panel is there whether or not a question is open, so tests look at its active
    // flag.
    GameObject* Question() const { return popups->Find("Panel"); }
    std::string QuestionTitle() const { return LabelAt(popups, "Panel/TitleBar/Label")->GetText(); }
    std::string QuestionText() const { return LabelAt(popups, "Panel/Text")->GetText(); }
    // Takes a group name such as Walls and builds the key itself. An empty result means that
    // nothing was saved for the group.
    std::string Saved(const std::string& group) const { return store->GetString(ThemeKey(group), ""); }
};

} // namespace bakery::test
