#include "platform/data/SceneLoader.h"

#include <gtest/gtest.h>

#include "support/SceneFixture.h"

namespace bakery::test {
namespace {

using V = std::vector<std::string>;
using SceneLoaderTest = SceneFixture;

// Till stands between Counter and Oven, so its references point both backwards and forwards in the
// file.
TEST_F(SceneLoaderTest, ReadsEveryFieldKindAndBindsEveryArgumentKind) {
    const Status r = Load(R"({"objects": [
      {"name": "Shop", "tag": "shop", "children": [
        {"name": "Counter", "components": [{"type": "Badge", "text": "open"}]},
        {"name": "Till", "components": [{"type": "Widget",
          "count": -7, "speed": 2, "open": true, "label": "Croissant", "flavor": "Berry",
          "offset": [1.5, -2], "tint": "#FF800080",
          "target": "Shop/Counter", "peer": "Shop/Oven", "items": ["Shop/Counter", "Shop/Oven", null],
          "follow": "Shop/Oven",
          "onClick": [
            {"target": "Shop/Oven", "component": "Widget", "method": "Ping"},
            {"target": "Shop/Oven", "component": "Widget", "method": "SetCount", "argument": 3},
            {"target": "Shop/Oven", "component": "Widget", "method": "SetSpeed", "argument": 2},
            {"target": "Shop/Oven", "component": "Widget", "method": "SetSpeed", "argument": 0.5},
            {"target": "Shop/Oven", "component": "Widget", "method": "SetOpen", "argument": false},
            {"target": "Shop/Oven", "component": "Widget", "method": "SetLabel", "argument": "hot"},
            {"target": "Shop/Oven", "component": "Widget", "method": "Pick", "argument": "Chocolate"},
            {"target": "Shop/Oven", "component": "Widget", "method": "Pick", "argument": 2}
          ]}]},
        {"name": "Oven", "components": [{"type": "Widget", "tint": [0.25, 0.5, 1]}]}
      ]}]})");
    ASSERT_TRUE(r) << r.Error();
    EXPECT_TRUE(r.Error().empty());

    Widget* till = W("Shop/Till");
    Widget* oven = W("Shop/Oven");
    ASSERT_TRUE(till && oven);
    EXPECT_EQ(scene.Find("Shop")->tag, "shop");
    EXPECT_EQ(till->count, -7);
    // The file holds the whole number 2, which a float field accepts.
    EXPECT_FLOAT_EQ(till->speed, 2.0f);
    EXPECT_TRUE(till->open);
    EXPECT_EQ(till->label, "Croissant");
    EXPECT_EQ(till->flavor, Flavor::Berry);
    EXPECT_EQ(till->offset, (Vec2{1.5f, -2}));
    EXPECT_FLOAT_EQ(till->tint.r, 1.0f);
    // The text reads as red FF, green 80, blue 00 and alpha 80, and hex 80 is 128 of 255.
    EXPECT_FLOAT_EQ(till->tint.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(till->tint.a, 128 / 255.0f);
    // A list of three numbers leaves alpha at 1.
    EXPECT_EQ(oven->tint, (Color{0.25f, 0.5f, 1, 1}));
    EXPECT_EQ(till->target.Get(), scene.Find("Shop/Counter"));
    EXPECT_EQ(till->peer.Get(), oven);
    ASSERT_EQ(till->items.size(), 3u);
    EXPECT_EQ(till->items[1].Get(), scene.Find("Shop/Oven"));
    // A null keeps its place in the list as an empty reference, so the entries around it do not
    // shift.
    EXPECT_FALSE(till->items[2]);
    EXPECT_EQ(till->followed, "Shop/Oven") << "a property setter sees its reference resolved";

    till->onClick.Raise();
    // Calls arrive in the order of the bindings. An enum argument may be a member name or a
    // number: "Chocolate" arrives as 1, and 2 as 2. The whole number given to SetSpeed arrives as
    // a float.
    EXPECT_EQ(oven->calls, (V{"Ping", "SetCount 3", "SetSpeed 2.000000", "SetSpeed 0.500000", "SetOpen false",
                              "SetLabel hot", "Pick 1", "Pick 2"}));
}

TEST_F(SceneLoaderTest, AwakeRunsAfterAllReferencesThenEnableForActiveOnly) {
    // Forward references: the first object points at objects built after it.
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "A", "components": [{"type": "Widget", "target": "B/Inner", "peer": "B/Inner"}]},
      {"name": "B", "active": false, "children": [
        {"name": "Inner", "components": [{"type": "Widget", "target": "A"}]}]}
    ]})"));
    // A sees Inner already resolved although Inner is built later. Inner wakes even under an
    // inactive parent, but gets no OnEnable.
    EXPECT_EQ(journal, (V{"A.Awake target=B/Inner peer=B/Inner", "Inner.Awake target=A peer=null", "A.OnEnable"}));
    EXPECT_FALSE(scene.Find("B")->ActiveSelf());
    EXPECT_FALSE(scene.Find("B/Inner")->ActiveInHierarchy());
}

TEST_F(SceneLoaderTest, InsideAnOpenBatchTheHooksWaitForItToClose) {
    // With the caller's batch still open, the load may succeed but must not run hooks yet, so the
    // caller can finish its own setup first.
    scene.BeginBatch();
    ASSERT_TRUE(Load(R"({"objects": [{"name": "A", "components": [{"type": "Widget"}]}]})"));
    EXPECT_TRUE(journal.empty());
    scene.EndBatch();
    EXPECT_EQ(journal, (V{"A.Awake target=null peer=null", "A.OnEnable"}));
}

TEST_F(SceneLoaderTest, RectKeysAndInsetShorthand) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                 "anchoredPosition": [0, 10], "sizeDelta": [-20, 60], "localScale": [2, 2]}},
      {"name": "Frame", "rect": {"inset": [10, 20, 30, 40]}},
      {"name": "Corner", "rect": {"pivot": [0, 0], "inset": [5, 5, 5, 5]}}
    ]})"));
    const RectTransform& panel = scene.Find("Panel")->rect;
    EXPECT_EQ(panel.AnchorMax(), (Vec2{1, 0}));
    EXPECT_EQ(panel.Pivot(), (Vec2{0.5f, 0}));
    EXPECT_EQ(panel.LocalScale(), (Vec2{2, 2}));
    // The anchors span the 800-wide root, so the width is 800 - 20 = 780. The pivot at half width
    // sits at x 400, which puts the left edge at 400 - 390 = 10. The scale of 2 does not enter the
    // local rectangle.
    EXPECT_EQ(panel.LocalRect(RectTransform::kRootRect), (Rect{10, 10, 780, 60}));
    // The inset order is left, bottom, right, top: 800 - 10 - 30 = 760 wide and 480 - 20 - 40 =
    // 420 high.
    EXPECT_EQ(scene.Find("Frame")->rect.WorldRect(), (Rect{10, 20, 760, 420}));
    // The pivot is applied before the inset, so the insets still hold.
    const RectTransform& corner = scene.Find("Corner")->rect;
    EXPECT_EQ(corner.Pivot(), (Vec2{0, 0}));
    EXPECT_EQ(corner.WorldRect(), (Rect{5, 5, 790, 470}));
}

TEST_F(SceneLoaderTest, ReferencesAcceptALeadingSlashAndReachObjectsAlreadyInTheScene) {
    GameObject* keep = scene.CreateObject("Keep");
    ASSERT_TRUE(Load(R"({"objects": [{"name": "A", "components": [
      {"type": "Widget", "target": "/Keep", "items": ["Keep", "/A"]}]}]})"));
    EXPECT_EQ(W("A")->target.Get(), keep);
    EXPECT_EQ(W("A")->items[1].Get(), scene.Find("A"));
}

// Broken scene files; each must fail with exactly this line and leave nothing behind.
struct BrokenFile {
    // Serves both as the path to read and as the name that opens the error line.
    const char* file;
    const char* error;
};

// Shown in failure messages instead of the bytes of the record.
void PrintTo(const BrokenFile& f, std::ostream* os) { *os << f.file; }

// The file's own name ("scenes/SyntaxError.json" -> SyntaxError) names each case.
std::string BrokenFileName(const ::testing::TestParamInfo<BrokenFile>& info) {
    // Googletest does not take slashes or dots in a case name, so the folder and the extension
    // both have to go.
    std::string name = info.param.file;
    name = name.substr(name.rfind('/') + 1);
    return name.substr(0, name.find('.'));
}

class BrokenSceneFile : public SceneFixture, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenSceneFile, FailsWithOneLineAndLeavesNothing) {
    const BrokenFile& c = GetParam();
    // With "Row" registered, the misspelt "Rwo" must be refused for its name and not because there
    // are no templates.
    AddTemplate("Row", R"({"name": "Row", "children": [{"name": "Title", "components": [{"type": "Badge"}]}]})");
    // Shows that cleaning up after a failure removes what the load added and spares what was there
    // before.
    GameObject* before = scene.CreateObject("Before");
    const std::string text = ReadData(c.file);
    // An empty text would fail to load too, but for the wrong reason, so the test stops here.
    ASSERT_FALSE(text.empty()) << c.file;
    const Status r = Load(text, c.file);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Error(), c.error);
    EXPECT_EQ(r.Error().find('\n'), std::string::npos);
    ASSERT_EQ(scene.Roots().size(), 1u);
    EXPECT_EQ(scene.Roots()[0].get(), before);
    EXPECT_EQ(before->ChildCount(), 0u);
    // Gives hooks that might still be waiting a chance to run; otherwise the empty journal would
    // prove little.
    engine.Step(0.016f);
    EXPECT_TRUE(journal.empty()) << "no hook of a failed load may run";
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSceneFile,
    ::testing::Values(
        BrokenFile{"scenes/SyntaxError.json",
                   "scenes/SyntaxError.json: parse error at line 4, column 15: syntax error while parsing object "
                   "separator - unexpected string literal; expected ':'"},
        BrokenFile{"scenes/MissingReference.json",
                   "scenes/MissingReference.json: UI/Popup/OK: component Widget field \"target\": unknown object "
                   "\"UI/Popup/Cancel\""},
        BrokenFile{"scenes/WrongFieldType.json",
                   "scenes/WrongFieldType.json: UI/Counter: component Widget field \"count\": expected an integer, "
                   "found a text"},
        BrokenFile{"scenes/UnknownType.json", "scenes/UnknownType.json: UI/Logo: unknown component type \"Sprite\""},
        BrokenFile{"scenes/UnknownField.json",
                   "scenes/UnknownField.json: UI/Counter: component Widget: unknown field \"colour\""},
        BrokenFile{"scenes/UnknownMethod.json",
                   "scenes/UnknownMethod.json: UI/Popup/OK: component Widget field \"onClick\": unknown method "
                   "\"Hide\" of component type \"Widget\""},
        BrokenFile{"scenes/UnknownTemplate.json",
                   "scenes/UnknownTemplate.json: UI/List/Row1: unknown template \"Rwo\""},
        BrokenFile{"scenes/UnknownKey.json", "scenes/UnknownKey.json: UI/Counter: unknown key \"colour\""}),
    BrokenFileName);

// Smaller mistakes, written inline: the text after "Test.json: ".
struct BrokenCase {
    const char* json;
    const char* error;
};

// An object without a usable name is reported by its index, such as [0], and one with a name by
// its path, such as A/B. A line break inside a name is shown as a space, which keeps the message
// on one line.
TEST_F(SceneLoaderTest, BrokenValuesNameWhereTheyAre) {
    // The numbers are picked to slip through careless conversions. 4294967296 is 2^32 and would
    // become 0 if cut to 32 bits, 18446744073709551615 is 2^64 - 1 and would turn into -1 as a
    // signed value, and 1e300 fits a double but not a float.
    const BrokenCase cases[] = {
        {R"([])", "a scene must be an object with \"objects\", found a list"},
        {R"({"objects": {}})", "\"objects\" must be a list of objects"},
        {R"({"objects": [], "version": 2})", "unknown key \"version\""},
        {R"({"objects": [3]})", "[0]: an object must be a JSON object, found an integer"},
        {R"({"objects": [{"active": true}]})", "[0]: an object needs a \"name\""},
        {R"({"objects": [{"name": ""}]})", "[0]: \"name\" must be a non-empty text"},
        {R"({"objects": [{"name": "A", "active": 1}]})", "A: \"active\" must be a boolean, found an integer"},
        {R"({"objects": [{"name": "Two\nLines", "active": 1}]})",
         "Two Lines: \"active\" must be a boolean, found an integer"},
        {R"({"objects": [{"name": "A", "rect": {"pivot": "middle"}}]})",
         "A: rect \"pivot\": expected [x, y], found a text"},
        {R"({"objects": [{"name": "A", "rect": {"inset": [1, 2, 3]}}]})",
         "A: rect \"inset\": expected [left, bottom, right, top], found a list"},
        {R"({"objects": [{"name": "A", "rect": {"inset": [0, 0, 0, 0], "sizeDelta": [1, 1]}}]})",
         "A: \"inset\" sets the anchors and offsets; it cannot be combined with them"},
        {R"({"objects": [{"name": "A", "rect": {"size": [1, 1]}}]})", "A: unknown key \"size\" in \"rect\""},
        {R"({"objects": [{"name": "A", "components": [{"count": 1}]}]})", "A: a component needs a \"type\" text"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "flavor": "Mint"}]}]})",
         "A: component Widget field \"flavor\": unknown enum member \"Mint\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "count": 4294967296}]}]})",
         "A: component Widget field \"count\": integer out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "count": 18446744073709551615}]}]})",
         "A: component Widget field \"count\": integer out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "speed": 1e300}]}]})",
         "A: component Widget field \"speed\": number out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "tint": "#12345"}]}]})",
         "A: component Widget field \"tint\": expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]), "
         "found a text"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "peer": "B"}]},
                         {"name": "B", "components": [{"type": "Badge"}]}]})",
         "A: component Widget field \"peer\": object \"B\" has no component of the expected type"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "target": ""}]}]})",
         "A: component Widget field \"target\": unknown object \"\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "target": "."}]}]})",
         "A: component Widget field \"target\": unknown object \".\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "onClick": [
            {"target": "B", "component": "Widget", "method": "Ping"}]}]},
          {"name": "B", "components": [{"type": "Badge"}]}]})",
         "A: component Widget field \"onClick\": target \"B\" has no component Widget"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "onClick": [
            {"target": "A", "component": "Widget", "method": "SetOpen", "argument": "yes"}]}]}]})",
         "A: component Widget field \"onClick\": method \"SetOpen\" takes boolean, given text"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "onClick": [
            {"target": "A", "component": "Widget", "method": "Pick", "argument": "Mint"}]}]}]})",
         "A: component Widget field \"onClick\": unknown enum member \"Mint\" for method \"Pick\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "onClick": [
            {"target": "A", "component": "Widget", "method": "Ping", "delay": 1}]}]}]})",
         "A: component Widget field \"onClick\": unknown key \"delay\" in a binding"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Widget", "onClick": [
            {"target": "A", "component": "Oven", "method": "Ping"}]}]}]})",
         "A: component Widget field \"onClick\": unknown component type \"Oven\""},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "children": {}}]}]})",
         "A/B: \"children\" must be a list of objects"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.json);
        const Status r = Load(c.json);
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.Error(), std::string("Test.json: ") + c.error);
        // All cases share one scene, so anything a failed load left behind would show up here.
        EXPECT_TRUE(scene.Roots().empty());
    }
    engine.Step(0.016f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(SceneLoaderTest, DeepNestingFailsInsteadOfExhaustingTheStack) {
    std::string text = R"({"objects": [)";
    // The text is well formed, as every opening is closed again below, so the depth is its only
    // fault: 200 nested objects where 64 are allowed.
    for (int i = 0; i < 200; ++i) text += R"({"name": "n", "children": [)";
    for (int i = 0; i < 200; ++i) text += "]}";
    text += "]}";
    const Status r = Load(text);
    EXPECT_FALSE(r.Ok());
    // Only the limit is looked for, since the path in front of it would repeat the name many
    // times.
    EXPECT_NE(r.Error().find("objects nest deeper than 64 levels"), std::string::npos) << r.Error();
    EXPECT_TRUE(scene.Roots().empty());
}

} // namespace
} // namespace bakery::test
