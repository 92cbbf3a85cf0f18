/*
 * Plays the popup animation from content/animations/popup.json on a panel and checks its entry,
 * its rest and its exit. The fixture loads that file and builds an inactive panel with a listener
 * and an Animator; a test starts the entry by activating the panel. The tests then advance the
 * engine by fixed spans and read the state name, the alpha and the scale, while the listener
 * counts how often the exit has ended.
 */
#include <fstream>
#include <sstream>

#include "platform/anim/AnimFixture.h"
#include "platform/data/TypeBuilder.h"
#include "platform/ui/CanvasGroup.h"

namespace bakery::test {
namespace {

// Stands in for the popup manager: counts closings and, when told to, hides the
// panel and shows it again at once, as showing the next queued message does.
class ExitListener : public Component {
public:
    int exits = 0;
    bool showNext = false;
    void invokeEvent() {
        ++exits;
        if (!showNext) return;
        // Both calls run inside the event callback, so the panel restarts while the engine is
        // still in the frame that ended the exit.
        GetGameObject()->SetActive(false);
        GetGameObject()->SetActive(true);
    }
};

struct PopupAnimationTest : AnimTest, ::testing::Test {
    PopupAnimationTest() {
        Register<ExitListener>(TypeRegistry::Global(), "ExitListener")
            .Method("invokeEvent", &ExitListener::invokeEvent);
        std::ifstream in(std::string(BAKERY_SOURCE_DIR) + "/content/animations/popup.json");
        std::stringstream text;
        text << in.rdbuf();
        Load("popup.json", text.str());
        panel = scene.CreateObject("Popup");
        // Kept inactive while the components are added and the controller is named, so nothing
        // plays until a test activates the panel.
        panel->SetActive(false);
        listener = panel->AddComponent<ExitListener>();
        anim = panel->AddComponent<Animator>();
        anim->controller = "popup";
    }
    // The fixture adds no CanvasGroup itself, so read this only after the panel has been
    // activated.
    float Alpha() const { return panel->GetComponent<CanvasGroup>()->GetAlpha(); }
    GameObject* panel;
    ExitListener* listener;
    Animator* anim;
};

TEST_F(PopupAnimationTest, EntersRestsAndClosesWithOneEndEvent) {
    panel->SetActive(true);
    EXPECT_EQ(anim->CurrentStateName(), "Enter");
    EXPECT_EQ(panel->rect.LocalScale(), Vec2(0.8f, 0.8f));
    EXPECT_FLOAT_EQ(Alpha(), 0);
    // Half of a linear fade over 0.25 s gives alpha 0.5, while the scale is already past 0.9, the
    // midpoint between 0.8 and 1.
    engine.RunFor(0.125, 0.025f);
    EXPECT_NEAR(Alpha(), 0.5f, 1e-3);
    EXPECT_GT(panel->rect.LocalScale().x, 0.9f); // eased out: most of the growth comes first
    engine.RunFor(0.2);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_EQ(panel->rect.LocalScale(), Vec2(1, 1));
    EXPECT_FLOAT_EQ(Alpha(), 1);

    anim->SetTrigger("Exit");
    engine.RunFor(0.1);
    EXPECT_EQ(anim->CurrentStateName(), "Exit");
    // Entering the Exit state uses the trigger up. The clip is still running after 0.1 s and over
    // by 0.2 s, so the count goes from 0 to 1 in the second span.
    EXPECT_FALSE(anim->IsTriggerSet("Exit"));
    EXPECT_EQ(listener->exits, 0);
    engine.RunFor(0.1);
    EXPECT_EQ(listener->exits, 1);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_EQ(panel->rect.LocalScale(), Vec2(0.8f, 0.8f));
    engine.RunFor(1);
    EXPECT_EQ(listener->exits, 1);
}

// Two quick presses set "Exit" twice; the popup shown next must still play its
// entry and stay on screen.
TEST_F(PopupAnimationTest, PopupShownAgainPlaysItsEntryDespiteASecondExit) {
    listener->showNext = true;
    panel->SetActive(true);
    engine.RunFor(0.5);
    anim->SetTrigger("Exit");
    engine.RunFor(0.05);
    // Set while the Exit state is already playing, so no transition uses it up. If it outlived the
    // restart it could close the new popup too and bring the count to 2.
    anim->SetTrigger("Exit");
    engine.RunFor(0.15);
    ASSERT_EQ(listener->exits, 1);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(anim->CurrentStateName(), "Enter");
    EXPECT_FLOAT_EQ(Alpha(), 0);
    engine.RunFor(1);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_EQ(listener->exits, 1);
}

TEST_F(PopupAnimationTest, DataCanDriveTheAnimatorByName) {
    const TypeInfo* type = TypeRegistry::Global().Find("Animator");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->fields.count("controller"), 1u);
    panel->SetActive(true);
    auto exit = TypeRegistry::Global().Bind(panel, "Animator", "SetTrigger", Argument::String("Exit"));
    ASSERT_TRUE(exit) << exit.Error();
    (*exit)();
    // No engine time passes in this test, so no transition can use the trigger and only
    // ResetTrigger clears it.
    EXPECT_TRUE(anim->IsTriggerSet("Exit"));
    auto play = TypeRegistry::Global().Bind(panel, "Animator", "Play", Argument::String("Idle"));
    ASSERT_TRUE(play) << play.Error();
    auto reset = TypeRegistry::Global().Bind(panel, "Animator", "ResetTrigger", Argument::String("Exit"));
    ASSERT_TRUE(reset) << reset.Error();
    (*play)();
    (*reset)();
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_FALSE(anim->IsTriggerSet("Exit"));
    for (const char* m : {"SetBoolTrue", "SetBoolFalse"}) {
        ASSERT_EQ(type->methods.count(m), 1u) << m;
        EXPECT_EQ(type->methods.find(m)->second.argument, Argument::Kind::String) << m;
    }
}

} // namespace
} // namespace bakery::test
