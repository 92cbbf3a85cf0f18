/*
 * Each test starts a ThemeSession with a map of saved theme names, or none, and reads back the
 * sprites that the bakery and preview images ended up with. The path under test runs from a theme
 * group's current or previewed choice, through UpdateThemes or Save, to listeners told whether the
 * change concerns the preview, and on to the images. Log text is checked as well, since a fallback
 * is reported as a warning while the image still gets a sprite.
 */
#include <gtest/gtest.h>

#include "customization/ThemeFixture.h"

namespace bakery::test {
namespace {

TEST(ThemeSetter, BakeryImagesShowTheSavedThemesAndAMissingNameResetsOnlyItsGroup) {
    ThemeSession s;
    // Two different fallbacks are set up here: "l_gone" matches no theme, while the counter tops
    // have no entry at all. Both end on the group's default, but each with its own warning, and
    // the valid wall and front choices must survive beside them.
    s.Begin(500, {{"Player_Walls", "w_stripes"}, {"Player_Lights", "l_gone"}, {"Player_FrontPanels", "f_brick"}});
    EXPECT_EQ(s.bakery["Wall"]->sprite, "walls/stripes");
    EXPECT_EQ(s.bakery["Lights"]->sprite, "lights/bulbs");
    EXPECT_TRUE(Log::Contains("Unable to find theme 'l_gone'! Resetting to default...", LogLevel::Warning));
    EXPECT_EQ(s.bakery["Top"]->sprite, "tops/oak");
    EXPECT_TRUE(Log::Contains("No theme saved for (CounterTops)!", LogLevel::Warning));
    EXPECT_EQ(s.bakery["Front"]->sprite, "fronts/brick");
    EXPECT_EQ(s.bakery["FrontEdge"]->sprite, "fronts/brick_edge");
}

TEST(ThemeSetter, PreviewChangesReachOnlyPreviewImagesAndSaveReachesTheBakery) {
    ThemeSession s;
    s.Begin();
    s.Open();
    s.themes->Walls.IncrementPreview();
    s.themes->FrontPanels.IncrementPreview();
    s.themes->UpdateThemes(true);
    EXPECT_EQ(s.PreviewSprite("Wall"), "walls/stripes");
    EXPECT_EQ(s.PreviewSprite("FrontPanel"), "fronts/brick");
    EXPECT_EQ(s.bakery["Wall"]->sprite, "walls/plain") << "the bakery keeps its look while previewing";

    s.themes->Save(true);
    EXPECT_EQ(s.bakery["Wall"]->sprite, "walls/stripes");
    EXPECT_EQ(s.bakery["Front"]->sprite, "fronts/brick");
    EXPECT_EQ(s.bakery["FrontEdge"]->sprite, "fronts/brick_edge");
    // Lights and CounterTops were never stepped, yet Save must write them too, under their default
    // names.
    const struct {
        const char* group;
        const char* saved;
    } keys[] = {{"Walls", "w_stripes"}, {"Lights", "l_bulbs"}, {"CounterTops", "c_oak"}, {"FrontPanels", "f_brick"}};
    for (const auto& k : keys) EXPECT_EQ(s.Saved(k.group), k.saved) << k.group;
}

TEST(ThemeSetter, AHiddenImageStaysRegisteredAndShowingAgainDoesNotAddASecondListener) {
    ThemeSession s;
    s.Begin();
    GameObject* wall = s.bakery["Wall"]->GetGameObject();
    // Each round would leave one more listener behind if showing the image registered it again;
    // the count of warnings below would then exceed one.
    for (int i = 0; i < 3; ++i) {
        wall->SetActive(false);
        wall->SetActive(true);
    }
    wall->SetActive(false);
    s.themes->Walls.currentThemeIndex = 1;
    int calls = 0;
    ScopedConnection count = s.themes->OnThemeChange.Add([&](bool) { ++calls; });
    Log::Clear();
    s.themes->UpdateThemes(false);
    EXPECT_EQ(s.bakery["Wall"]->sprite, "walls/stripes") << "hidden, yet it followed the change";
    // Each listener that redraws a wall asks the controller once; more than one redraw of
    // this image would mean more than one registration.
    s.themes->Walls.currentThemeIndex = 7;
    // Index 7 lies outside the wall list, so a lookup logs "ThemeList is empty!" instead of giving
    // a theme. That makes the warning a counter of wall redraws, and the log was cleared earlier
    // so that it starts from zero.
    s.themes->UpdateThemes(false);
    int emptyWarnings = 0;
    for (const LogEntry& e : Log::Entries()) emptyWarnings += e.text == "ThemeList is empty!";
    EXPECT_EQ(emptyWarnings, 1) << "the one wall image asked once";
    // One call for each of the two UpdateThemes(false) above, which shows that both changes were
    // really announced.
    EXPECT_EQ(calls, 2);
}

TEST(ThemeSetter, AnImageWithNoPictureKeepsItsOwnAndSaysSo) {
    ThemeSession s;
    s.Begin();
    s.themes->Walls.themeList[0].sprites.clear();
    // Begin has already drawn the wall, so a distinct value is put in by hand; otherwise a kept
    // sprite could not be told from a redrawn one.
    s.bakery["Wall"]->sprite = "authored";
    s.themes->UpdateThemes(false);
    EXPECT_EQ(s.bakery["Wall"]->sprite, "authored");
    EXPECT_TRUE(Log::Contains("Wall: Sprite is NULL", LogLevel::Warning));
}

TEST(ThemeController, SaveWithoutThePreviewKeepsAndWritesWhatIsCurrent) {
    ThemeSession s;
    s.Begin(500, {{"Player_Lights", "l_domes"}});
    s.themes->Walls.IncrementPreview();
    // Starts as true so that the check for false also fails when the listener is never called.
    bool raised = true;
    ScopedConnection heard = s.themes->OnThemeChange.Add([&](bool preview) { raised = preview; });
    s.themes->Save(false);
    EXPECT_FALSE(raised) << "the bakery is told, not the preview";
    EXPECT_EQ(s.themes->Walls.currentThemeIndex, 0);
    EXPECT_EQ(s.Saved("Walls"), "w_plain");
    EXPECT_EQ(s.Saved("Lights"), "l_domes");
    EXPECT_EQ(s.bakery["Wall"]->sprite, "walls/plain");
    EXPECT_EQ(s.bakery["Lights"]->sprite, "lights/domes");
}

} // namespace
} // namespace bakery::test
