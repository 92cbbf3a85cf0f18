#pragma once
#include <cstdint>
#include <string>

#include "platform/net/RequestHandle.h"
#include "platform/runtime/Coroutine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace bakery {

class InputField;
class Label;
struct LoginAnswer;

// The login screen: the e-mail and password form and four panels for what the server
// said. One login request is in flight at a time; presses meanwhile send nothing.
class LoginManager : public Component {
public:
    enum class uiStateEnum : int32_t {
        Undefined = 0,
        Login = 1,
        NotVerified = 2,
        Loading = 3,
        ConnectionFailed = 4,
        ServerError = 5
    };

    Ref<GameObject> uiLogin;
    Ref<GameObject> uiNotVerified;
    Ref<GameObject> uiLoading;
    Ref<GameObject> uiConnectionFailed;
    Ref<GameObject> uiServerError;
    Ref<InputField> emailEntry;
    Ref<InputField> passwordEntry;
    Ref<Label> emailProblemText;
    Ref<Label> passwordProblemText;
    std::string nextScene = "MainScene";

    uiStateEnum State() const { return uiState_; }
    void SetState(uiStateEnum state);

    void Awake() override { SetState(uiStateEnum::Login); }
    void Start() override;
    // A hidden screen's request ends with it, so the next showing may send again.
    void OnDisable() override {
        login_.Cancel();
        login_ = {};
        sending_ = false;
    }

    void buttonLoginPressed();
    void buttonCreateAccountPressed();
    void buttonForgotPasswordPressed();
    void buttonReturnToLoginPressed() { SetState(uiStateEnum::Login); }
    void buttonOpenVerifyPagePressed();
    void submitLoginToServer();
    void startGameLoading();

    bool LoginInFlight() const { return login_.IsValid() && !login_.IsDone(); }
    // Applies one login answer as the status table says.
    void ApplyLoginAnswer(const LoginAnswer& answer, const std::string& rawBody);

private:
    Task LoginRequest(std::string email, std::string password);
    void ShowProblems(const char* email, const char* password);
    uiStateEnum uiState_ = uiStateEnum::Undefined;
    RequestHandle login_;
    bool sending_ = false;
};

} // namespace bakery
