/*
 * Common ground for the animation tests: controllers are loaded from JSON, animators play them,
 * and a recorder on the same object writes the events it receives to a journal. Tests compare that
 * journal with the calls they expect, in order.
 */
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "platform/system/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/AnimationTypes.h"
#include "platform/anim/Animator.h"

namespace bakery::test {

// Receives animation events and writes them to a journal as "method:argument".
class EventRecorder : public Component {
public:
    // Has to be set before the first event arrives, because the handlers write through it without
    // a check. AddRecorder points it at the test's own journal.
    std::vector<std::string>* journal = nullptr;
    void Mark(const std::string& s) { journal->push_back("Mark:" + s); }
    void Count(int i) { journal->push_back("Count:" + std::to_string(i)); }
    void Flag(bool b) { journal->push_back(std::string("Flag:") + (b ? "true" : "false")); }
    void Fraction(float f) { journal->push_back("Fraction:" + std::to_string(f)); }
    void Hide() {
        journal->push_back("Hide");
        // The entry is written first; hiding the object can end the play that is still handing out
        // this frame's events.
        GetGameObject()->SetActive(false);
    }
};

void RegisterEventRecorder(TypeRegistry& registry);

struct AnimTest : EngineTest {
    AnimTest() {
        Log::SetEcho(false);
        RegisterAnimationTypes(TypeRegistry::Global());
        RegisterEventRecorder(TypeRegistry::Global());
    }

    void Load(const std::string& file, const std::string& text) {
        // A failed ASSERT_EQ returns from Load only, so the calling test goes on without the
        // controller.
        ASSERT_EQ(AnimationLibrary::Global().AddFromJson(file, text), "");
    }

    // An animator bound before it is first shown, so showing starts its default state.
    Animator* MakeAnimator(const std::string& objectName, const std::string& controllerName) {
        GameObject* o = scene.CreateObject(objectName);
        o->SetActive(false);
        auto* a = o->AddComponent<Animator>();
        a->controller = controllerName;
        o->SetActive(true);
        return a;
    }
    EventRecorder* AddRecorder(GameObject* o) {
        auto* r = o->AddComponent<EventRecorder>();
        r->journal = &journal;
        return r;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
};

} // namespace bakery::test
