// Feeds arbitrary text to the scene loader and the template library. An input may
// hold a template and a scene separated by a line "===": the template is added as
// "Fuzzed", the scene loaded, and the scene text is also tried as the overrides of
// a run-time instance. Besides the sanitizers, it checks that a failed load leaves
// the scene as it was and reports one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/runtime/Engine.h"
#include "platform/system/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TypeBuilder.h"

namespace bakery {

enum class FuzzKind { A, B };
template <>
struct EnumNames<FuzzKind> {
    static constexpr std::pair<const char*, FuzzKind> members[] = {{"A", FuzzKind::A}, {"B", FuzzKind::B}};
};

namespace {

// Carries one field for each kind of value the loader must convert: numbers, text, an enum,
// vectors, colours, references and lists of references. The methods cover a call without an
// argument and one each for int, float, bool, string and enum.
class Probe : public Component {
public:
    int count = 0;
    float speed = 0;
    bool open = false;
    std::string text;
    FuzzKind kind = FuzzKind::A;
    Vec2 offset;
    Color tint;
    Ref<GameObject> target;
    Ref<Probe> peer;
    std::vector<Ref<GameObject>> items;
    std::vector<Ref<Probe>> peers;
    Event<> onClick;

    void Ping() {}
    void SetCount(int v) { count = v; }
    void SetSpeed(float v) { speed = v; }
    void SetOpen(bool v) { open = v; }
    void SetText(const std::string& v) { text = v; }
    void SetKind(FuzzKind k) { kind = k; }
};

// A second component type, so that an object can exist without a Probe and a reference to a Probe
// can meet one that has none.
class Label : public Component {
public:
    std::string text;
};

void Setup() {
    Log::SetEcho(false);
    Register<Probe>(TypeRegistry::Global(), "Probe")
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("open", &Probe::open)
        .Field("text", &Probe::text)
        .Field("kind", &Probe::kind)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("target", &Probe::target)
        .Field("peer", &Probe::peer)
        .Field("items", &Probe::items)
        .Field("peers", &Probe::peers)
        .Field("onClick", &Probe::onClick)
        .Property<Ref<GameObject>>("follow", [](Probe& p, const Ref<GameObject>& r) { p.target = r; })
        .Method("Ping", &Probe::Ping)
        .Method("SetCount", &Probe::SetCount)
        .Method("SetSpeed", &Probe::SetSpeed)
        .Method("SetOpen", &Probe::SetOpen)
        .Method("SetText", &Probe::SetText)
        .Method("SetKind", &Probe::SetKind);
    // The "Row" template is fixed and gives the overrides something known to act on: a Probe whose
    // target is named as "Title", and a child of that name holding a Label.
    Register<Label>(TypeRegistry::Global(), "Label").Field("text", &Label::text);
    (void)TemplateLibrary::Global().Add("Row", R"({"name": "Row", "components": [{"type": "Probe", "target": "Title"}],
        "children": [{"name": "Title", "components": [{"type": "Label", "text": "?"}]}]})",
                                        "Row.json");
}

size_t CountObjects(const Scene& scene) {
    size_t n = 0;
    scene.Walk(true, [&](GameObject*) {
        ++n;
        return true;
    });
    return n;
}

// A successful result is accepted as it is. A failure must carry a message that is not empty and
// has no line break, and the scene must hold as many objects as before; the comparison is by
// number only, so changed fields on existing objects are not looked at.
void CheckFailure(bool ok, const std::string& error, size_t before, const Scene& scene) {
    if (ok) return;
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    if (CountObjects(scene) != before) std::abort();
}

} // namespace
} // namespace bakery

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace bakery;
    // The type registry and the template library are global and outlive each input, so the static
    // initializer runs Setup once per process, on the first input.
    static bool ready = (Setup(), true);
    (void)ready;
    Log::Clear();

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view scenePart = input;
    const size_t split = input.find("\n===\n");
    TemplateLibrary& templates = TemplateLibrary::Global();
    if (split != std::string_view::npos) {
        (void)templates.Add("Fuzzed", input.substr(0, split), "Fuzzed.json");
        // The separator is five characters long, line breaks included. For "{}\n===\n[]" split is
        // 2, the template is "{}" and the scene text starts at 7. Without a separator the whole
        // input is the scene.
        scenePart = input.substr(split + 5);
    }

    Engine engine;
    Scene& scene = engine.ResetScene("Fuzz");
    GameObject* holder = scene.CreateObject("Holder");

    // Taken again before each step, because a load or instance that succeeded has added objects of
    // its own.
    size_t before = CountObjects(scene);
    const Status r = SceneLoader::Load(scene, scenePart, "Fuzz.json");
    CheckFailure(r.Ok(), r.Error(), before, scene);

    before = CountObjects(scene);
    // Runs whether or not the load above succeeded, so text that is no valid scene is still tried
    // as overrides.
    Result<GameObject*> row = templates.Instantiate("Row", *holder, scenePart);
    CheckFailure(row.Ok(), row.Error(), before, scene);

    // The result of Add was dropped, so this lookup decides whether there is a template to build.
    // It is placed directly under the scene without overrides. Afterwards the name is given "{}",
    // since the library would otherwise carry this input's template into the next run.
    if (templates.Has("Fuzzed")) {
        before = CountObjects(scene);
        Result<GameObject*> fuzzed = templates.Instantiate("Fuzzed", scene, {});
        CheckFailure(fuzzed.Ok(), fuzzed.Error(), before, scene);
        (void)templates.Add("Fuzzed", "{}", "Fuzzed.json");
    }

    // Press every button once, then let a frame run and tear everything down.
    for (Probe* p : scene.FindAll<Probe>(true)) p->onClick.Raise();
    // Nothing is compared after this point: a fault in the listeners, the frame or the teardown of
    // the local engine shows only as a crash or a sanitizer report.
    engine.Step(1.0f / 60.0f);
    return 0;
}
