/*
 * Greets the player by the account's screen name, or as "baker" when there is no account or the
 * name is empty, and passes the two buttons on to the engine and MasterController.
 */
#include "online/account/AccountHome.h"

#include "online/account/MasterController.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Label.h"

namespace bakery {

void AccountHome::Start() {
    const MasterController* account = MasterController::SharedInstance();
    const std::string name = account && !account->screenName.empty() ? account->screenName : "baker";
    if (Label* l = welcomeText.Get()) l->SetText("Welcome back, " + name + "!");
}

void AccountHome::ButtonPlay() {
    if (Engine* e = Engine::Current()) e->LoadScene(gameScene);
}

void AccountHome::ButtonSignOut() {
    if (MasterController* account = MasterController::SharedInstance()) account->logout();
}

} // namespace bakery
