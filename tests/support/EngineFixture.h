#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "support/GlobalStateGuard.h"

namespace bakery::test {

// Records every lifecycle call it receives into a shared journal.
class Probe : public Component {
public:
    explicit Probe(std::vector<std::string>* journal) : journal_(journal) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update(float) override {
        ++updates;
        if (logUpdates) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    int updates = 0;
    bool logUpdates = false;

private:
    void Note(const char* what) { journal_->push_back(GetGameObject()->name + "." + what); }
    std::vector<std::string>* journal_;
};

struct EngineTest {
    GlobalStateGuard guard;           // first: made before and gone after everything below
    std::vector<std::string> journal; // outlives the probes that write to it
    Engine engine;
    Scene& scene = engine.ResetScene("Test");
};

} // namespace bakery::test
