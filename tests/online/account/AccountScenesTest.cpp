/*
 * Loads the game's own sign-in and signed-in scene files and checks that their components find the
 * objects they refer to. A panel or field renamed in the JSON then fails here and not as an empty
 * reference in the running game.
 */
#include <gtest/gtest.h>

#include "core/GameContentFixture.h"
#include "online/account/AccountHome.h"
#include "online/account/LoginManager.h"
#include "online/account/MasterController.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/InputField.h"

using namespace bakery;
using namespace bakery::test;

namespace {

struct SceneFile : ContentSession {
    // Hands back the loader's status, so that a failing test can print the reason.
    Status Load(const std::string& name) {
        return SceneLoader::Load(scene, ReadContentFile(ContentPath("scenes/main/" + name)), name,
                                 TemplateLibrary::Global());
    }
};

} // namespace

TEST(AccountScenes, TheSignInSceneIsWiredToEveryPanelAndField) {
    SceneFile t;
    const Status r = t.Load("LoginFNKScene.json");
    ASSERT_TRUE(r.Ok()) << r.Error();
    auto* login = t.scene.FindFirst<LoginManager>(true);
    ASSERT_NE(login, nullptr);
    EXPECT_NE(t.scene.FindFirst<MasterController>(true), nullptr);
    for (const Ref<GameObject>* panel :
         {&login->uiLogin, &login->uiNotVerified, &login->uiLoading, &login->uiConnectionFailed, &login->uiServerError})
        EXPECT_NE(panel->Get(), nullptr);
    // Asserted and not just expected, because the next line reaches through the reference.
    ASSERT_NE(login->passwordEntry.Get(), nullptr);
    EXPECT_TRUE(login->passwordEntry->hideText) << "the password never shows on screen";
    EXPECT_FALSE(login->emailEntry->hideText);
    EXPECT_NE(login->emailProblemText.Get(), nullptr);
    EXPECT_NE(login->passwordProblemText.Get(), nullptr);
    // The test steps no frame before this, so the form has to be the panel that is up as soon as
    // the scene is loaded.
    EXPECT_EQ(login->State(), LoginManager::uiStateEnum::Login);
    EXPECT_TRUE(login->uiLogin->ActiveSelf());
    EXPECT_FALSE(login->uiLoading->ActiveSelf());
}

TEST(AccountScenes, TheSignedInSceneGreetsThePlayer) {
    SceneFile t;
    const Status r = t.Load("MainScene.json");
    ASSERT_TRUE(r.Ok()) << r.Error();
    auto* home = t.scene.FindFirst<AccountHome>(true);
    ASSERT_NE(home, nullptr);
    // Gives the component a frame in which to start and write its greeting.
    t.engine.Step(0.016f);
    ASSERT_NE(home->welcomeText.Get(), nullptr);
    EXPECT_EQ(home->welcomeText->GetText(), "Welcome back, baker!");
    EXPECT_EQ(home->gameScene, "Main");
}
