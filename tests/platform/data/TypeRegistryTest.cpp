/*
 * Checks how a component is matched to its registered type. The first test uses the global
 * registry with components made by the scene loader and by AddComponent, then calls a method by
 * name on the whole object. The second fills a local registry in an awkward order, so its entries
 * stay out of the global one, and also covers creating components from a type.
 */
#include "platform/data/TypeRegistry.h"

#include <gtest/gtest.h>

#include "support/SceneFixture.h"

namespace bakery::test {
namespace {

using TypeRegistryTest = SceneFixture;

// Not in the global registry, so there it is taken for its base, Widget; the second test registers
// it locally under its own name.
class FancyWidget : public Widget {};
// Derives straight from Component with no registered class in between, so a lookup has nothing to
// fall back on and gives null.
class Unlisted : public Component {};

TEST_F(TypeRegistryTest, TypeOfComponentsMadeFromDataAndInCode) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Oven", "components": [{"type": "Widget"}]}]})").Ok());
    TypeRegistry& types = TypeRegistry::Global();
    const TypeInfo* widget = types.Find("Widget");
    GameObject* oven = scene.Find("Oven");
    ASSERT_TRUE(oven);
    Widget* loaded = oven->GetComponent<Widget>();
    EXPECT_EQ(loaded->RegisteredType(), widget) << "the builder records the type that made it";

    struct Case {
        const char* name;
        Component* component;
        const TypeInfo* expected;
    };
    // Filling this table also adds the components, so by the InvokeOn call below oven holds four
    // of them, two being Widgets or derived from Widget.
    const Case cases[] = {
        {"from data", loaded, widget},
        {"in code, registered", oven->AddComponent<Badge>(), types.Find("Badge")},
        {"in code, unregistered subclass", oven->AddComponent<FancyWidget>(), widget},
        {"in code, unknown", oven->AddComponent<Unlisted>(), nullptr},
    };
    for (const auto& tc : cases) EXPECT_EQ(types.TypeOf(*tc.component), tc.expected) << tc.name;

    // One call by name reaches both the plain Widget and the subclass, and each records a single
    // Ping.
    ASSERT_TRUE(types.InvokeOn(*oven, "Ping", Argument{}));
    EXPECT_EQ(loaded->calls, (std::vector<std::string>{"Ping"}));
    EXPECT_EQ(oven->GetComponent<FancyWidget>()->calls, (std::vector<std::string>{"Ping"}));
}

// A type registered before its base is still found as itself, not as the base.
TEST_F(TypeRegistryTest, ExactTypeWinsWhateverTheRegistrationOrder) {
    TypeRegistry local;
    Register<FancyWidget>(local, "Fancy");
    Register<Widget>(local, "Widget");
    GameObject* o = scene.CreateObject("o");
    EXPECT_EQ(local.TypeOf(*o->AddComponent<FancyWidget>()), local.Find("Fancy"));
    EXPECT_EQ(local.TypeOf(*o->AddComponent<Widget>()), local.Find("Widget"));

    std::unique_ptr<Component> made = local.Create(*local.Find("Fancy"));
    ASSERT_TRUE(made);
    EXPECT_NE(dynamic_cast<FancyWidget*>(made.get()), nullptr);
    EXPECT_EQ(made->RegisteredType(), local.Find("Fancy"));
    // An entry added by name alone has nothing to construct with, so Create returns null.
    TypeInfo& bare = local.Add("NoMaker");
    EXPECT_EQ(local.Create(bare), nullptr);
}

} // namespace
} // namespace bakery::test
