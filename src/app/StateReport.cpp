/*
 * Builds the JSON snapshot of a running game: scene and clock, the object tree, then the keyboard
 * and pad focus. Tree walks the objects depth first from each root, and the game's own reporters
 * add to the finished report at the end. An active scene must exist, as it is used without a test.
 */
#include "app/StateReport.h"

#include "app/Game.h"
#include "platform/runtime/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/FocusManager.h"
#include "platform/ui/Label.h"

namespace bakery {
namespace {

nlohmann::json Tree(const GameObject& o) {
    nlohmann::json j;
    j["name"] = o.name;
    // Tag, components, text and children appear just where an object has them, so a reader must
    // allow for missing keys.
    if (!o.tag.empty()) j["tag"] = o.tag;
    j["active"] = o.ActiveInHierarchy();
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : o.Components()) {
        const TypeInfo* t = TypeRegistry::Global().TypeOf(*c);
        // A type the registry does not know still takes its place in the list.
        comps.push_back(t ? t->name : "?");
    }
    if (!comps.empty()) j["components"] = comps;
    if (auto* l = o.GetComponent<Label>()) j["text"] = l->GetText();
    if (o.ChildCount() > 0) {
        nlohmann::json kids = nlohmann::json::array();
        for (const auto& k : o.Children()) kids.push_back(Tree(*k));
        j["children"] = kids;
    }
    return j;
}

} // namespace

nlohmann::json StateReport(Game& game) {
    Engine& e = game.GetEngine();
    nlohmann::json j;
    j["scene"] = e.ActiveScene()->Name();
    j["time"] = e.Clock().time;
    j["frame"] = e.Clock().frame;
    nlohmann::json roots = nlohmann::json::array();
    for (const auto& r : e.ActiveScene()->Roots()) roots.push_back(Tree(*r));
    j["objects"] = roots;
    // What a keyboard or a pad can reach now, in reading order, and where it is.
    FocusManager& focus = game.focus();
    const GameObject* focused = focus.FocusedObject();
    // The key is there even with nothing focused; its value is then null.
    j["focus"] = focused ? nlohmann::json(focused->Path()) : nlohmann::json();
    nlohmann::json reachable = nlohmann::json::array();
    for (const auto& c : focus.Candidates()) reachable.push_back(c.object->Path());
    j["focusable"] = reachable;
    // Reporters get the whole report by reference and run last, so a key they set replaces one of
    // the same name above.
    for (const auto& reporter : game.StateReporters()) reporter(j);
    return j;
}

} // namespace bakery
