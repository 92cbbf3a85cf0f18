/*
 * Enters the account classes in a TypeRegistry, tying text names to their fields and methods. One
 * call to RegisterAccountTypes covers them all; a member left out of the chains here is not
 * registered by it.
 */
#include "online/account/AccountTypes.h"

#include "online/account/AccountHome.h"
#include "online/account/LoginManager.h"
#include "online/account/MasterController.h"
#include "platform/data/TypeBuilder.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

namespace bakery {

// The names are plain strings, so renaming a C++ member does not change them, and whatever looks a
// member up by text depends on the string staying the same.
void RegisterAccountTypes(TypeRegistry& registry) {
    // Only the scene name and logout are entered; session values such as userID and
    // communicationToken are not.
    Register<MasterController>(registry, "MasterController")
        .Field("loginScene", &MasterController::loginScene)
        .Method("logout", &MasterController::logout);
    Register<AccountHome>(registry, "AccountHome")
        .Field("welcomeText", &AccountHome::welcomeText)
        .Field("gameScene", &AccountHome::gameScene)
        .Method("ButtonPlay", &AccountHome::ButtonPlay)
        .Method("ButtonSignOut", &AccountHome::ButtonSignOut);
    // The panels, entry fields, labels and button handlers are entered, along with
    // startGameLoading. submitLoginToServer is left out: the registered way to it is
    // buttonLoginPressed, which checks the input first.
    Register<LoginManager>(registry, "LoginManager")
        .Field("uiLogin", &LoginManager::uiLogin)
        .Field("uiNotVerified", &LoginManager::uiNotVerified)
        .Field("uiLoading", &LoginManager::uiLoading)
        .Field("uiConnectionFailed", &LoginManager::uiConnectionFailed)
        .Field("uiServerError", &LoginManager::uiServerError)
        .Field("emailEntry", &LoginManager::emailEntry)
        .Field("passwordEntry", &LoginManager::passwordEntry)
        .Field("emailProblemText", &LoginManager::emailProblemText)
        .Field("passwordProblemText", &LoginManager::passwordProblemText)
        .Field("nextScene", &LoginManager::nextScene)
        .Method("buttonLoginPressed", &LoginManager::buttonLoginPressed)
        .Method("buttonCreateAccountPressed", &LoginManager::buttonCreateAccountPressed)
        .Method("buttonForgotPasswordPressed", &LoginManager::buttonForgotPasswordPressed)
        .Method("buttonReturnToLoginPressed", &LoginManager::buttonReturnToLoginPressed)
        .Method("buttonOpenVerifyPagePressed", &LoginManager::buttonOpenVerifyPagePressed)
        .Method("startGameLoading", &LoginManager::startGameLoading);
}

} // namespace bakery
