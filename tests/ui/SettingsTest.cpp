/*
 * Drives the shipped settings screen as a player would: sliders, quality buttons, links, the
 * restart and reset prompts, and the layout. SettingsSession opens the screen over a kitchen
 * session, and the tests then press controls, run game time and compare the store, the mixer, the
 * log and the popup. Values that the screen should find in the save have to be in the store before
 * Open. Volume changes are heard at once but saved late, so much of the timing here is about when
 * a save may happen and how often.
 */
#include "ui/Settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/GamePrefs.h"
#include "kitchen/KitchenFixture.h"
#include "platform/storage/Settings.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Application.h"
#include "platform/system/Browser.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "ui/Accessibility.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// One frame at 60 frames a second. Every RunFor in these tests is cut into frames of this length,
// so delays are met to within about a frame.
constexpr float kStep = 1.0f / 60;

// Writes a key through the game's door when its object wakes, or when it is hidden.
struct WritesOnAwake : Component {
    void Awake() override { GamePrefs().SetInt("FreshSceneAwake", 1); }
};
struct WritesWhenHidden : Component {
    void OnDisable() override { GamePrefs().SetInt("OldSceneClosing", 1); }
};

// The shipped settings screen over the kitchen session (sound manager, popups and
// a mixer to read).
struct SettingsSession : KitchenSession {
    // These pointers stay null until Open fills them in, and they belong to the scene that was
    // open then.
    GameObject* screen = nullptr;
    ui::Settings* settings = nullptr;
    GameObject* popupPanel = nullptr;

    // The screen is placed first and activated afterwards, and the closing frame lets its
    // components start before a test touches them.
    void Open() {
        Begin(1, 1);
        screen = Place("SettingsScreen");
        settings = screen->GetComponent<ui::Settings>();
        popupPanel = popups->Find("Panel");
        screen->SetActive(true);
        engine.Step(kStep);
    }
    Slider* Music() const { return screen->Find("Panel/Music/Slider")->GetComponent<Slider>(); }
    Slider* Effects() const { return screen->Find("Panel/Effects/Slider")->GetComponent<Slider>(); }
    float Db(AudioBus bus) { return audio.Mixer().Decibels(bus); }
    // Counts saves in the log because the store cannot tell them apart: writing the same volume
    // twice leaves the same value as writing it once.
    static int Saves() {
        const auto& entries = Log::Entries();
        return int(std::count_if(entries.begin(), entries.end(),
                                 [](const LogEntry& e) { return e.text == "Audio Settings Saved."; }));
    }
    // The popup manager's panel is shared by the prompts, so this tells only that some popup is
    // up; PopupTitle tells which.
    bool Prompted() const { return popupPanel->ActiveSelf(); }
    std::string PopupTitle() const { return LabelAt(popupPanel, "TitleBar/Label")->GetText(); }
    std::string Sprite(const char* quality) const {
        return screen->Find(std::string("Panel/Quality/") + quality)->GetComponent<Image>()->sprite;
    }
    // Presses a popup button by its object name, "ButtonL" or "ButtonR". The popup has been up for
    // 0.4 s of game time before the click, and what the button sets off gets 0.3 s to happen
    // before the caller checks it.
    void ClosePopup(const char* side) {
        engine.RunFor(0.4, kStep);
        ButtonAt(popupPanel, side)->Click();
        engine.RunFor(0.3, kStep);
    }
};

} // namespace

TEST(SettingsScreen, TheSlidersStartFromTheSaveAndTheScreenShowsTheVersion) {
    SettingsSession t;
    t.store->SetFloat("PlayerMusicVolume", 0.25f);
    t.store->SetFloat("PlayerSFXVolume", 0.5f);
    t.Open();
    EXPECT_FLOAT_EQ(t.Music()->GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(t.Effects()->GetValue(), 0.5f);
    EXPECT_EQ(LabelAt(t.screen, "Panel/Version")->GetText(), "Version " + AppInfo::Version());
    EXPECT_EQ(LabelAt(t.screen, "Panel/Product")->GetText(), AppInfo::ProductName());
    // Two seconds is longer than the one-second save delay, so a save wrongly started by filling
    // in the sliders would have shown up by now.
    t.engine.RunFor(2, kStep);
    EXPECT_EQ(SettingsSession::Saves(), 0) << "showing the saved values is not a change";
}

TEST(SettingsScreen, TenMovesWithinASecondAreHeardLiveAndWrittenOnceASecondAfterTheLast) {
    SettingsSession t;
    t.Open();
    float last = 0;
    for (int i = 1; i <= 10; ++i) {
        // The values run from 0.92 down to 0.2 and stay above zero, where the logarithm below has
        // no finite value.
        last = 1.0f - 0.08f * float(i);
        t.Music()->SetValue(last);
        // std::log is the natural logarithm, so the last value, 0.2, is expected at 20 * ln 0.2,
        // about -32.2. The check comes before the next frame runs: the mixer has to follow within
        // SetValue itself.
        EXPECT_NEAR(t.Db(AudioBus::Music), 20 * std::log(last), 0.01) << "live on the mixer, move " << i;
        t.engine.RunFor(0.09, kStep);
    }
    // About 0.9 s have passed since the first move. The key is still absent because each move
    // starts the wait again.
    EXPECT_FALSE(t.store->HasKey("PlayerMusicVolume"));
    // The last move was already followed by 0.09 s, so this makes about 0.94 s, just short of the
    // delay; the 0.1 s further down brings it to about 1.04 s and past it.
    t.engine.RunFor(0.85, kStep);
    EXPECT_FALSE(t.store->HasKey("PlayerMusicVolume")) << "still within a second of the last move";
    t.engine.RunFor(0.1, kStep);
    EXPECT_FLOAT_EQ(t.store->GetFloat("PlayerMusicVolume", -1), last);
    // The effects slider was never moved, yet its key is there too: one save writes both volumes.
    // The fallback of -1 cannot be mistaken for a volume.
    EXPECT_FLOAT_EQ(t.store->GetFloat("PlayerSFXVolume", -1), 1);
    t.engine.RunFor(3, kStep);
    EXPECT_EQ(SettingsSession::Saves(), 1);
}

TEST(SettingsScreen, AMoveJustBeforeClosingTheScreenIsStillSaved) {
    SettingsSession t;
    t.Open();
    t.Effects()->SetValue(0.3f);
    t.engine.RunFor(0.2, kStep);
    // Only 0.2 s of the delay have run. Hiding the screen has to write the volume during this very
    // call, as no frame runs before the next check.
    t.screen->SetActive(false);
    EXPECT_FLOAT_EQ(t.store->GetFloat("PlayerSFXVolume", -1), 0.3f);
    // Long enough for the delay to have run out, had hiding the screen left it pending; that would
    // make a second save.
    t.engine.RunFor(2, kStep);
    EXPECT_EQ(SettingsSession::Saves(), 1) << "once, when hidden";
}

TEST(SettingsScreen, DraggingTheEffectsSliderClicksAtMostEveryTenthOfASecond) {
    SettingsSession t;
    t.Open();
    t.audio.ClearPlays();
    // One move a frame for half a second.
    for (int frame = 0; frame < 30; ++frame) {
        // The value differs in every frame, from 0.9 down to 0.61, so each frame brings a real
        // change that could click.
        t.Effects()->SetValue(0.9f - 0.01f * float(frame));
        t.engine.Step(kStep);
    }
    // Thirty frames make half a second, which holds about five intervals of 0.1 s. Whether the
    // last click still falls inside depends on how frames round, hence 4 or 5.
    const int clicks = t.Plays("button");
    EXPECT_GE(clicks, 4);
    EXPECT_LE(clicks, 5);
    t.Music()->SetValue(0.2f);
    EXPECT_EQ(t.Plays("button"), clicks) << "the music slider does not click";
}

TEST(SettingsScreen, OnlyAQualityOtherThanTheOneInForceAtStartAsksForARestart) {
    // Low, Medium and High store 1, 2 and 4. The prompt depends on the level at the start and not
    // on whether the button changes anything on screen: from 4, High stores 4 again and asks
    // nothing.
    const struct {
        int atStart;
        const char* press;
        int level;
        bool prompt;
    } steps[] = {
        {4, "Medium", 2, true}, {4, "High", 4, false}, {4, "Low", 1, true}, {0, "High", 4, true}, {1, "Low", 1, false},
    };
    for (const auto& s : steps) {
        SettingsSession t;
        // Has to come before Open, since the screen takes the quality in force from the save as it
        // starts.
        t.store->SetInt("GraphicQuality", s.atStart);
        t.Open();
        ButtonAt(t.screen, std::string("Panel/Quality/") + s.press)->Click();
        EXPECT_EQ(t.store->GetInt("GraphicQuality"), s.level) << s.press;
        EXPECT_FALSE(t.store->HasPendingChanges()) << "flushed at once";
        EXPECT_EQ(t.Prompted(), s.prompt) << s.atStart << " -> " << s.press;
        for (const char* q : {"Low", "Medium", "High"})
            EXPECT_EQ(t.Sprite(q), std::string(q) == s.press ? "settings_quality_on" : "settings_quality_off") << q;
        // The level in force keeps its starting value after the press. If it followed the button,
        // going back to the first quality would ask for a restart that is not needed.
        EXPECT_EQ(t.settings->currentGraphicsQualityLevel, s.atStart) << "the quality in force does not follow";
        if (!s.prompt) continue;
        EXPECT_EQ(t.PopupTitle(), "Close Application?");
        EXPECT_EQ(LabelAt(t.popupPanel, "Text")->GetText(),
                  "You need to restart in order to apply a graphic quality change.\n\nDo you want to exit now?\n");
        t.ClosePopup("ButtonL");
        EXPECT_FALSE(Application::QuitRequested()) << "CANCEL only closes";
    }
}

TEST(SettingsScreen, ExitFromTheRestartPromptQuitsTheGame) {
    SettingsSession t;
    t.store->SetInt("GraphicQuality", 4);
    t.Open();
    // Calls the button's handler directly. Level 1 differs from the saved 4, which brings up the
    // prompt.
    t.settings->ButtonGraphicQualityLow();
    EXPECT_EQ(LabelAt(t.popupPanel, "ButtonR/Label")->GetText(), "EXIT");
    t.ClosePopup("ButtonR");
    EXPECT_TRUE(Application::QuitRequested());
}

TEST(SettingsScreen, TheLinksOpenTheMakersPagesOnTheConfiguredSite) {
    // An empty website falls back to the server's address, and a website that is set wins over it.
    // The trailing slash in the second case must not be doubled when the page's path is added.
    const struct {
        const char* website;
        const char* server;
        const char* game;
        const char* contact;
    } cases[] = {
        {"", "http://127.0.0.1:8080", "http://127.0.0.1:8080/games/dovetide", "http://127.0.0.1:8080/contact"},
        {"https://example.org/", "http://127.0.0.1:8080", "https://example.org/games/dovetide",
         "https://example.org/contact"},
    };
    for (const auto& c : cases) {
        SettingsSession t;
        // bakery::Settings is the program's configuration, while ui::Settings is the screen's
        // component; the qualified name keeps them apart. It is emptied again after each case
        // because it is global.
        bakery::Settings::Current() = {};
        bakery::Settings::Current().websiteUrl = c.website;
        bakery::Settings::Current().serverUrl = c.server;
        t.Open();
        Browser::ClearOpened();
        ButtonAt(t.screen, "Panel/Links/Website")->Click();
        ButtonAt(t.screen, "Panel/Links/Feedback")->Click();
        EXPECT_EQ(Browser::Opened(), (std::vector<std::string>{c.game, c.contact})) << c.website;
        bakery::Settings::Current() = {};
    }
}

TEST(SettingsScreen, AResetWipesTheSaveAndNothingOfTheOldSessionIsWrittenBack) {
    SettingsSession t;
    bool accountHeard = false;
    // The flag proves that the callback ran, as an expectation inside a callback that is never
    // called would pass unnoticed. The connection is declared after what it captures, so it is cut
    // before those objects go.
    ScopedConnection account = BeforeSavedGameWiped().Add([&] {
        accountHeard = true;
        EXPECT_TRUE(t.store->HasKey("GraphicQuality")) << "the account signs out before the wipe";
    });
    t.store->SetInt("GraphicQuality", 4);
    t.store->SetInt("PlayerNumberOfAdsWatched", 3);
    t.Open();
    // What the new scene writes as it wakes must stay; the old one's last words must not.
    t.engine.RegisterScene("Main", [](Scene& scene) {
        scene.CreateObject("Fresh")->AddComponent<WritesOnAwake>();
        return true;
    });
    // Writes from OnDisable when the old scene is closed, a moment at which the wipe has already
    // been ordered.
    t.scene.CreateObject("Old")->AddComponent<WritesWhenHidden>();

    t.settings->ButtonResetGame();
    EXPECT_EQ(t.PopupTitle(), "Reset Game Progress?");
    EXPECT_EQ(LabelAt(t.popupPanel, "Text")->GetText(),
              "WARNING!\nThis will permanently delete all game data so that you can begin fresh.\n\nAre you sure?");
    EXPECT_EQ(LabelAt(t.popupPanel, "ButtonR/Label")->GetText(), "DELETE");
    t.engine.RunFor(0.4, kStep);
    // Together with the object above, the old session now has three ways to write after the wipe:
    // an autosave that is due, a volume that is waiting, and the closing scene.
    t.controller->playerMoney.dollars = 900;
    t.controller->saveTimer = 0; // the autosave is due in the very next frame
    t.Music()->SetValue(0.4f);   // and a volume waits to be saved
    ButtonAt(t.popupPanel, "ButtonR")->Click();
    EXPECT_TRUE(Log::Contains("** CLEARING ALL DATA **"));
    EXPECT_TRUE(accountHeard);
    // The new scene opens in this frame. Open's pointers were taken from the old one, so from here
    // on the test asks only the engine and the store.
    t.engine.Step(kStep);

    EXPECT_NE(t.engine.ActiveScene()->Find("Fresh"), nullptr) << "Main was opened anew";
    // This write goes through the same GamePrefs as the dropped ones, so the discarding has to end
    // after the old scene closes and before the new one wakes.
    EXPECT_EQ(t.store->GetInt("FreshSceneAwake"), 1);
    for (const char* key : {"GraphicQuality", "PlayerNumberOfAdsWatched", "PlayerMoneyDollars", "PlayerMusicVolume",
                            "PlayerSFXVolume", "OldSceneClosing"})
        EXPECT_FALSE(t.store->HasKey(key)) << key;
    EXPECT_FALSE(SessionWritesDiscarded()) << "the new session writes to the save again";
    GamePrefs().SetInt("AfterReset", 2);
    EXPECT_EQ(t.store->GetInt("AfterReset"), 2);
}

// The panel's picture draws a dashed frame inside its border (panel.svg: the
// dashes' inner edge lies 19 of 256 units in from each side, 19 of 192 from the
// top and 23 from the bottom). Every picture and text box of the screen stays
// within it and the rows keep clear of each other, at the smallest and the
// largest reading aids: grown text never takes more than its box.
TEST(SettingsScreen, EveryControlStaysInsideThePanelsFrameAtEveryReadingAid) {
    SettingsSession t;
    t.Open();
    GameObject* panel = t.screen->Find("Panel");
    for (const bool largest : {false, true}) {
        SCOPED_TRACE(largest ? "200 % and Largest" : "100 % and Normal");
        // Four steps of 25 % lead from 100 to 200, and two text steps from 100 to 150. The first
        // pass steps down from the lowest values and leaves them as they are.
        for (int i = 0; i < 4; ++i) Accessibility::StepUiScale(largest ? 1 : -1);
        for (int i = 0; i < 2; ++i) Accessibility::StepTextSize(largest ? 1 : -1);
        t.engine.RunFor(1, kStep);
        ASSERT_EQ(Accessibility::UiScalePercent(), largest ? 200 : 100);
        const Rect p = panel->rect.WorldRect();
        // The frame is taken as a fraction of the panel's present rectangle, so it grows with the
        // UI scale. For a panel 600 wide at x = 0, the sides lie at about 44.5 and 555.5.
        const float left = p.x + p.w * 19 / 256, right = p.x + p.w * 237 / 256;
        // Layout y grows upwards: the panel's bottom is p.y.
        const float bottom = p.y + p.h * 23 / 192, top = p.y + p.h * 173 / 192;
        std::vector<std::pair<std::string, Rect>> rows;
        for (const auto& row : panel->Children()) {
            // The corner close stands on the title bar, as on every screen.
            if (row->name == "TitleBar" || row->name == "Close") continue;
            bool any = false;
            Rect box;
            // Walks the row's whole subtree with a stack. Children are pushed before the Graphic
            // test, so pictures under a plain container are measured too.
            std::vector<GameObject*> stack{row.get()};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                for (const auto& c : o->Children()) stack.push_back(c.get());
                if (!o->GetComponent<Graphic>()) continue;
                const Rect r = o->rect.WorldRect();
                EXPECT_GE(r.x, left - 0.5f) << o->name << " of " << row->name << " crosses the frame's left side";
                EXPECT_LE(r.x + r.w, right + 0.5f) << o->name << " of " << row->name << " crosses the right side";
                EXPECT_GE(r.y, bottom - 0.5f) << o->name << " of " << row->name << " crosses the bottom";
                EXPECT_LE(r.y + r.h, top + 0.5f) << o->name << " of " << row->name << " crosses the top";
                // The first rectangle replaces the empty box; merging with the empty one would
                // stretch the row to the origin.
                if (!any) box = r;
                const float x0 = std::min(box.x, r.x), y0 = std::min(box.y, r.y);
                // Width and height are the far edge less the near one. A box from 10 to 30 joined
                // with one from 25 to 40 starts at 10 and is 30 wide.
                box = {x0, y0, std::max(box.x + box.w, r.x + r.w) - x0, std::max(box.y + box.h, r.y + r.h) - y0};
                any = true;
            }
            if (any) rows.emplace_back(row->name, box);
        }
        // Without a minimum, a renamed or emptied panel would leave the loops nothing to check and
        // the test would pass.
        ASSERT_GE(rows.size(), 8u);
        // Compares neighbours in child order, each row's top with the bottom of the one before.
        // The panel's children therefore have to be listed from top to bottom, and a new row
        // belongs at its visual place in that list.
        for (size_t i = 1; i < rows.size(); ++i)
            EXPECT_LE(rows[i].second.y + rows[i].second.h, rows[i - 1].second.y + 0.5f)
                << rows[i].first << " reaches into " << rows[i - 1].first;
    }
}
