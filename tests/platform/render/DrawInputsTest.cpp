#include "platform/render/DrawInputs.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"

using namespace bakery;

namespace {

// A panel with a picture, inside a frame that draws nothing, and a scroll view
// whose viewport is an object that draws nothing either.
struct Watched {
    Watched() {
        frame = scene.CreateObject("Frame");
        panel = scene.CreateObject("Panel", frame);
        image = panel->AddComponent<Image>();
        image->sprite = "counter/wood";
        GameObject* list = scene.CreateObject("List");
        window = scene.CreateObject("Window", frame);
        list->AddComponent<ScrollRect>()->viewport = window;
        row = list->AddComponent<Image>();
    }
    // Records what a drawer walking the scene would read.
    void Record() {
        inputs.Begin(scene);
        inputs.Note(*frame);
        inputs.Note(*panel);
        inputs.Note(*image);
        GameObject* list = scene.Find("List");
        inputs.Note(*list);
        inputs.Note(*row);
        inputs.Note(*list->GetComponent<ScrollRect>());
    }
    Scene scene{"Shop"};
    GameObject *frame, *panel, *window;
    Image *image, *row;
    DrawInputs inputs;
};

} // namespace

TEST(DrawInputs, EveryInputTheDrawerReadsIsCaughtAndEqualWritesAreNot) {
    const struct {
        const char* name;
        std::function<void(Watched&)> change;
        bool changed;
    } cases[] = {
        {"sprite of the same length", [](Watched& w) { w.image->sprite = "counter/iron"; }, true},
        {"same sprite written again", [](Watched& w) { w.image->sprite = std::string("counter/wood"); }, false},
        {"sprite copied from an equal one", [](Watched& w) { w.image->sprite = SpriteName("counter/wood"); }, false},
        {"nine-sliced", [](Watched& w) { w.image->sliced = true; }, true},
        {"border", [](Watched& w) { w.image->border.top = 4; }, true},
        {"fill direction", [](Watched& w) { w.image->fillClockwise = false; }, true},
        {"kept aspect", [](Watched& w) { w.image->preserveAspect = true; }, true},
        {"fill amount", [](Watched& w) { w.image->SetFillAmount(0.25f); }, true},
        {"colour", [](Watched& w) { w.row->SetColor(Color(1, 0, 0)); }, true},
        {"frame around the panel moved", [](Watched& w) { w.frame->rect.anchoredPosition.y = 3; }, true},
        {"viewport resized", [](Watched& w) { w.window->rect.sizeDelta.x = 50; }, true},
        {"frame above the viewport scaled", [](Watched& w) { w.frame->rect.localScale.x = 2; }, true},
        {"viewport pointed elsewhere",
         [](Watched& w) { w.scene.Find("List")->GetComponent<ScrollRect>()->viewport = w.panel; }, true},
        {"an object made", [](Watched& w) { w.scene.CreateObject("Later"); }, true},
        {"nothing", [](Watched&) {}, false},
    };
    for (const auto& c : cases) {
        Watched w;
        w.Record();
        ASSERT_TRUE(w.inputs.Unchanged(w.scene)) << c.name << ": unchanged right after recording";
        c.change(w);
        EXPECT_EQ(!w.inputs.Unchanged(w.scene), c.changed) << c.name;
    }
}

TEST(DrawInputs, ASpriteNameReadsAndComparesAsItsText) {
    SpriteName name = "walls/plain";
    const uint32_t first = name.Version();
    EXPECT_EQ(name, "walls/plain");
    EXPECT_EQ(std::string("art/") + name + ".svg", "art/walls/plain.svg");
    name = "walls/plain";
    EXPECT_EQ(name.Version(), first) << "an equal name moved the version";
    name = "walls/bricks";
    EXPECT_NE(name.Version(), first);
    EXPECT_EQ(name.str(), "walls/bricks");
    SpriteName copy = name;
    EXPECT_EQ(copy, name);
}
