/*
 * Follows a login from the form to its outcome: checks on the fields, an encrypted request, and an
 * answer whose status picks the panel and the problem texts. On success the account is stored
 * through MasterController, and then MainScene opens. The tables build a fresh AccountSession for
 * each case, with StartAccount before StartLogin, so nothing stored by one case helps the next. A
 * changed server answer has to be in place before the login is sent, and Settle has to run before
 * the outcome is read.
 */
#include "online/account/LoginManager.h"

#include <gtest/gtest.h>

#include "online/account/AccountAnswers.h"
#include "online/account/AccountFixture.h"
#include "platform/system/Browser.h"

using namespace bakery;
using namespace bakery::test;

using UiState = LoginManager::uiStateEnum;

TEST(LoginManager, FieldChecksComeBeforeAnythingIsSent) {
    // The password limit lies between "123456", which is refused, and "1234567", which passes; an
    // empty field gets a question of its own. Both fields are checked each time, so a bad address
    // does not hide a bad password.
    const struct {
        const char* email;
        const char* password;
        const char* emailProblem;
        const char* passwordProblem;
    } cases[] = {
        {"", "", "What is your e-mail address?", "What is your password?"},
        {"", "short", "What is your e-mail address?", "Must be more than 6 characters!"},
        {"two..dots@example.com", "123456", "Invalid e-mail address.", "Must be more than 6 characters!"},
        {"two..dots@example.com", "1234567", "Invalid e-mail address.", "-"},
        {"nobody@example.com", "123456", "-", "Must be more than 6 characters!"},
    };
    for (const auto& c : cases) {
        AccountSession t;
        t.StartAccount();
        t.StartLogin();
        t.email->SetText(c.email);
        t.password->SetText(c.password);
        t.login->buttonLoginPressed();
        EXPECT_TRUE(t.Settle());
        EXPECT_EQ(t.EmailProblem(), c.emailProblem) << c.email << "/" << c.password;
        EXPECT_EQ(t.PasswordProblem(), c.passwordProblem) << c.email << "/" << c.password;
        // No recorded body means that the checks stopped the login before the network, even where
        // just one field was wrong.
        EXPECT_TRUE(t.service.server.Bodies("//AccountScripts/login.php").empty()) << c.email << "/" << c.password;
    }
}

TEST(LoginManager, EveryStatusShowsItsTexts) {
    // The address chooses the status the service gives. For 500, 400 and 300 one message is spread
    // over both labels, so text beside the password does not always mean that the password was
    // wrong.
    const struct {
        const char* email;
        UiState state;
        const char* emailProblem;
        const char* passwordProblem;
        const char* log;
    } cases[] = {
        {"s600@example.com", UiState::NotVerified, "-", "-", "Server Returned Error: NOT_VERIFIED"},
        {"s500@example.com", UiState::Login, "Too many failed login attempts!", "Try again in 24 hours...",
         "Server Returned Error: FAIL_LONG"},
        {"s400@example.com", UiState::Login, "Too many failed login attempts!", "Try again in 2 minutes...",
         "Server Returned Error: FAIL_SHORT"},
        {"s300@example.com", UiState::Login, "User already logged in!", "Try again in 2 minutes...",
         "Server Returned Error: OCCUPIED"},
        {"s200@example.com", UiState::Login, "-", "Incorrect Password!", "Server Returned Error: INVALID_PASSWORD"},
        {"s100@example.com", UiState::Login, "Account not found!", "-", "Server Returned Error: NOT_FOUND"},
        {"s999@example.com", UiState::ServerError, "-", "-", "Server Returned Unknown Response??"},
    };
    for (const auto& c : cases) {
        AccountSession t;
        t.StartAccount();
        t.StartLogin();
        t.email->SetText(c.email);
        // Long enough to pass the length check, so the request is really sent; the same words are
        // then searched for in the log.
        t.password->SetText("long enough");
        t.login->buttonLoginPressed();
        EXPECT_TRUE(t.Settle());
        EXPECT_EQ(t.login->State(), c.state) << c.email;
        EXPECT_EQ(t.EmailProblem(), c.emailProblem) << c.email;
        EXPECT_EQ(t.PasswordProblem(), c.passwordProblem) << c.email;
        EXPECT_TRUE(Log::Contains(c.log)) << c.log;
        EXPECT_EQ(t.account->userID, 0) << c.email;
        // The password must not appear in any log entry, whatever status came back.
        for (const auto& e : Log::Entries()) EXPECT_EQ(e.text.find("long enough"), std::string::npos) << e.text;
    }
}

TEST(LoginManager, SuccessStoresTheAccountAndOpensMainScene) {
    AccountSession t;
    t.StartAccount();
    t.StartLogin();
    t.SignIn();
    EXPECT_TRUE(Log::Contains("Login Success!"));
    EXPECT_EQ(t.login->State(), UiState::Loading);
    EXPECT_EQ(t.account->userID, 42);
    EXPECT_EQ(t.account->screenName, "Baker Bob");
    EXPECT_EQ(t.store->GetInt("UserID"), 42);
    EXPECT_EQ(t.store->GetString("ScreenNameForID42"), "Baker Bob");
    // The key is stored encrypted under the device ID, so a store whose DeviceID has changed can
    // no longer give the key back.
    EXPECT_EQ(*Security::Decrypt(t.store->GetString("PassKey"), t.account->deviceID), "KEY0KEY0KEY0KEY0");
    EXPECT_TRUE(t.account->loggedIn);
    // Gives the change of scene time to happen; comparing the whole list also shows that MainScene
    // was opened just once.
    t.engine.RunFor(1.1);
    EXPECT_EQ(t.scenesOpened, std::vector<std::string>{"MainScene"});

    const std::vector<std::string> bodies = t.service.server.Bodies("//AccountScripts/login.php");
    ASSERT_EQ(bodies.size(), 1u);
    // Comparing whole bodies works because encrypting the same text twice gives the same result.
    // The order of the fields counts too, and device ID and product travel unencrypted.
    EXPECT_EQ(bodies[0], HttpRequest::EncodeForm({{"email", *Security::Encrypt("baker@example.com")},
                                                  {"password", *Security::Encrypt("correct horse")},
                                                  {"device_id", t.account->deviceID},
                                                  {"product", "amber-hollow"}}));
}

TEST(LoginManager, AScreenNameFromTheAnswerIsKeptToItsLength) {
    AccountSession t;
    t.StartAccount();
    t.StartLogin();
    // 40 two-byte characters: the first 32 are kept, whole.
    std::string name;
    for (int i = 0; i < 40; ++i) name += "\xC3\xA9";
    t.service.screenName = name;
    t.SignIn();
    // Each character takes two bytes in UTF-8, so 32 characters are 64 bytes. A limit counted in
    // bytes would keep only 16 of them, and an odd one would split a character.
    EXPECT_EQ(t.account->screenName, name.substr(0, 64));
    EXPECT_EQ(t.store->GetString("ScreenNameForID42"), name.substr(0, 64));
}

TEST(LoginManager, AnAnswerTheSizeOfAHugeScreenNameIsRefused) {
    // A 3 MB screen name was once stored whole; an answer that size is no login answer.
    AccountSession big;
    big.StartAccount();
    big.StartLogin();
    big.service.screenName = std::string(3 << 20, 'b');
    big.email->SetText("baker@example.com");
    big.password->SetText("correct horse");
    // Calls the sending step itself, without the button's field checks, since only the size of the
    // answer matters here.
    big.login->submitLoginToServer();
    EXPECT_TRUE(big.Settle());
    EXPECT_FALSE(big.account->loggedIn);
    // Leaves room for a missing name or a short one; only the huge name must not be there.
    EXPECT_LT(big.store->GetString("ScreenNameForID42").size(), 100u);
}

TEST(LoginManager, ASecondPressWhileSendingSendsNothing) {
    AccountSession t;
    t.StartAccount();
    t.StartLogin();
    t.email->SetText("baker@example.com");
    t.password->SetText("correct horse");
    t.login->buttonLoginPressed();
    // No frame runs between these calls, so the first request is still open, and both the button
    // and the direct call have to hold back.
    t.login->buttonLoginPressed();
    t.login->submitLoginToServer();
    EXPECT_TRUE(t.Settle());
    EXPECT_EQ(t.service.server.Bodies("//AccountScripts/login.php").size(), 1u);
}

TEST(LoginManager, BadAnswersAndADroppedServer) {
    const struct {
        const char* body;
        int status;
        UiState state;
    } cases[] = {
        {"not cipher text", 200, UiState::Login},  // unreadable: the screen stays
        {nullptr, 500, UiState::ConnectionFailed}, // HTTP error
    };
    for (const auto& c : cases) {
        AccountSession t;
        // A null body is sent as an empty one; in that case only the HTTP status decides.
        t.service.server.Answer("//AccountScripts/login.php", c.body ? c.body : "", c.status);
        t.StartAccount();
        t.StartLogin();
        t.SignIn();
        EXPECT_EQ(t.login->State(), c.state);
        EXPECT_EQ(t.account->userID, 0);
    }
    AccountSession gone;
    gone.StartAccount();
    // The address is a field of the controller, so it can be changed only after StartAccount has
    // made one, and it must change before the login is sent.
    gone.account->SERVER_URL = "http://127.0.0.1:1/";
    gone.StartLogin();
    gone.SignIn();
    EXPECT_EQ(gone.login->State(), UiState::ConnectionFailed);
}

TEST(LoginManager, Status700WithoutAUsableAccountIsAFailedLogin) {
    // The ID must be a whole number above zero and the key exactly 16 characters long. "4x" fails
    // although it begins with a digit, and "seventeen chars!!" is one character too long.
    const struct {
        const char* userid;
        const char* passkey;
    } cases[] = {{"0", "KEY0KEY0KEY0KEY0"}, {"-5", "KEY0KEY0KEY0KEY0"}, {"4x", "KEY0KEY0KEY0KEY0"}, {"42", ""},
                 {"42", "short"},           {"42", "seventeen chars!!"}};
    for (const auto& c : cases) {
        AccountSession t;
        const nlohmann::json j = {{"status", "700"}, {"userid", c.userid}, {"screenname", "x"}, {"passkey", c.passkey}};
        t.service.server.Answer("//AccountScripts/login.php", *Security::Encrypt(j.dump()));
        t.StartAccount();
        t.StartLogin();
        t.SignIn();
        EXPECT_EQ(t.login->State(), UiState::ServerError) << c.userid << "/" << c.passkey;
        EXPECT_EQ(t.account->userID, 0);
        // The next start reads these entries back, so a refused account must not leave even one of
        // them behind.
        EXPECT_FALSE(t.store->HasKey("PassKey"));
        EXPECT_FALSE(t.store->HasKey("UserID"));
        EXPECT_FALSE(t.account->loggedIn);
    }
}

TEST(LoginManager, LinksOpenTheAccountPagesWithTheAddressEncoded) {
    AccountSession t;
    t.StartAccount();
    t.StartLogin();
    Browser::ClearOpened();
    // In a query an unencoded & would end the value after "a+b", and + can be read as a space.
    // Encoded as %2B, %26, %3D and %40, the signs arrive as part of one address.
    t.email->SetText("a+b&c=d@example.com");
    t.login->buttonForgotPasswordPressed();
    t.login->buttonCreateAccountPressed();
    t.login->buttonOpenVerifyPagePressed();
    const std::string web = t.service.server.Url();
    EXPECT_EQ(Browser::Opened(), (std::vector<std::string>{web + "/account/forgot/?e=a%2Bb%26c%3Dd%40example.com",
                                                           web + "/account/join/", web + "/account/verify.php"}));
}

TEST(LoginManager, PanelsFollowTheState) {
    AccountSession t;
    t.StartAccount();
    t.StartLogin();
    // The order is that of the enum values 1 to 5, which the comparison below depends on.
    const Ref<GameObject>* panels[] = {&t.login->uiLogin, &t.login->uiNotVerified, &t.login->uiLoading,
                                       &t.login->uiConnectionFailed, &t.login->uiServerError};
    // State 0 matches no panel, because p + 1 is at least 1, so all five must be hidden. State 3
    // shows only index 2, uiLoading.
    for (int s = 0; s <= 5; ++s) {
        t.login->SetState(UiState(s));
        for (int p = 0; p < 5; ++p) EXPECT_EQ((*panels[p])->ActiveSelf(), p + 1 == s) << s << "/" << p;
    }
    // The loop ended on state 5, the server error panel, so the button really has to bring the
    // form back.
    t.login->buttonReturnToLoginPressed();
    EXPECT_EQ(t.login->State(), UiState::Login);
}
