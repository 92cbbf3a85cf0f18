// The game's online side against the real bakery-server on a loopback port, with a
// temp store seeded through the server's own admin commands.
#include <gtest/gtest.h>

#include "core/GameContentFixture.h"
#include "core/PopupManager.h"
#include "online/OnlineFixture.h"
#include "online/RedeemCode.h"
#include "online/SurveyController.h"
#include "online/account/AccountFixture.h"
#include "platform/storage/Settings.h"
#include "server/FormPost.h"
#include "server/ServerCommand.h"
#include "server/ServerCipher.h"
#include "server/ServerStore.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

using namespace bakery;
using namespace bakery::test;

namespace {

const char* kRedeemPath = "/scripts/redeem/process-code.php";

// One real server and its store; Admin runs an admin command on that same store.
struct RealServer {
    // Member order matters here. The directory exists before the store path is formed and the path
    // before the process starts, and destruction runs the other way, so the process object goes
    // before its directory does.
    TempDir dir;
    std::string store = (dir.Path() / "store.sqlite").string();
    std::unique_ptr<ServerProcess> process = Start();

    // Port 0 lets the system pick a free port, so the address is known only once the process runs
    // and can differ after a restart. The small iteration count keeps password hashing quick.
    // Calling this again reopens the same store, which the restart test relies on.
    std::unique_ptr<ServerProcess> Start() {
        return std::make_unique<ServerProcess>(
            std::vector<std::string>{"--port", "0", "--store", store, "--hash-iterations", "1000"});
    }
    // Takes the arguments by value because the store option is appended to them. A code-add goes
    // to AddCode, which reads no input; everything else goes to Run, where input carries text such
    // as the password for account-add. The commands work on the store while the server process is
    // running, so a code added here can be redeemed at once.
    void Admin(std::vector<std::string> args, const std::string& input = {}) {
        args.insert(args.end(), {"--store", store});
        ServerCommand run = args[0] == "code-add" ? ServerCommand::AddCode(args) : ServerCommand::Run(args, input);
        // A fatal assertion leaves only this function. The calling test carries on, with the
        // failure recorded.
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    std::string Url() const { return process->BaseUrl(); }
};

// A game scene with a controller, popups and a redeem component, wired to a real server. savedUrl
// is initialised before the constructor body replaces the global setting, so the destructor can
// put the earlier address back for the tests that follow.
struct RedeemAgainstServer : ContentSession {
    RealServer server;
    std::string savedUrl = Settings::Current().serverUrl;
    Network net{engine};
    PopupManager* popups = nullptr;
    RedeemCode* redeem = nullptr;

    RedeemAgainstServer() {
        Settings::Current().serverUrl = server.Url();
        popups = Place("PopupManager")->GetComponent<PopupManager>();
        Build();
        redeem = scene.CreateObject("Redeem")->AddComponent<RedeemCode>();
        // The address is stored on the component itself, so changing the setting later does not
        // move it. A test that restarts the server has to assign this again.
        redeem->URL_PROCESS_CODE = server.Url() + kRedeemPath;
        controller->redeemCode = Ref<RedeemCode>(redeem);
        // Shown again so it listens to the component it now knows.
        controller->GetGameObject()->SetActive(false);
        controller->GetGameObject()->SetActive(true);
        engine.Step(0.016f);
    }
    // Settings are shared by the whole test program; without this, later tests would inherit the
    // address of a server that is gone.
    ~RedeemAgainstServer() { Settings::Current().serverUrl = savedUrl; }

    // Sends a code, waits for the answer and returns the popup as "title|text", or "(none)" when
    // no popup is up. The text is read before the button closes the popup, and the engine runs on
    // afterwards so that the next call starts with a clear screen. Comparing one string therefore
    // checks title and message together.
    std::string Submit(const std::string& code) {
        redeem->ProcessRedeemCode(code);
        EXPECT_TRUE(Network::Settle(engine, net.http)) << code;
        const GameObject* panel = popups->objPopup.Get();
        std::string shown = "(none)";
        if (panel && panel->ActiveSelf()) shown = popups->titleText->GetText() + "|" + popups->popupText->GetText();
        engine.RunFor(0.4);
        if (panel && panel->ActiveSelf()) popups->buttonEventR();
        engine.RunFor(0.4);
        return shown;
    }
    std::string Money() { return controller->playerMoney.getMoneyString(true); }
};

// Expected popups in the "title|text" form that Submit returns, with the line breaks the game puts
// around the message.
const char* kReceived100 = "Money Received!|\nYou received $100\n";
const char* kAlready = "Already Redeemed|\nThat code has already been redeemed!\n";
const char* kInvalid = "Invalid Code|\nThat code was not recognized!\n";
const char* kNoInternet = "No Internet?|\nError! Unable to process that code.\n";

} // namespace

TEST(OnlineServer, CodesGiveTheirRewardOnceThenSayAlreadyRedeemedAndUnknownOnesAreNotRecognised) {
    RedeemAgainstServer t;
    ASSERT_NE(t.server.process->Port(), 0);
    t.server.Admin({"code-add", "OVEN FRESH", "ADD_MONEY_100"});
    t.server.Admin({"code-add", "EVERY BAKER", "ADD_MONEY_1000", "--per-device"});
    t.server.Admin({"code-add", "RISE", "LEVEL_UP"});
    // The rows run in order against one session, so the balance carries over: 500 + 100 = 600
    // after OVEN FRESH, unchanged by the repeat and the two unknown codes, then 600 + 1,000 =
    // 1,600. The lower-case row shows that codes are case-sensitive. RISE raises the level without
    // a redeem popup or money.
    const struct {
        const char* code;
        const char* shown;
        const char* money;
    } steps[] = {
        {"OVEN FRESH", kReceived100, "$600.00"},
        {"OVEN FRESH", kAlready, "$600.00"},
        {"oven fresh", kInvalid, "$600.00"},
        {"NEVER ADDED", kInvalid, "$600.00"},
        {"EVERY BAKER", "Money Received!|\nYou received $1,000\n", "$1,600.00"},
        {"EVERY BAKER", kAlready, "$1,600.00"},
        {"RISE", "(none)", "$1,600.00"},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(t.Submit(s.code), s.shown) << s.code;
        EXPECT_EQ(t.Money(), s.money) << s.code;
    }
    // RISE is the one code here that gives a level, so the player moves from 1 to 2.
    EXPECT_EQ(t.controller->playerLevel.level, 2);
}

// Separates the two kinds of code. With --per-device a code is used up for one device at a time;
// without it, the first redemption uses it up for everybody.
TEST(OnlineServer, APerDeviceCodeStillWorksOnAnotherDevice) {
    RedeemAgainstServer t;
    t.server.Admin({"code-add", "EVERY BAKER", "ADD_MONEY_100", "--per-device"});
    t.server.Admin({"code-add", "ONE IN ALL", "ADD_MONEY_100"});
    EXPECT_EQ(t.Submit("EVERY BAKER"), kReceived100);
    EXPECT_EQ(t.Submit("ONE IN ALL"), kReceived100);
    // Another device asks the same server directly, as its game would.
    const std::string key = "e8f27a4c19d05b3e6a7c2f81d49b0e53";
    // Posts the form without a game in between and returns the deciphered answer word. If the body
    // cannot be deciphered it returns the HTTP status instead, so a failed comparison shows what
    // the server did.
    const auto redeemElsewhere = [&](const std::string& code) {
        // Both fields are enciphered with the redeem key, the device id included, since the server
        // tells devices apart by that field.
        FormAnswer a = PostForm(t.server.process->Port(), kRedeemPath,
                                {{"device_id", *ServerCipher::Encrypt("0f0e0d0c-0b0a-4908-8706-050403020100", key)},
                                 {"code", *ServerCipher::Encrypt(code, key)}});
        auto word = ServerCipher::Decrypt(a.body, key);
        return word ? *word : "HTTP " + std::to_string(a.status);
    };
    EXPECT_EQ(redeemElsewhere("EVERY BAKER"), "ADD_MONEY_100");
    EXPECT_EQ(redeemElsewhere("ONE IN ALL"), "USED");
}

TEST(OnlineServer, AServerStoppedMidRunGivesTheErrorAnswerAndItsRestartServesAgain) {
    RedeemAgainstServer t;
    t.server.Admin({"code-add", "FIRST", "ADD_MONEY_100"});
    t.server.Admin({"code-add", "SECOND", "ADD_MONEY_100"});
    EXPECT_EQ(t.Submit("FIRST"), kReceived100);
    // Exit code 0 means the process ended in an orderly way, not by a crash.
    EXPECT_EQ(t.server.process->Stop(), 0);
    // This attempt does not reach the server, so SECOND stays unused in the store and can still
    // pay out after the restart.
    EXPECT_EQ(t.Submit("SECOND"), kNoInternet);
    EXPECT_EQ(t.Money(), "$600.00") << "nothing given while the server was gone";
    EXPECT_TRUE(Log::Contains("WWW Error Response: "));

    // The store outlives the process: the used code stays used, the other is still there.
    t.server.process = t.server.Start();
    ASSERT_NE(t.server.process->Port(), 0);
    // The new process may listen on another port, and the component still holds the old address.
    t.redeem->URL_PROCESS_CODE = t.server.Url() + kRedeemPath;
    EXPECT_EQ(t.Submit("FIRST"), kAlready);
    EXPECT_EQ(t.Submit("SECOND"), kReceived100);
    // 500 + 100 for FIRST + 100 for SECOND; the repeat of FIRST after the restart added nothing.
    EXPECT_EQ(t.Money(), "$700.00");
}

// The first report is sent without an id, and the server's answer is stored under
// PlayerLevelDataUserID. The second must leave that number as it is, and its different log line
// shows that the game took the path for a known id.
TEST(OnlineServer, ALevelReportIsGivenAnIdThatTheNextReportReuses) {
    SessionTest t;
    RealServer server;
    Network net(t.engine);
    const std::string saved = Settings::Current().serverUrl;
    // Set before Build, so the controller comes up with the real server's address already in
    // place.
    Settings::Current().serverUrl = server.Url();
    t.Build();
    t.engine.Step(0.016f);
    t.controller->playerMoney = Money(250, 40);

    t.controller->SubmitLevelData();
    EXPECT_TRUE(Network::Settle(t.engine, net.http));
    const int32_t id = t.store->GetInt("PlayerLevelDataUserID");
    EXPECT_GT(id, 0);
    EXPECT_TRUE(Log::Contains("Level report submitted and gave you ID [ " + std::to_string(id) + " ]"));

    t.controller->SubmitLevelData();
    EXPECT_TRUE(Network::Settle(t.engine, net.http));
    EXPECT_EQ(t.store->GetInt("PlayerLevelDataUserID"), id);
    EXPECT_TRUE(Log::Contains("Level report successful! [ " + std::to_string(id) + " ]"));
    Settings::Current().serverUrl = saved;
}

namespace {

// Must equal the default private key in Settings, because the server and the helper below have to
// use the same key for account traffic.
const std::string kDefaultKey = "7c1e5f03ab8d4e62b90f1a7d3c5e8b24";
const std::string kPassword = "sour-dough-starter";
const std::string kOtherDevice = "Z9Y8X7W6V5U4T3S2R1Q0P9O8N7M6L5K4";

// A sign-in from some other device, straight to the server; the status it answers.
std::string OtherDeviceSignIn(RealServer& server, const std::string& email, const std::string& password) {
    // Email and password are enciphered, while the device id and product travel as plain text.
    FormAnswer a = PostForm(server.process->Port(), "//AccountScripts/login.php",
                            {{"email", *ServerCipher::Encrypt(email, kDefaultKey)},
                             {"password", *ServerCipher::Encrypt(password, kDefaultKey)},
                             {"device_id", kOtherDevice},
                             {"product", "amber-hollow"}});
    auto plain = ServerCipher::Decrypt(a.body, kDefaultKey);
    if (!plain) return "HTTP " + std::to_string(a.status);
    // With exceptions turned off, text that is not JSON gives a value that is no object. The
    // function then returns the plain text, so a failed comparison shows the server's own words.
    auto j = nlohmann::json::parse(*plain, nullptr, false);
    return j.is_object() && j.contains("status") ? j["status"].get<std::string>() : *plain;
}

// The account screens of one game, talking to the real server instead of the fake.
struct AccountAgainstServer : AccountSession {
    // The address is set before the account and login parts start, so they do not come up with the
    // one used before.
    explicit AccountAgainstServer(RealServer& server) {
        Settings::Current().serverUrl = server.Url();
        StartAccount();
        StartLogin();
    }
    // Fills in the form and presses the login button as a player would, then waits for the answer.
    // Callers can check the state as soon as it returns.
    void Try(const std::string& address, const std::string& secret) {
        email->SetText(address);
        password->SetText(secret);
        login->buttonLoginPressed();
        EXPECT_TRUE(Settle()) << address;
    }
};

void AddAccount(RealServer& server, const std::string& email, bool verified) {
    std::vector<std::string> args{"account-add", email, "Crumb " + email.substr(0, 3), "--hash-iterations", "1000"};
    if (verified) args.push_back("--verified");
    server.Admin(args, kPassword + "\n");
}

} // namespace

TEST(OnlineServer, EveryLoginStatusTheServerGivesShowsItsTexts) {
    RealServer server;
    ASSERT_NE(server.process->Port(), 0);
    // One account for each status that depends on account state, so that preparing one case does
    // not disturb another.
    for (const char* who : {"rye@example.com", "busy@example.com", "short@example.com", "long@example.com"})
        AddAccount(server, who, true);
    AddAccount(server, "new@example.com", false);

    // This sign-in succeeds and keeps the account held by the other device, which is what makes
    // the game's own attempt come back as OCCUPIED.
    EXPECT_EQ(OtherDeviceSignIn(server, "busy@example.com", kPassword), "700");
    // All five wrong guesses are still answered 200. The wait shows at the next attempt, which is
    // why the game is refused below even with the right password.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(OtherDeviceSignIn(server, "short@example.com", "wrong-guess"), "200");
    {
        // Nineteen failures are three short waits in real time; the store is set there directly.
        auto store = ServerStore::Open(server.store, "");
        ASSERT_TRUE(store.Ok()) << store.Error();
        auto found = (*store)->FindAccount("long@example.com");
        ASSERT_TRUE(found && *found);
        // With 19 failures on record, the wrong guess that follows is the twentieth and starts the
        // long wait.
        ASSERT_TRUE((*store)->SaveLoginFailures((**found).id, 19, 0));
    }
    EXPECT_EQ(OtherDeviceSignIn(server, "long@example.com", "wrong-guess"), "200");

    using UiState = LoginManager::uiStateEnum;
    // A "-" is expected where a field shows no problem text. The rows for busy, short, long and
    // new use the correct password, so the refusal can only come from the account's state.
    const struct {
        const char* email;
        std::string password;
        UiState state;
        const char* emailProblem;
        const char* passwordProblem;
        const char* log;
    } cases[] = {
        {"nobody@example.com", kPassword, UiState::Login, "Account not found!", "-",
         "Server Returned Error: NOT_FOUND"},
        {"rye@example.com", "not-the-one", UiState::Login, "-", "Incorrect Password!",
         "Server Returned Error: INVALID_PASSWORD"},
        {"busy@example.com", kPassword, UiState::Login, "User already logged in!", "Try again in 2 minutes...",
         "Server Returned Error: OCCUPIED"},
        {"short@example.com", kPassword, UiState::Login, "Too many failed login attempts!", "Try again in 2 minutes...",
         "Server Returned Error: FAIL_SHORT"},
        {"long@example.com", kPassword, UiState::Login, "Too many failed login attempts!", "Try again in 24 hours...",
         "Server Returned Error: FAIL_LONG"},
        {"new@example.com", kPassword, UiState::NotVerified, "-", "-", "Server Returned Error: NOT_VERIFIED"},
    };
    for (const auto& c : cases) {
        // A new game session for every row, so no message or state is left on screen from the row
        // before. The server stays the same and keeps the account states prepared above.
        AccountAgainstServer t(server);
        t.Try(c.email, c.password);
        EXPECT_EQ(t.login->State(), c.state) << c.email;
        EXPECT_EQ(t.EmailProblem(), c.emailProblem) << c.email;
        EXPECT_EQ(t.PasswordProblem(), c.passwordProblem) << c.email;
        EXPECT_TRUE(Log::Contains(c.log)) << c.log;
        // A refused login must leave no trace of a user: the id stays 0 and the flag stays off.
        EXPECT_EQ(t.account->userID, 0) << c.email;
        EXPECT_FALSE(t.account->loggedIn) << c.email;
    }
    AccountAgainstServer t(server);
    // The same account was refused once in the table for a wrong password; a single failure does
    // not lock it.
    t.Try("rye@example.com", kPassword);
    EXPECT_TRUE(t.account->loggedIn);
    EXPECT_GT(t.account->userID, 0);
    EXPECT_EQ(t.account->screenName, "Crumb rye");
    EXPECT_FALSE(t.account->passKey.empty());
}

TEST(OnlineServer, SignInThenAPassKeyRenewalThenLogoutFreesTheAccount) {
    RealServer server;
    AddAccount(server, "rye@example.com", true);
    AccountAgainstServer t(server);
    t.Try("rye@example.com", kPassword);
    ASSERT_TRUE(t.account->loggedIn);
    // Copied now, because the status check replaces the pass key in the account.
    const std::string firstKey = t.account->passKey;

    t.account->testLoginStatus();
    EXPECT_TRUE(t.Settle());
    EXPECT_TRUE(t.account->loggedIn);
    EXPECT_TRUE(t.account->loginConfirmed);
    EXPECT_FALSE(t.account->passKey.empty());
    EXPECT_NE(t.account->passKey, firstKey) << "each check renews the key";
    // The second check presents the key issued by the first. It would fail if the game had kept
    // the old key or the server had not stored the new one.
    t.account->testLoginStatus();
    EXPECT_TRUE(t.Settle());
    EXPECT_TRUE(t.account->loggedIn) << "the renewed key was accepted";

    // Status 300 is the refusal for an account in use elsewhere. It shows that renewing the key
    // did not release the account.
    EXPECT_EQ(OtherDeviceSignIn(server, "rye@example.com", kPassword), "300") << "still held by this game";
    t.account->logout();
    EXPECT_TRUE(t.Settle());
    EXPECT_EQ(t.account->userID, 0);
    EXPECT_FALSE(t.account->loggedIn);
    // Clearing the fields in the game would not be enough: the other device can get in only if the
    // server has released the account too.
    EXPECT_EQ(OtherDeviceSignIn(server, "rye@example.com", kPassword), "700") << "the logout reached the server";
}

TEST(OnlineServer, TheSurveyAsksOnceAtLevel21WhenTheTimeServiceAnswersAndNotWhenItIsGone) {
    // Two full runs, each with its own session, server and empty survey state. They differ only in
    // whether the server is still running.
    for (const bool serverUp : {true, false}) {
        ContentSession t;
        RealServer server;
        Network net(t.engine);
        const std::string saved = Settings::Current().serverUrl;
        Settings::Current().serverUrl = server.Url();
        // Stopped after its address was put in the settings, so the game calls a port where this
        // server no longer listens.
        if (!serverUp) server.process->Stop();
        PopupManager* popups = t.Place("PopupManager")->GetComponent<PopupManager>();
        t.Build();
        SurveyController* survey = t.scene.CreateObject("Survey")->AddComponent<SurveyController>();
        t.engine.Step(0.016f);
        t.controller->playerLevel.level = 20;
        // The level is set to 20 and the last step is made with XP, so that 21 is reached through
        // the levelling code and not by assignment.
        t.controller->playerLevel.AddXP(Level::xpCap(21));
        // The popup is looked for after more than a minute of engine time. In the run without a
        // server it must still be absent then.
        t.engine.RunFor(61.0);
        EXPECT_TRUE(Network::Settle(t.engine, net.http));
        const bool shown = popups->objPopup->ActiveSelf();
        EXPECT_EQ(shown, serverUp);
        if (serverUp) {
            EXPECT_EQ(popups->popupText->GetText(), "\n\nAre you enjoying this game?\n\n");
            // The stored status tells the outcomes apart: 2 once the question has been shown, 1
            // when it is still to be asked.
            EXPECT_EQ(t.store->GetInt("SurveyStatus"), 2);
            EXPECT_FALSE(survey->EnableTrigger(60)) << "asked once";
        } else {
            EXPECT_EQ(t.store->GetInt("SurveyStatus"), 1) << "asked again at the next start";
            EXPECT_TRUE(Log::Contains("No internet connection!"));
        }
        // Restored inside the loop, because the next pass saves the setting again and would
        // otherwise save this server's address.
        Settings::Current().serverUrl = saved;
    }
}
