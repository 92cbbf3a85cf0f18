/*
 * Keeps one account session alive across scenes, with its device ID, account number, pass key and
 * the communication token enciphered from them. loadData restores it from the preferences, and
 * while loggedIn is set Update starts a check whenever pingTimer passes PING_TIMER. A good answer
 * brings a new pass key, which updatePasskey stores and turns into a new token; a refusal leads to
 * logout. session_ ties a running check to the session it began in.
 */
#include "online/account/MasterController.h"

#include <cmath>
#include <ctime>

#include "core/GamePrefs.h"
#include "online/Security.h"
#include "online/account/AccountAnswers.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/AwaitRequest.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SharedInstance.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/Settings.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

// A free function, because inside the class the name SharedInstance means the static method and
// not the template.
SharedInstance<MasterController>& Shared() {
    static SharedInstance<MasterController> shared;
    return shared;
}

std::string ScreenNameKey(int32_t id) { return "ScreenNameForID" + std::to_string(id); }

std::string VersionText() {
    return std::to_string(MasterController::VERSION_MAJOR) + "." + std::to_string(MasterController::VERSION_MINOR) +
           "." + std::to_string(MasterController::VERSION_PATCH);
}

} // namespace

MasterController* MasterController::SharedInstance() { return Shared().Get(); }

bool MasterController::IsUsableKey(std::string_view key) {
    return key.size() == 16 || key.size() == 24 || key.size() == 32;
}

void MasterController::Awake() {
    // The login scene holds one too; when it is opened again the survivor stays the only one.
    if (MasterController* existing = Shared().Get(); existing && existing != this) {
        duplicate_ = true;
        GetGameObject()->Destroy();
        return;
    }
    Shared().Set(this);
    // An address already set on the object wins over the configured one.
    if (SERVER_URL.empty()) SERVER_URL = Settings::Current().AccountServer();
    GetGameObject()->DontDestroyOnLoad();
}

// The reading order is needed: the device ID deciphers the stored pass key and the account number
// goes into the token, so both must be in place before "PassKey" is handled.
void MasterController::loadData() {
    PreferenceStore& prefs = GamePrefs();
    if (prefs.HasKey("DeviceID")) deviceID = prefs.GetString("DeviceID");
    if (deviceID.empty()) {
        // The identifier is also the key of the stored pass key, so it comes from the
        // cryptographic source rather than the game's general one.
        deviceID = Security::CreateSecureSalt(32);
        prefs.SetString("DeviceID", deviceID);
        Log::Info("A new Device ID has been set.");
    }
    if (prefs.HasKey("UserID")) {
        userID = prefs.GetInt("UserID");
        if (userID != 0) {
            setScreenName("");
        } else {
            Log::Warning("MasterController->LoadData: UserID = 0");
            // This also deletes "PassKey" from the preferences, so the block below finds none and
            // starts no session.
            logout();
        }
    }
    if (prefs.HasKey("PassKey")) {
        const std::string stored = prefs.GetString("PassKey");
        if (stored.empty()) {
            Log::Warning("MasterController->LoadData: PassKey has key triggered but data is empty!");
        } else {
            Result<std::string> plain = Security::Decrypt(stored, std::string_view(deviceID));
            if (!plain || !IsUsableKey(*plain)) {
                Log::Warning("MasterController->LoadData: stored pass key could not be read; signing in again");
                // No token is made on this path, so LoginManager's automatic login does not take
                // place and the form stays up.
                prefs.DeleteKey("PassKey");
            } else {
                BeginSession();
                passKey = std::move(plain).Value();
                updateCommunicationToken();
                // Starts 5 short of the limit, so a restored key is soon put to the server: the
                // check runs once Update has added more than 5.
                pingTimer = static_cast<float>(PING_TIMER - 5);
            }
        }
    }
    const std::string version = VersionText();
    if (version != prefs.GetString("CurrentVersion", "")) Log::Info("Updating to Version " + version);
    prefs.SetString("CurrentVersion", version);
}

void MasterController::Update(float dt) {
    if (!loggedIn) return;
    pingTimer += dt;
    if (pingTimer > static_cast<float>(PING_TIMER)) {
        // Reset before asking, so a slow or failed check is followed by a full interval and not by
        // another try on the next frame.
        pingTimer = 0;
        testLoginStatus();
    }
}

// Checks and enciphers the key before changing anything, so on false the old key, its stored copy
// and the token stay as they were.
bool MasterController::updatePasskey(const std::string& newkey) {
    if (!IsUsableKey(newkey)) {
        Log::Warning("Pass key refused: it must be 16, 24 or 32 bytes, not " + std::to_string(newkey.size()));
        return false;
    }
    Result<std::string> stored = Security::Encrypt(newkey, std::string_view(deviceID));
    if (!stored) {
        Log::Error("Pass key not stored: " + stored.Error());
        return false;
    }
    passKey = newkey;
    GamePrefs().SetString("PassKey", *stored);
    updateCommunicationToken();
    return true;
}

void MasterController::updateCommunicationToken() {
    // For account 42 the plain text starts with "42|", then come the device ID and PRODUCT. The
    // token does not follow later changes, so userID, deviceID and passKey must be current before
    // this runs.
    Result<std::string> token = Security::Encrypt(std::to_string(userID) + "|" + deviceID + "|" + std::string(PRODUCT),
                                                  std::string_view(passKey));
    if (!token) {
        Log::Error("Communication token could not be made: " + token.Error());
        // A token made with an earlier key must not stay in use, so it is emptied and both login
        // flags fall with it.
        communicationToken.clear();
        loggedIn = loginConfirmed = false;
        return;
    }
    communicationToken = std::move(token).Value();
    loggedIn = true;
    loginConfirmed = true;
}

// An empty name asks for the remembered one: account 7 gets the value of "ScreenNameForID7", or
// "Anonymous" if there is none. The result is written back under userID, which must therefore be
// set first.
void MasterController::setScreenName(const std::string& sName) {
    std::string name = sName;
    if (name.empty()) {
        const std::string key = ScreenNameKey(userID);
        name = GamePrefs().HasKey(key) ? GamePrefs().GetString(key, "Unknown") : "Anonymous";
    }
    screenName = name;
    GamePrefs().SetString(ScreenNameKey(userID), screenName);
}

void MasterController::testLoginStatus() {
    if (communicationToken.empty() || userID == 0) {
        logout();
        return;
    }
    if (CheckInFlight()) return;
    StartCoroutine(PasskeyCheck(session_));
}

Task MasterController::PasskeyCheck(uint64_t session) {
    HttpClient* http = HttpClient::Current();
    Result<HttpFormFields> form = AccountAnswers::SessionForm(*this);
    if (!http || !form) {
        loginConfirmed = false;
        Log::Warning("Could not verify logged in status!");
        co_return;
    }
    check_ = http->Send(
        HttpRequest::FormPost(SERVER_URL + "/AccountScripts/passkeyLogin.php", *form, AccountAnswers::kMaxAnswerBytes));
    const HttpResponse response = co_await AwaitRequest{check_};
    check_ = {};
    // Without this test a late answer could put the old account's key into the new session, or log
    // the new one out.
    if (session != session_) co_return; // signed out or in again meanwhile
    if (response.isNetworkError || response.isHttpError) {
        Log::Info("Error Response: " + response.error);
        // A server that cannot be reached has not refused the key: loggedIn stays set, so Update
        // asks again after the next interval.
        loginConfirmed = false;
        Log::Warning("Could not verify logged in status!");
        co_return;
    }
    const PasskeyAnswer answer = AccountAnswers::ReadPasskeyAnswer(response.body);
    if (answer.valid) {
        if (updatePasskey(answer.newKey)) co_return;
        // A "yes" without a usable key proves nothing: keep the key we hold and ask again later.
        loginConfirmed = false;
        Log::Warning("Could not verify logged in status!");
        co_return;
    }
    loginConfirmed = false;
    Log::Info("Could not verify logged in status -> logging out...");
    logout();
}

// Must run before ClearSession, which empties the token and number used here. Nothing waits for
// the answer, so the session ends locally even when the server is not told.
void MasterController::SendLogout() {
    HttpClient* http = HttpClient::Current();
    if (!http || communicationToken.empty() || userID <= 0) return;
    Result<HttpFormFields> form = AccountAnswers::SessionForm(*this);
    if (!form) return;
    // Only logged: the callback holds nothing of this object, so it may land after any scene change.
    (void)http->PostForm(SERVER_URL + "/AccountScripts/logout.php", *form, {}, [](const HttpResponse& r) {
        if (r.isNetworkError || r.isHttpError) Log::Info("Error Response: " + r.error);
        if (!r.isNetworkError && !r.isHttpError && r.body == "1") Log::Info("Logout Success!");
        else Log::Info("Was not able to log out on server. Account may have to wait 2 mins to log back in.");
    });
}

void MasterController::ClearSession() {
    // Raised before the cancel, so a check that still resumes finds a different number and stops.
    ++session_;
    check_.Cancel();
    check_ = {};
    loggedIn = false;
    loginConfirmed = false;
    communicationToken.clear();
    passKey.clear();
    if (GamePrefs().HasKey("PassKey")) GamePrefs().DeleteKey("PassKey");
    // Only the number in memory goes. The stored "UserID" remains, but without "PassKey" the next
    // loadData makes no token from it.
    userID = 0;
}

void MasterController::logout() {
    SendLogout();
    ClearSession();
    if (Engine* e = Engine::Current()) e->LoadScene(loginScene);
}

// Ends the session as logout does but loads no scene, leaving that to the caller.
void MasterController::EndSession() {
    SendLogout();
    ClearSession();
}

// Each unit is taken from what the larger one leaves: 3725 gives 1 hour, then 125 left, 2 minutes
// and 5 seconds, so " 1 Hr 2 Mins 5 Secs ". Once a larger unit shows, the smaller ones follow even
// at zero: 3600 gives " 1 Hr 0 Mins 0 Secs ". Zero seconds gives a single space.
std::string MasterController::secondsToTimeString(float seconds) {
    const int64_t hours = static_cast<int64_t>(std::floor(seconds / 3600.0f));
    const float afterHours = seconds - static_cast<float>(hours) * 3600.0f;
    const int64_t minutes = static_cast<int64_t>(std::floor(afterHours / 60.0f));
    const int64_t secs = static_cast<int64_t>(std::nearbyint(afterHours - static_cast<float>(minutes) * 60.0f));
    const auto minuteText = [&] { return std::to_string(minutes) + (minutes == 1 ? " Min " : " Mins "); };
    std::string text = " ";
    if (hours > 0) text += std::to_string(hours) + (hours == 1 ? " Hr " : " Hrs ") + minuteText();
    else if (minutes > 0) text += minuteText();
    if (hours > 0 || minutes > 0 || secs > 0) text += std::to_string(secs) + (secs == 1 ? " Sec " : " Secs ");
    return text;
}

int64_t MasterController::getEpochTimeNow() {
    // The result is 28800 below std::time's count, so 1000000 becomes 971200. Compare it only with
    // values from this same function.
    constexpr int64_t kEpochOffset = 8 * 3600;
    return static_cast<int64_t>(std::time(nullptr)) - kEpochOffset;
}

void EndAccountSessionForReset() {
    if (MasterController* account = MasterController::SharedInstance()) account->EndSession();
}

} // namespace bakery
