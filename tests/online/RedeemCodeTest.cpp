/*
 * Checks redeeming a code inside the game, from submission to popup and balance, against a small
 * fake service that runs in the test. RedeemSession builds a scene, points the settings at the
 * service and sends codes; the service deciphers each request, records it and answers with one
 * enciphered word. Tests compare what the player sees with what the service recorded. Requests are
 * asynchronous, so a test must let the network settle before it looks at either side.
 */
#include "online/RedeemCode.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "core/GameContentFixture.h"
#include "core/PopupManager.h"
#include "online/OnlineFixture.h"
#include "online/POPUP_RedeemCode.h"
#include "online/Security.h"
#include "platform/storage/Settings.h"
#include "platform/ui/InputField.h"

using namespace bakery;
using namespace bakery::test;

namespace {

constexpr const char* kPath = "/scripts/redeem/process-code.php";
const auto kRedeemKey = Security::KeyChain::RedeemCodeSubmission;

// Returns a marker text where deciphering fails, so the handler can still record the request and
// answer. The marker is not in the word list and so leads to UNKNOWN.
std::string Plain(const std::string& cipher) {
    Result<std::string> r = Security::Decrypt(cipher, kRedeemKey);
    return r ? *r : "(undecipherable)";
}

// The redeem service as the wire describes it: enciphered fields in, one enciphered
// word out. Each code can be used once.
struct RedeemService {
    FakeServer server;
    std::map<std::string, std::string> words{
        {"GIFT100", "ADD_MONEY_100"}, {"Big Gift", "ADD_MONEY_10000"}, {"LVL", "LEVEL_UP"}};
    std::set<std::string> used;
    std::vector<std::string> codesSeen, devicesSeen;
    std::mutex mutex; // the server answers on several threads at once

    RedeemService() {
        // The code is recorded before an answer is chosen, so DROP and GARBAGE are counted as
        // well. DROP gives an HTTP error and GARBAGE a success whose body cannot be deciphered,
        // two different ways for the game to get no usable word.
        server.On(kPath, [this](const httplib::Request& req, httplib::Response& res) {
            // Held for the whole handler, since the lists and the set of used codes change
            // together.
            std::lock_guard<std::mutex> lock(mutex);
            const std::string code = Plain(FormField(req, "code"));
            codesSeen.push_back(code);
            devicesSeen.push_back(Plain(FormField(req, "device_id")));
            std::string word = "UNKNOWN";
            if (code == "DROP") {
                res.status = 503;
                return;
            }
            if (code == "GARBAGE") {
                res.set_content("<html>oops</html>", "text/plain");
                return;
            }
            // A known reward word in the wrong letter case. The game must treat it as unknown and
            // not pay out.
            if (code == "ODDCASE") word = "add_money_100";
            // insert(...).second is true only the first time a code is added. GIFT100 therefore
            // gives ADD_MONEY_100 once and USED from then on, while a code outside the list is not
            // added to the set and stays UNKNOWN.
            if (auto it = words.find(code); it != words.end()) word = used.insert(code).second ? it->second : "USED";
            res.set_content(*Security::Encrypt(word, kRedeemKey), "text/plain");
        });
    }
};

// A game scene joined to its own service. Unlike a test that assigns URL_PROCESS_CODE, it sets
// only the server URL, so its requests also check that the component derives its address from the
// settings.
struct RedeemSession : ContentSession {
    RedeemService service;
    std::string savedUrl = Settings::Current().serverUrl;
    Network net{engine};
    PopupManager* popups = nullptr;
    RedeemCode* redeem = nullptr;

    RedeemSession() {
        // Must come before the redeem component is created, which has no other source for the
        // address here.
        Settings::Current().serverUrl = service.server.Url();
        popups = Place("PopupManager")->GetComponent<PopupManager>();
        Build();
        redeem = scene.CreateObject("Redeem")->AddComponent<RedeemCode>();
        controller->redeemCode = Ref<RedeemCode>(redeem);
        // Shown again so it listens to the component it now knows.
        controller->GetGameObject()->SetActive(false);
        controller->GetGameObject()->SetActive(true);
        engine.Step(0.016f);
    }
    ~RedeemSession() { Settings::Current().serverUrl = savedUrl; }

    // Waits for the answer but leaves the popup open. Use Shown to read it and Close before
    // sending a code whose popup is to be read.
    void Submit(const std::string& code) {
        redeem->ProcessRedeemCode(code);
        EXPECT_TRUE(Network::Settle(engine, net.http)) << code;
    }
    std::string Shown() const {
        const GameObject* panel = popups->objPopup.Get();
        if (!panel || !panel->ActiveSelf()) return "(none)";
        return popups->titleText->GetText() + "|" + popups->popupText->GetText();
    }
    // Closes the popup on screen through its button and lets the next one in.
    void Close() {
        // Popups change over engine time, not at the instant of the press, so the engine runs both
        // before the button and after it.
        engine.RunFor(0.4);
        popups->buttonEventR();
        engine.RunFor(0.4);
    }
};

} // namespace

TEST(RedeemCode, AValidCodeRewardsOnceThenSaysAlreadyRedeemed) {
    RedeemSession t;
    t.Submit("GIFT100");
    EXPECT_EQ(t.controller->playerMoney.getMoneyString(true), "$600.00");
    EXPECT_EQ(t.Shown(), "Money Received!|\nYou received $100\n");
    t.Close();
    t.Submit("GIFT100");
    EXPECT_EQ(t.controller->playerMoney.getMoneyString(true), "$600.00");
    EXPECT_EQ(t.Shown(), "Already Redeemed|\nThat code has already been redeemed!\n");
    // Fatal on purpose: the next lines index the list and need both entries to be there.
    ASSERT_EQ(t.service.devicesSeen.size(), 2u);
    EXPECT_EQ(t.service.devicesSeen[0], Security::GetDeviceID());
    EXPECT_EQ(t.service.devicesSeen[0], t.service.devicesSeen[1]);
}

TEST(RedeemCode, EachAnswerShowsItsMessage) {
    const struct {
        const char* code;
        const char* shown;
        const char* money;
    } cases[] = {
        {"Big Gift", "Money Received!|\nYou received $10,000\n", "$10,500.00"},
        {"nobody knows", "Invalid Code|\nThat code was not recognized!\n", "$500.00"},
        {"ODDCASE", "Invalid Code|\nThat code was not recognized!\n", "$500.00"},
        {"DROP", "No Internet?|\nError! Unable to process that code.\n", "$500.00"},
        {"GARBAGE", "No Internet?|\nError! Unable to process that code.\n", "$500.00"},
    };
    for (const auto& c : cases) {
        // Each row starts with a new session, so the balance is $500.00 and no code is used. Big
        // Gift then gives 500 + 10,000 = $10,500.00, and the others leave $500.00.
        RedeemSession t;
        t.Submit(c.code);
        EXPECT_EQ(t.Shown(), c.shown) << c.code;
        EXPECT_EQ(t.controller->playerMoney.getMoneyString(true), c.money) << c.code;
        ASSERT_EQ(t.service.codesSeen.size(), 1u) << c.code;
        EXPECT_EQ(t.service.codesSeen[0], c.code) << "sent exactly as typed";
    }
}

TEST(RedeemCode, AServerThatIsGoneGivesTheErrorAnswerAndTheNextCodeStillWorks) {
    RedeemSession t;
    // Port 1 on the local machine stands for a server that does not answer; the setting itself
    // still names the working service.
    t.redeem->URL_PROCESS_CODE = "http://127.0.0.1:1/scripts/redeem/process-code.php";
    t.Submit("GIFT100");
    EXPECT_EQ(t.Shown(), "No Internet?|\nError! Unable to process that code.\n");
    EXPECT_TRUE(std::any_of(Log::Entries().begin(), Log::Entries().end(), [](const LogEntry& e) {
        // The prefix is exactly 20 characters long, so a size above 20 demands that a reason
        // follows it.
        return e.level == LogLevel::Error && e.text.starts_with("WWW Error Response: ") && e.text.size() > 20;
    }));
    t.Close();
    // Same component, new address: the failed attempt must not have left it stuck waiting.
    t.redeem->URL_PROCESS_CODE = t.service.server.Url() + kPath;
    t.Submit("GIFT100");
    EXPECT_EQ(t.Shown(), "Money Received!|\nYou received $100\n");
}

TEST(RedeemCode, LevelUpGivesTheNextLevelAndSaysSoAtTheTop) {
    RedeemSession t;
    t.Submit("LVL");
    EXPECT_EQ(t.controller->playerLevel.level, 2);
    EXPECT_EQ(t.controller->playerLevel.experience, 0);
    EXPECT_EQ(t.Shown(), "(none)") << "the level change announces itself";

    // A second session while the first still exists. The two are destroyed in reverse order, so
    // top puts back the address of t, and t then puts back the original one.
    RedeemSession top;
    top.controller->playerLevel.level = Level::MAX_LEVEL;
    top.Submit("LVL");
    EXPECT_EQ(top.controller->playerLevel.level, Level::MAX_LEVEL);
    EXPECT_EQ(top.Shown(), "Top Level Reached|\nYou are already at the highest level,\nso nothing could be given.\n");
}

TEST(RedeemCode, TenSubmissionsPerSceneLoadAndEmptyCodesDoNotCount) {
    RedeemSession t;
    // Checked before the loop, so that an empty code cannot use up one of the ten submissions.
    t.redeem->ProcessRedeemCode("");
    EXPECT_EQ(t.redeem->numberOfCodeSubmitsThisSession, 0);
    // Eleven codes, try0 to try10, are sent without waiting in between. The limit must therefore
    // count submissions as they are made, not as they are answered; try9 is the tenth and last to
    // go out.
    for (int i = 0; i < 11; ++i) t.redeem->ProcessRedeemCode("try" + std::to_string(i));
    EXPECT_TRUE(Network::Settle(t.engine, t.net.http));
    EXPECT_EQ(t.service.codesSeen.size(), 10u);
    // Compared as a set, because the service answers on several threads and the order of arrival
    // is not fixed.
    const std::set<std::string> seen(t.service.codesSeen.begin(), t.service.codesSeen.end());
    EXPECT_EQ(seen.count("try9"), 1u);
    EXPECT_EQ(seen.count("try10"), 0u);
    EXPECT_TRUE(Log::Contains("Max Redeem Code submissions reached!", LogLevel::Warning));
    for (const auto& e : Log::Entries())
        EXPECT_EQ(e.text.find("try3"), std::string::npos) << "code in the log: " << e.text;

    RedeemSession reloaded;
    reloaded.Submit("GIFT100");
    EXPECT_EQ(reloaded.service.codesSeen.size(), 1u) << "a new scene load counts from 0";
}

TEST(RedeemCode, TheWireCarriesTheFieldsAndHeadersInOrder) {
    RedeemSession t;
    // The code holds a space, a plus, a slash and an equals sign, characters that form encoding or
    // Base64 could easily spoil.
    t.Submit("A b+/=");
    const std::vector<std::string> bodies = t.service.server.Bodies(kPath);
    ASSERT_EQ(bodies.size(), 1u);
    // Enciphering the same text with the same key gives the same result, so the expected body can
    // be built here and compared in full, including the order of the fields.
    const std::string device = *Security::Encrypt(Security::GetDeviceID(), kRedeemKey);
    const std::string code = *Security::Encrypt("A b+/=", kRedeemKey);
    EXPECT_EQ(bodies[0], HttpRequest::EncodeForm({{"device_id", device}, {"code", code}}));
    EXPECT_EQ(bodies[0].find('+'), std::string::npos) << "Base64 travels percent-encoded";
    const httplib::Headers h = t.service.server.Headers(kPath);
    EXPECT_EQ(h.find("Accept")->second, "*/*");
    EXPECT_EQ(h.find("Accept-Encoding")->second, "text/plain");
    EXPECT_EQ(h.find("User-Agent")->second, "runscope/0.1");
}

TEST(RedeemCode, AHiddenControllerIgnoresAnswers) {
    RedeemSession t;
    t.redeem->ProcessRedeemCode("GIFT100");
    // Hidden while the request is still under way. The answer arrives at a controller that no
    // longer listens, so the reward is not added.
    t.controller->GetGameObject()->SetActive(false);
    EXPECT_TRUE(Network::Settle(t.engine, t.net.http));
    EXPECT_EQ(t.controller->playerMoney.getMoneyString(true), "$500.00");
}

TEST(POPUP_RedeemCode, SubmitSendsOnceEmptiesTheFieldAndCloses) {
    RedeemSession t;
    GameObject* popup = t.scene.CreateObject("RedeemPopup");
    auto* input = popup->CreateChild("Code")->AddComponent<InputField>();
    auto* p = popup->AddComponent<POPUP_RedeemCode>();
    p->codeInput = Ref<InputField>(input);
    input->SetText("GIFT100");
    p->ButtonSubmitRedeemCode();
    EXPECT_EQ(input->GetText(), "");
    // The field is filled again before the second tap. Left empty, the tap would send nothing
    // anyway, and the test would not show that the closing popup ignores it.
    input->SetText("GIFT100");
    p->ButtonSubmitRedeemCode(); // a second tap while it closes
    EXPECT_TRUE(Network::Settle(t.engine, t.net.http));
    EXPECT_EQ(t.service.codesSeen.size(), 1u);
    EXPECT_EQ(t.redeem->numberOfCodeSubmitsThisSession, 1);
    EXPECT_EQ(t.controller->playerMoney.getMoneyString(true), "$600.00");
}
