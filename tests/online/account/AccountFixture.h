/*
 * Plays the account server and builds the client that is tested against it. AccountService answers
 * login, key check and logout under one mutex; unless an answer is forced, a check succeeds only
 * with a token made from the key last issued, and each success replaces that key. AccountSession
 * points the shared settings and store at its own objects; then StartAccount, StartLogin and
 * SignIn are called in that order, and Settle waits for the answers. Whatever an earlier run
 * should have left in the store has to be written before StartAccount, which reads it.
 */
#pragma once
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "online/OnlineFixture.h"
#include "online/Security.h"
#include "online/account/LoginManager.h"
#include "online/account/MasterController.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/Settings.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "support/EngineFixture.h"

namespace bakery::test {

// The account server as the wire describes it. One account, e-mail "baker@example.com",
// password "correct horse"; other addresses answer with the status named in them
// ("s600@example.com" gives "600").
struct AccountService {
    FakeServer server;
    // The handlers run on the server's threads and take this before they touch the fields below.
    // Tests take no lock, so they should use those fields only while no request is open.
    std::mutex mutex;
    int32_t userId = 42;
    // The spaces at both ends let a test see that the client trims the name before storing it.
    std::string screenName = "  Baker Bob  ";
    // Keys have 16 characters; the client refuses shorter and longer ones.
    std::string currentKey = "KEY0KEY0KEY0KEY0";
    int keysIssued = 0;
    std::string checkAnswer; // when set, the check answers this instead
    int logouts = 0;

    AccountService() {
        // The path has to match what the client sends to the letter, double slash included.
        server.On("//AccountScripts/login.php", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            const std::string email = Plain(FormField(req, "email"));
            const std::string password = Plain(FormField(req, "password"));
            nlohmann::json j;
            if (email == "baker@example.com" && password == "correct horse") {
                // Every value is a JSON string, the ID and the status included, so the client has
                // to parse the number itself.
                j = {{"status", "700"},
                     {"userid", std::to_string(userId)},
                     {"screenname", screenName},
                     {"passkey", currentKey}};
            } else if (email.starts_with("s") && email.size() > 4) {
                // Any address that starts with s and has at least five characters ends up here, so
                // addresses meant for another purpose must not start with s.
                j = {{"status", email.substr(1, 3)}};
            } else {
                // The known address with a wrong password and an unknown address get the same
                // status.
                j = {{"status", "200"}};
            }
            res.set_content(*Security::Encrypt(j.dump()), "text/plain");
        });
        server.On("//AccountScripts/passkeyLogin.php", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            // Comes before the token is examined, so a forced answer works with any key the client
            // holds, and currentKey and keysIssued stay as they are.
            if (!checkAnswer.empty()) {
                res.set_content(checkAnswer, "text/plain");
                return;
            }
            // Only the current key opens the token, so a client that missed a renewal gets "0".
            // Inside must be user ID, device ID and product, as in "42|<device>|amber-hollow".
            Result<std::string> token = Security::Decrypt(FormField(req, "communication_token"), currentKey);
            const std::string expected = Plain(FormField(req, "user_id")) + "|" + FormField(req, "device_id") +
                                         "|amber-hollow";
            if (!token || *token != expected || FormField(req, "product") != "amber-hollow") {
                res.set_content("0", "text/plain");
                return;
            }
            ++keysIssued;
            // Six letters and ten digits make 16 characters: the first check issues
            // NEWKEY1000000001. Counting up from a ten-digit number keeps the length the same.
            currentKey = "NEWKEY" + std::to_string(1000000000 + keysIssued);
            res.set_content("1|" + *Security::Encrypt(currentKey), "text/plain");
        });
        server.On("//AccountScripts/logout.php", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            ++logouts;
            res.set_content("1", "text/plain");
        });
    }
    static std::string Plain(const std::string& cipher) {
        // A value that cannot be decrypted becomes a text that matches no account, so a client
        // that forgot to encrypt gets an error status.
        Result<std::string> r = Security::Decrypt(cipher);
        return r ? *r : "(undecipherable)";
    }
};

// The account controller and the login screen in a scene, with the two scenes they
// open registered as empty ones, a real store and the service above.
struct AccountSession : EngineTest {
    AccountService service;
    std::string savedServer = Settings::Current().serverUrl;
    std::unique_ptr<PreferenceStore> store = std::make_unique<PreferenceStore>("");
    Network net{engine};
    MasterController* account = nullptr;
    LoginManager* login = nullptr;
    InputField* email = nullptr;
    InputField* password = nullptr;
    Label* emailProblem = nullptr;
    Label* passwordProblem = nullptr;
    std::vector<std::string> scenesOpened;

    AccountSession() {
        Log::SetEcho(false);
        PreferenceStore::SetCurrent(store.get());
        Settings::Current().serverUrl = service.server.Url();
        for (const char* name : {"LoginFNKScene", "MainScene"})
            engine.RegisterScene(name, [this, name](Scene&) {
                scenesOpened.push_back(name);
                return true;
            });
    }
    ~AccountSession() {
        // The scene is emptied while the store is still current, in case its components use it as
        // they go.
        engine.ResetScene("");
        Settings::Current().serverUrl = savedServer;
        PreferenceStore::SetCurrent(nullptr);
        Log::SetEcho(true);
    }

    void StartAccount() {
        account = engine.ActiveScene()->CreateObject("Account")->AddComponent<MasterController>();
        engine.Step(0.016f);
    }
    // On the active scene: a sign-out may have switched to a new one.
    void StartLogin() {
        GameObject* root = engine.ActiveScene()->CreateObject("Login");
        login = root->AddComponent<LoginManager>();
        // Names and references are paired by index, so both lists must keep the same order.
        const char* panels[] = {"Form", "NotVerified", "Loading", "Failed", "ServerError"};
        Ref<GameObject>* refs[] = {&login->uiLogin, &login->uiNotVerified, &login->uiLoading,
                                   &login->uiConnectionFailed, &login->uiServerError};
        for (int i = 0; i < 5; ++i) *refs[i] = Ref<GameObject>(root->CreateChild(panels[i]));
        email = root->CreateChild("Email")->AddComponent<InputField>();
        password = root->CreateChild("Password")->AddComponent<InputField>();
        emailProblem = root->CreateChild("EmailProblem")->AddComponent<Label>();
        passwordProblem = root->CreateChild("PasswordProblem")->AddComponent<Label>();
        login->emailEntry = Ref<InputField>(email);
        login->passwordEntry = Ref<InputField>(password);
        login->emailProblemText = Ref<Label>(emailProblem);
        login->passwordProblemText = Ref<Label>(passwordProblem);
        // Comes after the references are filled, because the state is shown by switching those
        // panels on and off.
        login->SetState(LoginManager::uiStateEnum::Login);
        engine.Step(0.016f);
    }
    bool Settle() { return Network::Settle(engine, net.http); }
    std::string EmailProblem() const {
        // A hidden label reads as "-", which keeps it apart from a visible label with no text.
        return emailProblem->GetGameObject()->ActiveSelf() ? emailProblem->GetText() : "-";
    }
    std::string PasswordProblem() const {
        return passwordProblem->GetGameObject()->ActiveSelf() ? passwordProblem->GetText() : "-";
    }
    void SignIn() {
        email->SetText("baker@example.com");
        password->SetText("correct horse");
        // Goes through the button, so the field checks run as they do for a player; both values
        // pass them.
        login->buttonLoginPressed();
        Settle();
    }
};

} // namespace bakery::test
