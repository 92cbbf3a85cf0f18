#include <gtest/gtest.h>

#include <memory>

#include "support/SceneFixture.h"

namespace bakery::test {
namespace {

using V = std::vector<std::string>;

// Scenes described in data, opened by name the way the game opens its main scene:
// a builder that loads the file into the fresh scene.
class DataSceneSwitchTest : public SceneFixture {
protected:
    DataSceneSwitchTest() {
        AddDataScene("Main", R"({"objects": [
          {"name": "Counter", "components": [{"type": "Widget", "target": "Keep", "peer": "Counter/Till"}],
           "children": [{"name": "Till", "components": [{"type": "Widget"}]}]}]})",
                     "scenes/Main.json");
        AddDataScene("Broken", R"({"objects": [
          {"name": "Counter", "components": [{"type": "Widget", "target": "Keep"}]},
          {"name": "Shelf", "components": [{"type": "Widget", "target": "Shelf/Nope"}]}]})",
                     "scenes/Broken.json");
        scene.CreateObject("First");
        keep = scene.CreateObject("Keep");
        keep->AddComponent<Widget>();
        keep->DontDestroyOnLoad();
        scene.CreateObject("Old")->AddComponent<Widget>();
        journal.clear();
    }
    void AddDataScene(const std::string& name, std::string json, std::string file) {
        engine.RegisterScene(name, [this, json = std::move(json), file = std::move(file)](Scene& s) {
            Status r = SceneLoader::Load(s, json, file, TemplateLibrary::Global());
            lastError = r.Error();
            if (!r) Log::Error(r.Error());
            return r.Ok();
        });
    }
    std::string lastError;
    GameObject* keep = nullptr;
};

TEST_F(DataSceneSwitchTest, DataSceneOpensWithSurvivorsReachableByPath) {
    ASSERT_TRUE(engine.LoadScene("Main"));
    engine.Step(0.016f);
    Scene* now = engine.ActiveScene();
    EXPECT_EQ(now->Name(), "Main");
    ASSERT_EQ(now->Roots().size(), 2u);
    EXPECT_EQ(now->Roots()[0].get(), keep) << "survivors stay ahead of the new roots";
    EXPECT_EQ(W("Counter")->target.Get(), keep);
    // The old scene is taken down before the new objects wake, and Keep logs nothing because it
    // lives on.
    EXPECT_EQ(journal, (V{"Old.OnDisable", "Old.OnDestroy", "Counter.Awake target=Keep peer=Counter/Till",
                          "Till.Awake target=null peer=null", "Counter.OnEnable", "Till.OnEnable"}));
    EXPECT_TRUE(lastError.empty());
}

TEST_F(DataSceneSwitchTest, FailedBuildKeepsTheCurrentSceneUntouched) {
    Scene* before = engine.ActiveScene();
    // The request is accepted even though the build will fail. The failure shows once the engine
    // steps.
    ASSERT_TRUE(engine.LoadScene("Broken"));
    engine.Step(0.016f);
    const std::string error =
        "scenes/Broken.json: Shelf: component Widget field \"target\": unknown object \"Shelf/Nope\"";
    EXPECT_EQ(lastError, error);
    EXPECT_TRUE(Log::Contains(error, LogLevel::Error));
    EXPECT_TRUE(Log::Contains("Scene Broken could not be built", LogLevel::Error));

    EXPECT_EQ(engine.ActiveScene(), before);
    // These are First, Keep and Old, in the order the fixture created them.
    ASSERT_EQ(before->Roots().size(), 3u);
    EXPECT_EQ(before->Roots()[1].get(), keep) << "the survivor is back in its place";
    EXPECT_EQ(keep->GetScene(), before);
    EXPECT_TRUE(before->Find("Old"));
    EXPECT_EQ(journal, V{}) << "neither the old scene nor the failed one saw a hook";

    auto load = engine.LoadSceneAsync("Broken");
    // The limit on steps turns a load that never finishes into a failed check instead of a hang.
    for (int i = 0; i < 10 && !load->isDone; ++i) engine.Step(0.016f);
    EXPECT_TRUE(load->isDone);
    EXPECT_TRUE(load->failed);
    EXPECT_EQ(engine.ActiveScene(), before);

    // And the game can still go on to a good scene afterwards.
    ASSERT_TRUE(engine.LoadScene("Main"));
    engine.Step(0.016f);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Main");
    EXPECT_TRUE(lastError.empty());
}

} // namespace
} // namespace bakery::test
