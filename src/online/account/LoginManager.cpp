/*
 * Takes the player from a typed e-mail and password to the next scene. A press checks both fields,
 * submitLoginToServer starts the LoginRequest coroutine, and ApplyLoginAnswer turns the server's
 * status into a session, another panel or messages at the fields. The session itself lives in
 * MasterController, which is filled in a fixed order before the scene loads. If it already holds a
 * token and an account number, Start skips the form.
 */
#include "online/account/LoginManager.h"

#include "online/Security.h"
#include "online/account/AccountAnswers.h"
#include "online/account/MasterController.h"
#include "online/account/RegexUtilities.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/AwaitRequest.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/Settings.h"
#include "platform/system/Browser.h"
#include "platform/system/Log.h"

#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "core/GamePrefs.h"
#include "platform/storage/PreferenceStore.h"

namespace bakery {

namespace {

std::string TextOf(const Ref<InputField>& field) {
    const InputField* f = field.Get();
    return f ? f->GetText() : std::string();
}

// nullptr hides the label.
void Problem(const Ref<Label>& label, const char* text) {
    Label* l = label.Get();
    if (!l) return;
    if (text) l->SetText(text);
    l->GetGameObject()->SetActive(text != nullptr);
}

bool IsUnreservedForUrl(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Works on unsigned bytes, so values above 127 still give table indexes from 0 to 15. '@' (0x40)
// becomes %40, and '+' becomes %2B because a query may read a bare plus as a space.
std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (IsUnreservedForUrl(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace

// Hides all panels before showing the matching one, so an object that fills two slots ends up
// visible when either matches. Undefined matches none and leaves them all hidden.
void LoginManager::SetState(uiStateEnum state) {
    uiState_ = state;
    const std::pair<const Ref<GameObject>*, uiStateEnum> panels[] = {
        {&uiLogin, uiStateEnum::Login},
        {&uiNotVerified, uiStateEnum::NotVerified},
        {&uiLoading, uiStateEnum::Loading},
        {&uiConnectionFailed, uiStateEnum::ConnectionFailed},
        {&uiServerError, uiStateEnum::ServerError}};
    for (const auto& [panel, s] : panels)
        if (GameObject* o = panel->Get()) o->SetActive(false);
    for (const auto& [panel, s] : panels)
        if (GameObject* o = panel->Get(); o && s == state) o->SetActive(true);
}

void LoginManager::Start() {
    // The account is looked up when the timer fires, so a session loaded in the meantime counts.
    // The server is not asked here; MasterController's periodic check does that later.
    Invoke(0.25f, [this] {
        MasterController* account = MasterController::SharedInstance();
        if (!account || account->communicationToken.empty() || account->userID == 0) return;
        Log::Info("Auto login '" + account->screenName + "'...");
        startGameLoading();
    });
}

void LoginManager::ShowProblems(const char* email, const char* password) {
    Problem(emailProblemText, email);
    Problem(passwordProblemText, password);
}

// Both fields are judged on each press so that both messages can show together, and emailOk
// carries the first verdict to the password branch, which alone submits. The length is counted in
// bytes and must exceed 6: "abcdef" is refused, "abcdefg" goes through.
void LoginManager::buttonLoginPressed() {
    const std::string email = TextOf(emailEntry);
    const std::string password = TextOf(passwordEntry);
    bool emailOk = false;
    if (email.empty()) {
        Problem(emailProblemText, "What is your e-mail address?");
    } else if (RegexUtilities().IsValidEmail(email)) {
        Problem(emailProblemText, nullptr);
        emailOk = true;
    } else {
        Problem(emailProblemText, "Invalid e-mail address.");
    }
    if (password.empty()) {
        Problem(passwordProblemText, "What is your password?");
    } else if (password.size() > 6) {
        Problem(passwordProblemText, nullptr);
        if (emailOk) submitLoginToServer();
    } else {
        Problem(passwordProblemText, "Must be more than 6 characters!");
    }
}

void LoginManager::submitLoginToServer() {
    if (sending_) return;
    // Set before the coroutine starts, when login_ does not yet hold a request. LoginRequest has
    // to clear it on its early exit as well as after the answer, or later presses would send
    // nothing until OnDisable.
    sending_ = true;
    StartCoroutine(LoginRequest(TextOf(emailEntry), TextOf(passwordEntry)));
}

// The texts are taken by value because the coroutine goes on after its caller has returned;
// references to the caller's temporaries would dangle past the co_await.
Task LoginManager::LoginRequest(std::string email, std::string password) {
    MasterController* account = MasterController::SharedInstance();
    HttpClient* http = HttpClient::Current();
    const std::string deviceID = account ? account->deviceID : GamePrefs().GetString("DeviceID");
    Result<HttpFormFields> form = AccountAnswers::LoginForm(email, password, deviceID);
    if (!http || !form) {
        sending_ = false;
        Log::Info("WWW Error: " + std::string(form ? "no network service in this run" : form.Error()));
        SetState(uiStateEnum::ConnectionFailed);
        co_return;
    }
    const std::string server = account ? account->SERVER_URL : Settings::Current().AccountServer();
    login_ = http->Send(
        HttpRequest::FormPost(server + "/AccountScripts/login.php", *form, AccountAnswers::kMaxAnswerBytes));
    const HttpResponse response = co_await AwaitRequest{login_};
    // Both are released before the answer is judged, so the form can be sent again whatever the
    // result.
    login_ = {};
    sending_ = false;
    if (response.isNetworkError || response.isHttpError) {
        Log::Info("WWW Error: " + response.error);
        SetState(uiStateEnum::ConnectionFailed);
        co_return;
    }
    Result<LoginAnswer> answer = AccountAnswers::ReadLoginAnswer(response.body);
    if (!answer) {
        Log::Error("Login answer could not be read: " + answer.Error());
        co_return;
    }
    ApplyLoginAnswer(*answer, response.body);
}

void LoginManager::ApplyLoginAnswer(const LoginAnswer& answer, const std::string& rawBody) {
    const std::string& s = answer.status;
    if (s == "700") {
        MasterController* account = MasterController::SharedInstance();
        // Text that is not a whole number, such as "12x", comes back as 0 and is refused below
        // together with a missing number.
        const int32_t id = AccountAnswers::ParseUserId(answer.userid);
        // The key and number are checked before anything is written, so a bad answer
        // cannot leave a half-stored account behind.
        if (!account || id <= 0 || !MasterController::IsUsableKey(answer.passkey)) {
            Log::Warning("Server Returned Error: login answer without a usable account number or pass key");
            SetState(uiStateEnum::ServerError);
            return;
        }
        Log::Info("Login Success!");
        // The order matters: updatePasskey puts the account number into the token and
        // setScreenName files the name under it, so userID is set before both. For account 42 the
        // name goes to "ScreenNameForID42".
        account->BeginSession();
        account->userID = id;
        GamePrefs().SetInt("UserID", id);
        if (!account->updatePasskey(answer.passkey)) {
            SetState(uiStateEnum::ServerError);
            return;
        }
        // The key has just come from the server, so the next check waits a full interval.
        account->pingTimer = 0;
        account->setScreenName(answer.screenname);
        startGameLoading();
    } else if (s == "600") {
        Log::Warning("Server Returned Error: NOT_VERIFIED");
        SetState(uiStateEnum::NotVerified);
    } else if (s == "500") {
        Log::Warning("Server Returned Error: FAIL_LONG");
        ShowProblems("Too many failed login attempts!", "Try again in 24 hours...");
    } else if (s == "400") {
        Log::Warning("Server Returned Error: FAIL_SHORT");
        ShowProblems("Too many failed login attempts!", "Try again in 2 minutes...");
    } else if (s == "300") {
        Log::Warning("Server Returned Error: OCCUPIED");
        ShowProblems("User already logged in!", "Try again in 2 minutes...");
    } else if (s == "200") {
        Log::Warning("Server Returned Error: INVALID_PASSWORD");
        // The null hides an e-mail message left over from an earlier attempt.
        ShowProblems(nullptr, "Incorrect Password!");
    } else if (s == "100") {
        Log::Warning("Server Returned Error: NOT_FOUND");
        ShowProblems("Account not found!", nullptr);
    } else {
        Log::Error("Server Returned Unknown Response??");
        // The raw answer is cipher text of the account's data; only its length is logged.
        Log::Info("WWW Ok!: " + Security::Masked(rawBody));
        SetState(uiStateEnum::ServerError);
    }
}

void LoginManager::startGameLoading() {
    SetState(uiStateEnum::Loading);
    // The loading panel shows for a second first. nextScene is read when the timer fires, so a
    // change made during the wait still counts.
    Invoke(1.0f, [this] {
        if (Engine* e = Engine::Current()) e->LoadScene(nextScene);
    });
}

void LoginManager::buttonCreateAccountPressed() { Browser::Open(Settings::Current().AccountWeb() + "/account/join/"); }

void LoginManager::buttonForgotPasswordPressed() {
    // Without the encoding, an '&' or '#' in the typed text would end the value early. An empty
    // field leaves the value empty.
    Browser::Open(Settings::Current().AccountWeb() + "/account/forgot/?e=" + PercentEncode(TextOf(emailEntry)));
}

void LoginManager::buttonOpenVerifyPagePressed() {
    Browser::Open(Settings::Current().AccountWeb() + "/account/verify.php");
}

} // namespace bakery
