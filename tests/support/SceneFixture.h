/*
 * Gives scene-loading tests an engine, a scene and two component types to load into. The fixture
 * registers the types and points a global journal at its own vector. Widgets then write their
 * lifecycle there as they pass through it, while calls to their methods are kept on the widget
 * itself. Tests load JSON into the scene, look widgets up by path and compare the recorded text.
 */
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/Engine.h"
#include "platform/system/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TypeBuilder.h"
#include "support/GlobalStateGuard.h"

namespace bakery {

enum class Flavor { Plain, Chocolate, Berry };

// Lists the text names for Flavor, so that data can say "Berry" rather than a number.
template <>
struct EnumNames<Flavor> {
    static constexpr std::pair<const char*, Flavor> members[] = {
        {"Plain", Flavor::Plain}, {"Chocolate", Flavor::Chocolate}, {"Berry", Flavor::Berry}};
};

namespace test {

// Where the probe components write what they saw; set by the fixture.
inline std::vector<std::string>* g_journal = nullptr;

// A null object reads as "null", so an unresolved reference can be checked as plain text.
inline std::string PathOf(const GameObject* o) { return o ? o->Path() : "null"; }

// A component with a field of every kind the data can set, and methods of every
// argument kind, recording its lifecycle and what its references point at.
class Widget : public Component {
public:
    int count = 0;
    float speed = 0;
    bool open = false;
    std::string label;
    Flavor flavor = Flavor::Plain;
    Vec2 offset;
    Color tint;
    Ref<GameObject> target;
    Ref<Widget> peer;
    std::vector<Ref<GameObject>> items;
    Event<> onClick;
    std::string followed; // set through a property, after its reference resolved
    std::vector<std::string> calls;

    void Awake() override {
        // Writes the references as they stand at this moment, which shows whether they were
        // resolved before Awake ran.
        Note("Awake target=" + PathOf(target.Get()) + " peer=" + (peer ? PathOf(peer->GetGameObject()) : "null"));
    }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Ping() { calls.push_back("Ping"); }
    void SetCount(int v) { calls.push_back("SetCount " + std::to_string(v)); }
    // std::to_string prints six decimals, so 1.5 is recorded as "SetSpeed 1.500000".
    void SetSpeed(float v) { calls.push_back("SetSpeed " + std::to_string(v)); }
    void SetOpen(bool v) { calls.push_back(std::string("SetOpen ") + (v ? "true" : "false")); }
    void SetLabel(const std::string& v) { calls.push_back("SetLabel " + v); }
    // The flavour is recorded by number: Berry gives "Pick 2".
    void Pick(Flavor f) { calls.push_back("Pick " + std::to_string(int(f))); }

private:
    // Lines take the form "Box.OnEnable" for an object named Box. Without a fixture the journal is
    // null and nothing is written.
    void Note(const std::string& what) {
        if (g_journal) g_journal->push_back(GetGameObject()->name + "." + what);
    }
};

// A second type, so component references can miss.
class Badge : public Component {
public:
    std::string text;
};

// The strings are the names that JSON data must use. A new Widget field or method has to be added
// here before data can reach it.
inline void RegisterTestTypes(TypeRegistry& registry) {
    Register<Widget>(registry, "Widget")
        .Field("count", &Widget::count)
        .Field("speed", &Widget::speed)
        .Field("open", &Widget::open)
        .Field("label", &Widget::label)
        .Field("flavor", &Widget::flavor)
        .Field("offset", &Widget::offset)
        .Field("tint", &Widget::tint)
        .Field("target", &Widget::target)
        .Field("peer", &Widget::peer)
        .Field("items", &Widget::items)
        .Field("onClick", &Widget::onClick)
        .Property<Ref<GameObject>>("follow", [](Widget& w, const Ref<GameObject>& r) { w.followed = PathOf(r.Get()); })
        .Method("Ping", &Widget::Ping)
        .Method("SetCount", &Widget::SetCount)
        .Method("SetSpeed", &Widget::SetSpeed)
        .Method("SetOpen", &Widget::SetOpen)
        .Method("SetLabel", &Widget::SetLabel)
        .Method("Pick", &Widget::Pick);
    Register<Badge>(registry, "Badge").Field("text", &Badge::text);
}

// A clean registry and template library per test, and an engine with an empty scene.
class SceneFixture : public ::testing::Test {
protected:
    // The members exist before this body runs, so the guard is already in place when the global
    // registry is changed.
    SceneFixture() {
        Log::SetEcho(false);
        RegisterTestTypes(TypeRegistry::Global());
        g_journal = &journal;
    }
    ~SceneFixture() override {
        // The scene is replaced while the journal is still connected, so notes made during this
        // step have somewhere to go. The pointer is cleared before the vector it refers to is
        // destroyed.
        engine.ResetScene("");
        g_journal = nullptr;
    }

    Status Load(const std::string& json, const std::string& file = "Test.json") {
        return SceneLoader::Load(scene, json, file);
    }
    void AddTemplate(const std::string& name, const std::string& json) {
        const Status added = TemplateLibrary::Global().Add(name, json, name + ".json");
        // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper,
        // not the test that called it.
        ASSERT_TRUE(added) << added.Error();
    }
    // Null means either that no object has this path or that the object has no Widget.
    Widget* W(const std::string& path) {
        GameObject* o = engine.ActiveScene()->Find(path);
        return o ? o->GetComponent<Widget>() : nullptr;
    }
    // A file that cannot be opened gives an empty string, not an error.
    static std::string ReadData(const std::string& relative) {
        std::ifstream in(std::string(BAKERY_SOURCE_DIR) + "/tests/data/" + relative);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    GlobalStateGuard guard; // first: made before and gone after everything below
    std::vector<std::string> journal;
    Engine engine;
    // Must stay below engine, since members are initialised in declaration order and this one
    // calls it.
    Scene& scene = engine.ResetScene("Test");
};

} // namespace test
} // namespace bakery
