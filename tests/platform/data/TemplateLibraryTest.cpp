/*
 * Checks how object templates written in JSON become live objects, both from run-time Instantiate
 * calls and from scene files that name a template. The fixture supplies a scene, a loader and a
 * journal of component wake-ups, and the tests register templates first, then build instances and
 * compare pointers, values and the journal. Between them they pin down where a reference path
 * starts, which override wins when templates nest, and the exact message and lack of leftovers
 * when something fails.
 */
#include "platform/data/TemplateLibrary.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/SceneFixture.h"

namespace bakery::test {
namespace {

using V = std::vector<std::string>;

// A list row: its own references are relative to the row, "/" reaches the scene.
constexpr const char* kRow = R"({
  "name": "Row",
  "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 40]},
  "components": [{"type": "Widget", "target": "Title", "peer": ".", "items": ["/Shop"],
                  "onClick": [{"target": ".", "component": "Widget", "method": "SetLabel", "argument": "tapped"}]}],
  "children": [
    {"name": "Title", "components": [{"type": "Badge", "text": "?"}]},
    {"name": "Icon", "active": false, "components": [{"type": "Widget", "count": 1}]}
  ]
})";

// Shop and List carry no components, so the journal starts without entries from them, and Shop is
// the one scene root that exists before a test loads anything.
class TemplateLibraryTest : public SceneFixture {
protected:
    TemplateLibraryTest() {
        shop = scene.CreateObject("Shop");
        list = shop->CreateChild("List");
        AddTemplate("Row", kRow);
    }
    TemplateLibrary& library = TemplateLibrary::Global();
    GameObject* shop = nullptr;
    GameObject* list = nullptr;
};

TEST_F(TemplateLibraryTest, InstancesResolveTheirOwnReferencesAndWakeAfterThem) {
    GameObject* a = library.Instantiate("Row", *list).Value();
    // Override keys are paths from the instance's root, with "." for the root itself. This second
    // row changes one rect value, one text, one count and one active flag, while the first row
    // keeps the template's values for comparison.
    GameObject* b = library
                        .Instantiate("Row", *list, R"({
      ".": {"rect": {"anchoredPosition": [0, -40]}},
      "Title": {"components": {"Badge": {"text": "Bagel"}}},
      "Icon": {"active": true, "components": {"Widget": {"count": 5}}}
    })")
                        .Value();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Parent(), list);
    EXPECT_EQ(list->ChildCount(), 2u);
    // Both siblings keep the template's name "Row", so the path Shop/List/Row fits either of them.
    // The reference checks below therefore compare pointers found through a and b, as a path could
    // not tell the rows apart.
    EXPECT_EQ(a->name, "Row");

    Widget* wa = a->GetComponent<Widget>();
    Widget* wb = b->GetComponent<Widget>();
    EXPECT_EQ(wa->target.Get(), a->Find("Title"));
    EXPECT_EQ(wb->target.Get(), b->Find("Title"));
    // The field's type decides what a path yields: target holds the object found at "Title", while
    // peer, given ".", holds the Widget component on the row.
    EXPECT_EQ(wb->peer.Get(), wb);
    EXPECT_EQ(wa->items[0].Get(), shop);

    EXPECT_EQ(a->Find("Title")->GetComponent<Badge>()->text, "?");
    EXPECT_EQ(b->Find("Title")->GetComponent<Badge>()->text, "Bagel");
    EXPECT_FALSE(a->Find("Icon")->ActiveSelf());
    EXPECT_TRUE(b->Find("Icon")->ActiveSelf());
    EXPECT_EQ(b->Find("Icon")->GetComponent<Widget>()->count, 5);
    EXPECT_EQ(b->rect.AnchoredPosition(), (Vec2{0, -40}));
    EXPECT_EQ(b->rect.SizeDelta(), (Vec2{0, 40})) << "an override changes only what it names";

    // The handler's target "." must be bound to the row that owns it. If instances shared the
    // handler, the call would show up on the first row's Widget instead of the second's.
    wb->onClick.Raise();
    EXPECT_EQ(wb->calls, (V{"SetLabel tapped"}));
    EXPECT_TRUE(wa->calls.empty());

    // Each batch: Awakes (references already set), then OnEnable for what is shown.
    EXPECT_EQ(journal, (V{"Row.Awake target=Shop/List/Row/Title peer=Shop/List/Row", "Icon.Awake target=null peer=null",
                          "Row.OnEnable", "Row.Awake target=Shop/List/Row/Title peer=Shop/List/Row",
                          "Icon.Awake target=null peer=null", "Row.OnEnable", "Icon.OnEnable"}));
}

// Covers templates inside a template inside a scene, where three levels may set the same value:
// the row itself, the list's override and the scene's override.
TEST_F(TemplateLibraryTest, SceneInstancesNestAndTheOuterFileHasTheLastWord) {
    // A list of two rows; the list's own override of its second row loses to the scene's.
    AddTemplate("List", R"({
      "name": "Menu",
      "components": [{"type": "Widget", "target": "Second/Title"}],
      "children": [
        {"template": "Row", "name": "First"},
        {"template": "Row", "name": "Second", "overrides": {
          "Title": {"components": {"Badge": {"text": "from list"}}},
          "Icon": {"active": true}}}
      ]
    })");
    const Status r = Load(R"({"objects": [
      {"name": "UI", "rect": {"inset": [0, 0, 0, 0]}, "children": [
        {"template": "List", "name": "Breads", "active": true, "rect": {"inset": [0, 0, 0, 40]},
         "overrides": {
           "Second/Title": {"components": {"Badge": {"text": "from scene"}}},
           "First/Icon": {"active": true},
           ".": {"components": {"Widget": {"peer": "UI/Cakes/Second/Icon"}}}
         },
         "children": [{"name": "Footer", "components": [{"type": "Widget", "target": "UI/Breads/First"}]}]},
        {"template": "List", "name": "Cakes", "overrides": {"Second": {"active": false}}}
      ]}]})");
    ASSERT_TRUE(r) << r.Error();

    GameObject* breads = scene.Find("UI/Breads");
    ASSERT_TRUE(breads);
    // The root UI fills the 800 by 480 screen, and the last inset value takes 40 from the height,
    // leaving 440. The instance's own "rect" key is thus applied on top of the template.
    EXPECT_EQ(breads->rect.WorldRect(), (Rect{0, 0, 800, 440}));
    EXPECT_EQ(scene.Find("UI/Breads/Second/Title")->GetComponent<Badge>()->text, "from scene");
    EXPECT_EQ(scene.Find("UI/Cakes/Second/Title")->GetComponent<Badge>()->text, "from list");
    EXPECT_TRUE(scene.Find("UI/Breads/First/Icon")->ActiveSelf());
    // The scene overrides Second/Title here but not Second/Icon, so the list's "active": true for
    // the icon still holds. Overrides merge by value; an outer set does not discard the inner one.
    EXPECT_TRUE(scene.Find("UI/Breads/Second/Icon")->ActiveSelf());
    EXPECT_FALSE(scene.Find("UI/Cakes/First/Icon")->ActiveSelf());
    EXPECT_FALSE(scene.Find("UI/Cakes/Second")->ActiveSelf());

    // Template references stay inside their instance; the scene's start at the scene root.
    EXPECT_EQ(W("UI/Breads")->target.Get(), scene.Find("UI/Breads/Second/Title"));
    EXPECT_EQ(W("UI/Cakes")->target.Get(), scene.Find("UI/Cakes/Second/Title"));
    // Cakes comes after Breads in the file, so this reference points forward and can be resolved
    // only once the whole scene has been built. The object it names also sits below the inactive
    // Second, which does not hide it from the lookup.
    EXPECT_EQ(W("UI/Breads")->peer.Get(), W("UI/Cakes/Second/Icon"));
    EXPECT_EQ(W("UI/Breads/Footer")->target.Get(), scene.Find("UI/Breads/First"));
    EXPECT_EQ(W("UI/Cakes/Second")->target.Get(), scene.Find("UI/Cakes/Second/Title"));
    // First and Second come from the template, and Footer is added by the scene's own "children"
    // list.
    EXPECT_EQ(breads->ChildCount(), 3u);
}

TEST_F(TemplateLibraryTest, BrokenInstancesFailWithTheirPlaceAndLeaveNothing) {
    // Loop names Via before Via is registered, so the cycle shows up when an instance is built.
    // The expected message blames Via.json, the file holding the reference that closes the circle.
    AddTemplate("Loop", R"({"name": "Loop", "children": [{"template": "Via"}]})");
    AddTemplate("Via", R"({"name": "Via", "children": [{"template": "Loop"}]})");
    struct Case {
        const char* json;
        const char* error;
    };
    // A place is the object's path, or its index such as [0] when the entry has no name. The last
    // case fails on a reference, which takes a built object to look up, so it also tests the
    // removal of finished objects.
    const Case cases[] = {
        {R"({"objects": [{"template": "Row", "name": "R", "overrides": {"Tilte": {"active": false}}}]})",
         "Test.json: R: override of unknown object \"Tilte\""},
        {R"({"objects": [{"template": "Row", "name": "R", "overrides": {"Title": {"components": {"Widget": {}}}}}]})",
         "Test.json: R/Title: override of component Widget, which the object does not have"},
        {R"({"objects": [{"template": "Row", "name": "R", "overrides": {"Title": {"name": "T"}}}]})",
         "Test.json: R/Title: unknown key \"name\" in override"},
        {R"({"objects": [{"template": "Row", "name": "R", "overrides": {"Title": {"components": {"Badge": {"txt": 1}}}}}]})",
         "Test.json: R/Title: component Badge: unknown field \"txt\""},
        {R"({"objects": [{"template": "Row", "name": "R", "overrides": {"Title": {"components": {"Badge": {"text": 1}}}}}]})",
         "Test.json: R/Title: component Badge field \"text\": expected a text, found an integer"},
        {R"({"objects": [{"template": "Row", "name": "R", "overrides": []}]})",
         "Test.json: R: \"overrides\" must map object paths to changes, found a list"},
        {R"({"objects": [{"template": "Row", "components": []}]})", "Test.json: [0]: unknown key \"components\""},
        {R"({"objects": [{"template": 7}]})", "Test.json: [0]: \"template\" must be a text, found an integer"},
        {R"({"objects": [{"template": "Loop"}]})", "Via.json: Loop/Via/[0]: template \"Loop\" contains itself"},
        {R"({"objects": [{"template": "Row", "name": "R",
                          "overrides": {".": {"components": {"Widget": {"target": "Nowhere"}}}}}]})",
         "Test.json: R: component Widget field \"target\": unknown object \"Nowhere\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const Status r = Load(c.json);
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.Error(), c.error);
        // The one root is Shop from the fixture; a second would be a remnant of the failed load.
        EXPECT_EQ(scene.Roots().size(), 1u);
    }

    struct Failure {
        std::function<std::string()> run; // the failure's message; empty if it worked
        std::string expected;             // the whole message, or its start when it ends in "..."
    };
    auto instantiate = [&](const char* name, const char* overrides) {
        // The pointers name and overrides are captured by value because they are parameters of the
        // outer lambda and would dangle once it returns, while the stored function runs later.
        return [&, name, overrides]() -> std::string {
            Result<GameObject*> r = library.Instantiate(name, *list, overrides);
            return r ? std::string() : r.Error();
        };
    };
    auto add = [&](const char* json) {
        return [&, json]() -> std::string { return library.Add("Bad", json, "Bad.json").Error(); };
    };
    // Columns count from 1 and mark the character where parsing broke: in {"name": "X",} the
    // closing brace is character 14. Such messages end in "..." here, as the rest is the JSON
    // parser's own wording.
    const Failure failures[] = {
        {instantiate("Rwo", ""), "overrides of Rwo: Shop/List/[0]: unknown template \"Rwo\""},
        {instantiate("Row", R"({"Title": {"active": nope}})"),
         "overrides of Row: parse error at line 1, column 23: syntax error while parsing value..."},
        // Run-time override paths start at the scene root.
        {instantiate("Row", R"({"Icon": {"components": {"Widget": {"peer": "Title"}}}})"),
         "overrides of Row: Shop/List/Row/Icon: component Widget field \"peer\": unknown object \"Title\""},
        {add(R"({"name": "X",})"), "Bad.json: parse error at line 1, column 14: syntax error..."},
        {add(R"({"template": "Row"})"), "Bad.json: a template's root cannot itself be a template instance"},
        {add("[]"), "Bad.json: a template must be one object, found a list"},
    };
    for (const Failure& f : failures) {
        const std::string error = f.run();
        if (f.expected.ends_with("...")) {
            // Drops the three dots and searches backwards from position 0, which matches only at
            // the start of the message.
            EXPECT_EQ(error.rfind(f.expected.substr(0, f.expected.size() - 3), 0), 0u) << error;
        } else {
            EXPECT_EQ(error, f.expected);
        }
        EXPECT_TRUE(Log::Contains(error, LogLevel::Error)) << error;
    }
    EXPECT_EQ(list->ChildCount(), 0u);
    EXPECT_FALSE(library.Has("Bad"));

    // A step gives any wake-up still queued for a discarded object the chance to run, so the empty
    // journal shows that nothing was left waiting.
    engine.Step(0.016f);
    EXPECT_TRUE(journal.empty());
}

} // namespace
} // namespace bakery::test
