/*
 * Checks the life of a popup from request through display, button press and closing animation to
 * the next queued request. The fixture places the prefab in a scene and gives the panel a probe,
 * so showings, hidings and button actions end up in one journal in the order they happened. Most
 * tests follow the same cycle: display, let the entry finish, press a visible button, let the exit
 * finish. Skipping the last step leaves the popup up, and the next request then waits in the queue
 * instead of being shown. The final test uses a scene without a manager and covers the dropped
 * requests.
 */
#include "core/PopupManager.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/GameContentFixture.h"
#include "ui/Accessibility.h"
#include "ui/SoundManager.h"

using namespace bakery;
using namespace bakery::test;

namespace {

using Theme = PopupManager::ButtonThemes;

// The popup prefab in a scene, with a probe on the panel that writes every
// showing and hiding into the journal next to the actions the tests record.
struct PopupTest : ContentSession {
    // The members below are initialised in this order and each depends on the root. If the prefab
    // cannot be placed they become null instead of crashing the constructor.
    GameObject* root = Place("PopupManager");
    PopupManager* popups = root ? root->GetComponent<PopupManager>() : nullptr;
    GameObject* panel = root ? root->Find("Panel") : nullptr;
    GameObject* overlay = root ? root->Find("Overlay") : nullptr;

    PopupTest() {
        if (panel) panel->AddComponent<Probe>(&journal);
    }

    // Shows a popup with only a right button. The fields run in pairs, left before right, for
    // theme, caption and action, followed by title, text and icon. Without an action the button
    // still closes the popup.
    void Info(const std::string& text, std::function<void()> action = nullptr) {
        popups->Display({Theme::None, Theme::Normal, "", "OKAY", nullptr, std::move(action), "Note", text, ""});
    }
    // The text is captured by value because the action runs long after this call has returned.
    std::function<void()> Record(std::string what) {
        return [this, what] { journal.push_back(what); };
    }
    // The failed assertion returns from this helper only, so the calling test carries on without
    // the click.
    void Press(const char* side) {
        Button* b = ButtonAt(panel, side);
        ASSERT_NE(b, nullptr) << side;
        b->Click();
    }
    std::string Text() const { return LabelAt(panel, "Text")->GetText(); }
    std::string State() const { return panel->GetComponent<Animator>()->CurrentStateName(); }
    // Counts entries whose whole text matches, for tests that need to know how often a message was
    // logged and not just that it was.
    static int Logged(const std::string& text) {
        const auto& entries = Log::Entries();
        return int(std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) { return e.text == text; }));
    }
    // Past the entry animation (0.25 s), so a press plays the exit from rest.
    void Settle() { engine.RunFor(0.4); }
    // The exit lasts 0.2 s; its last frame calls HidePopup and LoadFromQueue.
    void FinishExit() { engine.RunFor(0.25); }
};

} // namespace

TEST(PopupManager, QueuedRequestsAppearInOrderEachAfterThePreviousHasClosed) {
    PopupTest t;
    ASSERT_NE(t.popups, nullptr);
    EXPECT_EQ(PopupManager::SharedInstance(), t.popups);
    EXPECT_FALSE(t.panel->ActiveSelf()) << "hidden when created";
    EXPECT_FALSE(t.overlay->ActiveSelf());

    // The first request is shown at once and the other two wait, which gives two entries in the
    // queue and two log lines.
    t.Info("first", t.Record("action 1"));
    t.Info("second", t.Record("action 2"));
    t.Info("third", t.Record("action 3"));
    EXPECT_TRUE(t.panel->ActiveSelf());
    EXPECT_TRUE(t.overlay->ActiveSelf());
    EXPECT_EQ(t.Text(), "first");
    EXPECT_EQ(t.popups->popupQueue.size(), 2u);
    EXPECT_EQ(PopupTest::Logged("Popup already active - adding to queue..."), 2);

    for (const char* next : {"second", "third"}) {
        t.Settle();
        // Cleared in every round so that the journal holds a single popup's press, hiding and the
        // next showing.
        t.journal.clear();
        t.Press("ButtonR");
        // The loop variable names the popup to come, so the action expected is that of the one
        // before it: action 1 while waiting for second.
        EXPECT_EQ(t.journal, (std::vector<std::string>{std::string("action ") + (next[0] == 's' ? "1" : "2")}))
            << "the action runs at the press, while the popup is still up";
        t.engine.RunFor(0.1);
        EXPECT_EQ(t.State(), "Exit");
        EXPECT_NE(t.Text(), next) << "the next request waits for the closing animation";
        // The exit has now run 0.35 s in all. It ended at about 0.2 s, so the next popup has been
        // entering for about 0.15 s, less than the 0.25 s its entry takes, and the state is still
        // Enter.
        t.FinishExit();
        EXPECT_EQ(t.Text(), next);
        EXPECT_EQ(t.State(), "Enter") << "shown again, so it plays its entry again";
        EXPECT_TRUE(t.overlay->ActiveSelf());
        EXPECT_EQ(std::count(t.journal.begin(), t.journal.end(), "Panel.OnDisable"), 1);
        EXPECT_EQ(t.journal.back(), "Panel.OnEnable") << "hidden by HidePopup, then shown by LoadFromQueue";
    }

    t.Settle();
    t.Press("ButtonR");
    t.FinishExit();
    EXPECT_FALSE(t.panel->ActiveSelf());
    EXPECT_FALSE(t.overlay->ActiveSelf());
    // With nothing waiting, the end of the exit leaves both panel and overlay hidden.
    EXPECT_TRUE(t.popups->popupQueue.empty());
    EXPECT_FALSE(t.popups->currentActionR) << "HidePopup forgets the actions";
}

// The refusal comes before the choice between showing and queueing. Otherwise a popup without
// buttons could reach the front of the queue, where no press could close it.
TEST(PopupManager, ARequestWithoutButtonsIsRefused) {
    PopupTest t;
    t.popups->Display({Theme::None, Theme::None, "A", "B", nullptr, nullptr, "T", "never shown", ""});
    EXPECT_TRUE(Log::Contains("Cannot display a popup with no buttons!", LogLevel::Error));
    EXPECT_FALSE(t.panel->ActiveSelf());
    EXPECT_TRUE(t.popups->popupQueue.empty());

    // Nor does it wait behind a popup that is up.
    t.Info("up");
    t.popups->Display({Theme::None, Theme::None, "", "", nullptr, nullptr, "", "never shown", ""});
    EXPECT_TRUE(t.popups->popupQueue.empty());
    t.Settle();
    t.Press("ButtonR");
    t.FinishExit();
    // Had the refused request been queued, it would have appeared now.
    EXPECT_FALSE(t.panel->ActiveSelf());
}

TEST(PopupManager, ButtonThemesSetVisibilityPictureAndCaptionColour) {
    PopupTest t;
    PopupManager& p = *t.popups;
    // The three looks are distinct pictures that the content builder has art for.
    for (const std::string* sprite : {&p.normalButton, &p.redButton, &p.greenButton})
        EXPECT_TRUE(std::filesystem::exists(ContentPath("art/" + *sprite + ".svg"))) << *sprite;
    EXPECT_NE(p.normalButton, p.redButton);
    EXPECT_NE(p.redButton, p.greenButton);

    struct Look {
        const std::string* sprite;
        const Color* colour;
    };
    // Points at the manager's own fields, so the expected look follows whatever the prefab sets.
    // The null pair for None is never read, because the loop skips that theme before comparing.
    const auto lookOf = [&](Theme theme) -> Look {
        switch (theme) {
        case Theme::Normal: return {&p.normalButton, &p.normalButtonText};
        case Theme::Red: return {&p.redButton, &p.redButtonText};
        case Theme::Green: return {&p.greenButton, &p.greenButtonText};
        default: return {nullptr, nullptr};
        }
    };
    const struct {
        Theme left, right;
        // Has to name a button that the row shows; the row with None on the left can only be
        // closed from the right.
        const char* pressToClose;
    } cases[] = {
        {Theme::None, Theme::Normal, "ButtonR"},
        {Theme::Green, Theme::None, "ButtonL"},
        {Theme::Red, Theme::Green, "ButtonL"},
        {Theme::Normal, Theme::Red, "ButtonR"},
    };
    for (const auto& c : cases) {
        p.Display({c.left, c.right, "LEFT", "RIGHT", nullptr, nullptr, "", "themes", ""});
        for (const auto& [side, theme, caption] :
             {std::tuple{"ButtonL", c.left, "LEFT"}, std::tuple{"ButtonR", c.right, "RIGHT"}}) {
            SCOPED_TRACE(std::string(side) + " theme " + std::to_string(int(theme)));
            GameObject* button = t.panel->Find(side);
            EXPECT_EQ(button->ActiveSelf(), theme != Theme::None);
            // A hidden button's picture and caption are not compared, only that it is inactive.
            if (theme == Theme::None) continue;
            EXPECT_EQ(button->GetComponent<Image>()->sprite, *lookOf(theme).sprite);
            EXPECT_EQ(LabelAt(button, "Label")->GetColor(), *lookOf(theme).colour);
            EXPECT_EQ(LabelAt(button, "Label")->GetText(), caption);
        }
        t.Settle();
        t.Press(c.pressToClose);
        t.FinishExit();
        // Stops here if the popup is still up, since the next row would be queued and its checks
        // would read this row's look.
        ASSERT_FALSE(t.panel->ActiveSelf());
    }
}

// A lone button stands in the middle of the panel; a pair keeps its two places, also
// after a lone one was shown.
TEST(PopupManager, ALoneButtonIsCentredAndAPairKeepsItsPlaces) {
    PopupTest t;
    // Both places are read before the first request, because showing a lone button moves it.
    const Vec2 left = t.panel->Find("ButtonL")->rect.AnchoredPosition();
    const Vec2 right = t.panel->Find("ButtonR")->rect.AnchoredPosition();
    ASSERT_LT(left.x, right.x);
    const float middle = (left.x + right.x) / 2;
    // Lone and paired rows alternate, so each pair follows a row that moved one button and proves
    // that it is put back. A hidden button is expected at its own place, not in the middle.
    const struct {
        Theme left, right;
        float leftX, rightX;
    } cases[] = {
        {Theme::None, Theme::Normal, left.x, middle},
        {Theme::Red, Theme::Green, left.x, right.x},
        {Theme::Green, Theme::None, middle, right.x},
        {Theme::Normal, Theme::Red, left.x, right.x},
    };
    for (const auto& c : cases) {
        t.popups->Display({c.left, c.right, "L", "R", nullptr, nullptr, "", "places", ""});
        EXPECT_FLOAT_EQ(t.panel->Find("ButtonL")->rect.AnchoredPosition().x, c.leftX);
        EXPECT_FLOAT_EQ(t.panel->Find("ButtonR")->rect.AnchoredPosition().x, c.rightX);
        t.Settle();
        t.Press(c.right == Theme::None ? "ButtonL" : "ButtonR");
        t.FinishExit();
    }
}

TEST(PopupManager, AnUnknownThemeLeavesTheButtonShownWithItsPreviousLook) {
    PopupTest t;
    // Gives the left button a known green look, which the unknown theme must then leave in place.
    t.popups->Display({Theme::Green, Theme::Normal, "YES", "NO", nullptr, nullptr, "", "first", ""});
    t.Settle();
    t.Press("ButtonR");
    t.FinishExit();
    t.popups->Display({Theme(7), Theme::Normal, "ODD", "OKAY", nullptr, nullptr, "", "second", ""});
    EXPECT_TRUE(Log::Contains("Unable to set button theme. Theme '7' not found!", LogLevel::Error));
    GameObject* left = t.panel->Find("ButtonL");
    EXPECT_TRUE(left->ActiveSelf());
    EXPECT_EQ(left->GetComponent<Image>()->sprite, t.popups->greenButton);
    EXPECT_EQ(LabelAt(left, "Label")->GetText(), "ODD") << "the caption is still written";
}

TEST(PopupManager, TitleBarAndIconFollowTheRequestAndMoveTheTextArea) {
    PopupTest t;
    // The order matters. The titled row comes first because the later rows expect its title to
    // remain in the label, and the last row proves that the margins widened for the icon return to
    // 70.
    const struct {
        const char* title;
        const char* icon;
        float left, bottom, right, top;
    } cases[] = {
        {"Inventory Full!", "", 70, 116, 70, 70},
        {"", "icon_coin", 400, 116, 60, 80},
        {"", "", 70, 116, 70, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("title '") + c.title + "' icon '" + c.icon + "'");
        t.popups->Display({Theme::None, Theme::Normal, "", "OKAY", nullptr, nullptr, c.title, "body", c.icon});
        GameObject* bar = t.panel->Find("TitleBar");
        EXPECT_EQ(bar->ActiveSelf(), c.title[0] != '\0');
        // An empty title leaves the last one in the hidden label.
        EXPECT_EQ(LabelAt(bar, "Label")->GetText(), "Inventory Full!");
        GameObject* icon = t.panel->Find("Icon");
        EXPECT_EQ(icon->ActiveSelf(), c.icon[0] != '\0');
        if (c.icon[0]) {
            EXPECT_EQ(icon->GetComponent<Image>()->sprite, c.icon);
        }

        const RectTransform& text = t.panel->Find("Text")->rect;
        // With the anchors on the panel's corners, the offsets are margins from its edges. The
        // upper ones point inwards and are therefore negative: the icon row expects 400, 116 and
        // -60, -80.
        EXPECT_EQ(text.AnchorMin(), Vec2(0, 0));
        EXPECT_EQ(text.AnchorMax(), Vec2(1, 1));
        EXPECT_EQ(text.OffsetMin(), Vec2(c.left, c.bottom));
        EXPECT_EQ(text.OffsetMax(), Vec2(-c.right, -c.top));
        t.Settle();
        t.Press("ButtonR");
        t.FinishExit();
    }
}

// The panel's picture draws a dashed frame inside its border (panel.svg: its inner
// edge lies 19 of 256 units in from each side and 23 of 192 up from the bottom).
// The buttons and the text stand inside it, with room below the buttons, and the text ends above them,
// for one button or two, with or without an icon, at the smallest and the largest
// reading aids.
TEST(PopupManager, TheButtonsStandInsideThePanelsFrameAndTheTextAboveThem) {
    PopupTest t;
    const struct {
        Theme left, right;
        const char* icon;
    } shapes[] = {
        {Theme::None, Theme::Normal, ""}, {Theme::Red, Theme::Green, ""}, {Theme::None, Theme::Normal, "icon_coin"}};
    for (const bool largest : {false, true}) {
        // The first round steps both aids down and the second steps them up from there. They are
        // static settings, so they hold for every popup of the round.
        for (int i = 0; i < 4; ++i) Accessibility::StepUiScale(largest ? 1 : -1);
        for (int i = 0; i < 2; ++i) Accessibility::StepTextSize(largest ? 1 : -1);
        for (const auto& c : shapes) {
            SCOPED_TRACE(std::string(largest ? "200 % and Largest" : "100 % and Normal") + ", icon '" + c.icon +
                         "', two buttons " + (c.left != Theme::None ? "yes" : "no"));
            t.popups->Display({c.left, c.right, "CANCEL", "OKAY", nullptr, nullptr, "About",
                               "A line of text long enough to wrap over several lines of the panel.", c.icon});
            t.Settle();
            // Measured again for each popup, after its entry animation, as the scale and the
            // number of buttons differ.
            const Rect p = t.panel->rect.WorldRect();
            // 237 is 256 less 19, the same inset taken from the right side.
            const float left = p.x + p.w * 19 / 256, right = p.x + p.w * 237 / 256;
            // Layout y grows upwards; the room asked for below a button is 6 of the panel's 400 units.
            const float bottom = p.y + p.h * 23 / 192 + p.h * 6 / 400;
            const Rect text = t.panel->Find("Text")->rect.WorldRect();
            EXPECT_GE(text.x, left) << "the text crosses the frame's left side";
            EXPECT_LE(text.x + text.w, right) << "the text crosses the frame's right side";
            for (const char* side : {"ButtonL", "ButtonR"}) {
                GameObject* button = t.panel->Find(side);
                if (!button->ActiveSelf()) continue;
                const Rect b = button->rect.WorldRect();
                EXPECT_GE(b.x, left) << side << " crosses the frame's left side";
                EXPECT_LE(b.x + b.w, right) << side << " crosses the frame's right side";
                EXPECT_GE(b.y, bottom) << side << " stands on the frame's bottom";
                // The text's lower edge must be at or above the button's upper edge; touching is
                // allowed.
                EXPECT_GE(text.y, b.y + b.h) << "the text reaches down into " << side;
            }
            t.Press(c.right == Theme::None ? "ButtonL" : "ButtonR");
            t.FinishExit();
        }
    }
}

TEST(PopupManager, PressingTwiceRunsTheActionOnceAndClosesOnce) {
    PopupTest t;
    int right = 0, left = 0;
    t.popups->Display({Theme::Red, Theme::Green, "NO", "YES", [&] { ++left; }, [&] { ++right; }, "Sure?", "Pay?", ""});
    t.Settle();
    t.Press("ButtonR");
    // At 0.05 s the 0.2 s exit is still running, so the buttons are on screen but the popup has
    // already been answered. Neither a repeat of the same button nor the opposite one may count.
    t.engine.RunFor(0.05);
    t.Press("ButtonR");
    t.Press("ButtonL");
    t.FinishExit();
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    EXPECT_FALSE(t.panel->ActiveSelf());
    EXPECT_EQ(std::count(t.journal.begin(), t.journal.end(), "Panel.OnDisable"), 1);
}

// The action runs at the press, while its own popup is still active, so the request it makes is
// queued like any other and must not overwrite the text on screen.
TEST(PopupManager, APopupAskedForByAnActionWaitsForItsOwnPopupToClose) {
    PopupTest t;
    t.popups->Display({Theme::Red, Theme::Green, "NO", "YES", nullptr, [&] { t.Info("follow-up"); }, "", "Start?", ""});
    t.Settle();
    // Cleared so that the queue message found below can only come from this press.
    Log::Clear();
    t.Press("ButtonR");
    EXPECT_TRUE(Log::Contains("Popup already active - adding to queue..."));
    EXPECT_EQ(t.Text(), "Start?");
    t.FinishExit();
    EXPECT_EQ(t.Text(), "follow-up");
    EXPECT_TRUE(t.panel->ActiveSelf());
}

TEST(PopupManager, ShowingAPopupPlaysItsSound) {
    PopupTest t;
    // This manager has no sound links, so the lookup fails and its message reveals which name was
    // asked for.
    t.scene.CreateObject("Sound")->AddComponent<SoundManager>();
    t.Info("ding");
    EXPECT_TRUE(Log::Contains("Unable to find sound link 'popup'")) << "asked for by name";
}

TEST(PopupManager, AFullInventorySaysSoInAPopup) {
    PopupTest t;
    t.Build(false);
    // With a single slot the sugar fills the inventory, and the eggs, being another item, need a
    // second one and are refused.
    t.pantry->maxNumberOfSlots = 1;
    ASSERT_TRUE(t.pantry->Add(t.AnyItem("sugar"), 2, true));
    EXPECT_FALSE(t.pantry->Add(t.AnyItem("eggs"), 2, true));
    EXPECT_TRUE(t.panel->ActiveSelf());
    EXPECT_EQ(LabelAt(t.panel, "TitleBar/Label")->GetText(), "Inventory Full!");
    EXPECT_EQ(t.Text(), "You don't have enough space in your inventory.");
    EXPECT_FALSE(t.panel->Find("ButtonL")->ActiveSelf());
    EXPECT_EQ(LabelAt(t.panel, "ButtonR/Label")->GetText(), "CLOSE");
    EXPECT_TRUE(t.popups->popupQueue.empty()) << "one refusal, one popup";
}

// Without a popup manager every way of asking behaves alike: nothing is queued, the
// log names the popup, and the asker hears false.
TEST(PopupManager, WithoutAManagerEveryRequestIsDroppedAlike) {
    // Uses the plain session fixture, which does not place the popup prefab.
    SessionTest t;
    t.Build();
    ASSERT_EQ(PopupManager::SharedInstance(), nullptr);
    const struct {
        // The name the log has to quote. It is the title, or the text when the title is empty, as
        // the untitled row shows.
        const char* name;
        // Wrapping each way of asking in the same signature lets one loop hold them all to the
        // same result.
        std::function<bool()> ask;
    } cases[] = {
        {"Asked",
         [] { return RequestPopup({.buttonThemeR = Theme::Normal, .textButtonR = "OK", .textTitle = "Asked"}); }},
        {"Told", [] { return PopupMessage("Told", "text"); }},
        {"Sure?", [] { return PopupConfirm("Sure?", "text", [] {}); }},
        {"untitled", [] { return PopupMessage("", "untitled"); }},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.ask()) << c.name;
        EXPECT_TRUE(
            Log::Contains(std::string("No popup manager in the scene: the popup \"") + c.name + "\" is not shown"))
            << c.name;
    }
    // The shop's shortfall returns nothing that is checked here, so the log is the only evidence
    // and must not contain the earlier messages.
    Log::Clear();
    t.controller->PopupNotEnoughMoney(Money(900, 0), "to purchase this item.");
    EXPECT_TRUE(Log::Contains("the popup \"Not enough money!\" is not shown")) << "the shops' shortfall too";
}
