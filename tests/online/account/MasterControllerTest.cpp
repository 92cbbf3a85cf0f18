/*
 * Takes a stored session through its life: loaded at start, confirmed by the server, given a new
 * key at each check, and ended by a refusal, a logout or a reset. StoreSignedIn writes the store
 * as an earlier run left it and has to come before StartAccount. A check sends a token encrypted
 * with the current passKey, and a yes counts only if it brings a readable new key, which replaces
 * the old one in memory and in the store. Signing out removes PassKey but keeps UserID.
 */
#include "online/account/MasterController.h"

#include <gtest/gtest.h>

#include "online/account/AccountFixture.h"

using namespace bakery;
using namespace bakery::test;

namespace {

constexpr const char* kCheck = "//AccountScripts/passkeyLogin.php";

// A store as a previous run signed in left it.
void StoreSignedIn(PreferenceStore& store, const std::string& key = "KEY0KEY0KEY0KEY0") {
    // Has 32 characters, like a generated ID. It is also the key that PassKey is encrypted with
    // below, so the two entries have to be written as a pair.
    const std::string device = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    store.SetString("DeviceID", device);
    store.SetInt("UserID", 42);
    // The name of this entry contains the user ID and has to match the 42 stored above, or the
    // name would not be found.
    store.SetString("ScreenNameForID42", "Baker Bob");
    store.SetString("PassKey", *Security::Encrypt(key, std::string_view(device)));
}

} // namespace

TEST(MasterController, AFirstStartMakesADeviceIdAndRecordsTheVersion) {
    AccountSession t;
    t.StartAccount();
    EXPECT_EQ(t.account->deviceID.size(), 32u);
    EXPECT_EQ(t.store->GetString("DeviceID"), t.account->deviceID);
    EXPECT_TRUE(Log::Contains("A new Device ID has been set."));
    EXPECT_TRUE(Log::Contains("Updating to Version 0.0.0"));
    EXPECT_EQ(t.store->GetString("CurrentVersion"), "0.0.0");
    EXPECT_FALSE(t.account->loggedIn);
    // The stored pass key is encrypted with the device ID, so the log may say that a new one was
    // made but must not show it.
    for (const auto& e : Log::Entries()) EXPECT_EQ(e.text.find(t.account->deviceID), std::string::npos) << e.text;
}

TEST(MasterController, AStoredUserIdOfZeroSignsOut) {
    AccountSession t;
    t.store->SetInt("UserID", 0);
    t.StartAccount();
    // One more frame, so that the scene change asked for during the start has been carried out.
    t.engine.Step(0.016f);
    EXPECT_TRUE(Log::Contains("MasterController->LoadData: UserID = 0", LogLevel::Warning));
    EXPECT_EQ(t.scenesOpened, std::vector<std::string>{"LoginFNKScene"});
}

TEST(MasterController, ARestoredSessionIsCheckedAfterFiveSecondsAndEveryTwoMinutes) {
    AccountSession t;
    StoreSignedIn(*t.store);
    t.StartAccount();
    EXPECT_TRUE(t.account->loggedIn);
    EXPECT_EQ(t.account->screenName, "Baker Bob");
    // StartAccount has already run a frame of 0.016 seconds, so this stops at about 4.5, short of
    // the five second mark, and the next second passes it.
    t.engine.RunFor(4.5);
    EXPECT_TRUE(t.service.server.Bodies(kCheck).empty());
    t.engine.RunFor(1.0);
    EXPECT_TRUE(t.Settle());
    EXPECT_EQ(t.service.keysIssued, 1);
    EXPECT_EQ(t.account->passKey, t.service.currentKey) << "each check renews the key";
    EXPECT_EQ(*Security::Decrypt(t.store->GetString("PassKey"), t.account->deviceID), t.service.currentKey);
    EXPECT_TRUE(t.account->loginConfirmed);
    // Brackets the second check: 119 seconds on there is still one request, and 1.5 seconds later
    // the next one is due.
    t.engine.RunFor(119.0);
    EXPECT_EQ(t.service.server.Bodies(kCheck).size(), 1u);
    t.engine.RunFor(1.5);
    EXPECT_TRUE(t.Settle());
    // The service opens a token only with the key it issued last, so a second success proves that
    // the client had changed over to the new key.
    EXPECT_EQ(t.service.keysIssued, 2) << "the new token was accepted";

    const std::vector<std::string> bodies = t.service.server.Bodies(kCheck);
    // The first request went out before any renewal, so its token is still made with the key from
    // the store.
    EXPECT_EQ(bodies[0],
              HttpRequest::EncodeForm(
                  {{"user_id", *Security::Encrypt("42")},
                   {"communication_token", *Security::Encrypt("42|ABCDEFGHIJKLMNOPQRSTUVWXYZ012345|amber-hollow",
                                                              std::string_view("KEY0KEY0KEY0KEY0"))},
                   {"product", "amber-hollow"},
                   {"device_id", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}}));
}

TEST(MasterController, CheckAnswersThatKeepOrEndTheSession) {
    // A clear no, "0" or "2|x", ends the session. A failed request or a yes without a readable key
    // keeps the old key but leaves loginConfirmed false, so a passing fault on the server does not
    // sign the player out.
    const struct {
        const char* answer;
        int status;
        bool signedIn;
        bool confirmed;
        bool logoutSent;
    } cases[] = {
        {"0", 200, false, false, true},         {"2|x", 200, false, false, true},
        {nullptr, 503, true, false, false}, // the server failed: try again later
        {"1", 200, true, false, false},     // a yes without a key proves nothing
        {"1|garbage", 200, true, false, false}, {"||1||", 200, true, false, false},
    };
    for (const auto& c : cases) {
        AccountSession t;
        StoreSignedIn(*t.store);
        t.service.checkAnswer = c.answer ? c.answer : "x";
        // For the HTTP error the path gets a fixed 503 answer, so the "x" set above plays no part.
        if (!c.answer) t.service.server.Answer(kCheck, "", c.status);
        t.StartAccount();
        // Asks at once, without waiting five seconds for the first timed check.
        t.account->testLoginStatus();
        EXPECT_TRUE(t.Settle());
        const std::string label = c.answer ? c.answer : "(http error)";
        EXPECT_EQ(t.account->loggedIn, c.signedIn) << label;
        EXPECT_EQ(t.account->loginConfirmed, c.confirmed) << label;
        EXPECT_EQ(t.service.logouts, c.logoutSent ? 1 : 0) << label;
        EXPECT_EQ(t.store->HasKey("PassKey"), c.signedIn) << label;
        EXPECT_TRUE(t.store->HasKey("UserID")) << "kept across a sign-out";
        EXPECT_EQ(t.account->passKey, c.signedIn ? "KEY0KEY0KEY0KEY0" : "") << label;
        EXPECT_EQ(t.scenesOpened.size(), c.signedIn ? 0u : 1u) << label;
    }
}

TEST(MasterController, OneCheckInFlightAndALateAnswerIsDropped) {
    AccountSession t;
    StoreSignedIn(*t.store);
    t.StartAccount();
    t.account->testLoginStatus();
    // Comes while the first check is still open and must send nothing, so only one body is
    // recorded.
    t.account->testLoginStatus();
    EXPECT_TRUE(t.account->CheckInFlight());
    EXPECT_TRUE(t.Settle());
    EXPECT_EQ(t.service.server.Bodies(kCheck).size(), 1u);

    t.account->testLoginStatus();
    // The open check would bring a valid new key. Storing it now would revive a session that has
    // just been ended, so the answer has to be ignored.
    EndAccountSessionForReset(); // a game reset while the answer is on its way
    EXPECT_TRUE(t.Settle());
    EXPECT_EQ(t.account->passKey, "");
    EXPECT_FALSE(t.account->loggedIn);
    EXPECT_FALSE(t.store->HasKey("PassKey")) << "the late key is not written";
    EXPECT_TRUE(t.scenesOpened.empty()) << "a reset opens its own scene";
    EXPECT_EQ(t.service.logouts, 1);
    EXPECT_TRUE(Log::Contains("Logout Success!"));
}

TEST(MasterController, LogoutTellsTheServerAndTheNextStartShowsTheForm) {
    AccountSession t;
    StoreSignedIn(*t.store);
    t.StartAccount();
    t.account->logout();
    EXPECT_TRUE(t.Settle());
    EXPECT_EQ(t.service.logouts, 1);
    EXPECT_EQ(t.account->userID, 0);
    EXPECT_FALSE(t.store->HasKey("PassKey"));
    // Only the ID in memory goes to 0. The stored one stays, but without PassKey it is not enough
    // to sign in.
    EXPECT_EQ(t.store->GetInt("UserID"), 42);
    EXPECT_EQ(t.scenesOpened, std::vector<std::string>{"LoginFNKScene"});

    t.StartLogin();
    // Longer than the 0.3 seconds within which the next test sees an auto login begin, so a stored
    // key would have shown itself by now.
    t.engine.RunFor(0.5);
    EXPECT_EQ(t.login->State(), LoginManager::uiStateEnum::Login) << "no auto login";
}

TEST(MasterController, AutoLoginWithAStoredKeyAndAnUnreadableKeyAsksAgain) {
    {
        AccountSession t;
        StoreSignedIn(*t.store);
        t.StartAccount();
        t.StartLogin();
        t.engine.RunFor(0.3);
        EXPECT_TRUE(Log::Contains("Auto login 'Baker Bob'..."));
        EXPECT_EQ(t.login->State(), LoginManager::uiStateEnum::Loading);
    }
    // Neither text gives a usable key with this device ID. The entry is removed, so the next start
    // does not stumble over it again.
    for (const char* stored : {"garbage!", "7CFrLOaJJFI4UEX5ihfsmw=="}) {
        AccountSession t;
        StoreSignedIn(*t.store);
        t.store->SetString("PassKey", stored);
        t.StartAccount();
        EXPECT_FALSE(t.account->loggedIn) << stored;
        EXPECT_FALSE(t.store->HasKey("PassKey")) << stored;
    }
    AccountSession empty;
    StoreSignedIn(*empty.store);
    // An entry that exists but is empty is told apart from a missing one and gets a warning of its
    // own.
    empty.store->SetString("PassKey", "");
    empty.StartAccount();
    EXPECT_TRUE(
        Log::Contains("MasterController->LoadData: PassKey has key triggered but data is empty!", LogLevel::Warning));
}

TEST(MasterController, ScreenNames) {
    AccountSession t;
    t.StartAccount();
    // Names are stored per account, here under ScreenNameForID7, so the ID has to be set before
    // the name.
    t.account->userID = 7;
    // An empty name falls back to the one stored for this ID, and to "Anonymous" if there is none;
    // once Crumb is stored, the same call gives Crumb.
    t.account->setScreenName("");
    EXPECT_EQ(t.account->screenName, "Anonymous");
    t.account->setScreenName("Crumb");
    t.account->setScreenName("");
    EXPECT_EQ(t.account->screenName, "Crumb") << "the stored name of that account";
    EXPECT_EQ(t.store->GetString("ScreenNameForID7"), "Crumb");
}

TEST(MasterController, DurationTexts) {
    // Unlike the text from TimeSystem, this one starts with a space and keeps zero parts below the
    // largest unit, so 3600 ends in "0 Mins 0 Secs". Fractions are rounded: 0.4 becomes 0 and
    // leaves a single space, 0.6 becomes 1.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{0, " "},
                 {1, " 1 Sec "},
                 {59, " 59 Secs "},
                 {60, " 1 Min 0 Secs "},
                 {61, " 1 Min 1 Sec "},
                 {3600, " 1 Hr 0 Mins 0 Secs "},
                 {7322, " 2 Hrs 2 Mins 2 Secs "},
                 {0.4f, " "},
                 {0.6f, " 1 Sec "}};
    for (const auto& c : cases) EXPECT_EQ(MasterController::secondsToTimeString(c.seconds), c.text) << c.seconds;
    // The result lies 28800 seconds, or 8 hours, behind Unix time, so the two must not be mixed.
    // The margin of 2 allows for the clock moving on between the two readings.
    EXPECT_NEAR(double(MasterController::getEpochTimeNow()), double(std::time(nullptr) - 28800), 2.0);
}

TEST(MasterController, ANewPassKeyWithALineBreakAfterItKeepsTheSession) {
    // Such scripts end their answers with a line break; it once read as a bad key and
    // signed the player out at the next check.
    for (const char* end : {"\n", "\r\n", " \n"}) {
        AccountSession t;
        StoreSignedIn(*t.store);
        // The ending is added after encryption, so it follows the cipher text and has to be cut
        // off before decrypting. The key has the required 16 characters, which leaves the ending
        // as the only thing that could spoil it.
        t.service.checkAnswer = "1|" + *Security::Encrypt("NEWKEY0123456789") + end;
        t.StartAccount();
        t.account->testLoginStatus();
        EXPECT_TRUE(t.Settle());
        EXPECT_TRUE(t.account->loggedIn) << end;
        EXPECT_TRUE(t.account->loginConfirmed) << end;
        EXPECT_EQ(t.account->passKey, "NEWKEY0123456789") << end;
    }
}
