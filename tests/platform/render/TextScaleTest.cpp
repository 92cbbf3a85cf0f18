#include <gtest/gtest.h>

#include "backend/sdl/SdlRenderer.h"
#include "backend/sdl/SdlTextCache.h"
#include "platform/content/AssetStore.h"
#include "platform/render/SceneDrawer.h"
#include "platform/runtime/Engine.h"
#include "platform/system/Log.h"
#include "platform/ui/Label.h"
#include "support/GlobalStateGuard.h"

using namespace bakery;

namespace {

// One label in a box of the given width, drawn by the real drawer offscreen; the
// width its text was drawn at.
struct OneLabel {
    test::GlobalStateGuard guard;
    std::string error;
    AssetStore assets;
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::CreateOffscreen(1, &error);
    std::unique_ptr<SdlTextCache> text;
    std::unique_ptr<SceneDrawer> drawer;
    Engine engine;
    Label* label = nullptr;

    OneLabel(float boxWidth, bool shrink) {
        Log::SetEcho(false);
        if (!renderer) return;
        text = std::make_unique<SdlTextCache>(*renderer);
        drawer = std::make_unique<SceneDrawer>(*renderer, *text, assets);
        engine.AddDrawHook([this] { drawer->DrawFrame(*engine.ActiveScene()); });
        GameObject* box = engine.ResetScene("Text").CreateObject("Box");
        box->rect.SetSizeDelta({boxWidth, 60});
        label = box->AddComponent<Label>();
        label->SetFont("DejaVuSans");
        label->SetFontSize(20);
        label->SetShrinkToFit(shrink);
        label->SetText("Sugar Cookies");
    }
    float DrawnWidth() {
        engine.Step(1.0f / 60);
        for (const auto& c : drawer->LastFrame().Commands())
            if (c.kind == DrawList::Kind::Text) return c.text.Width();
        return 0;
    }
};

} // namespace

// The player's text size grows every label as far as its box allows, never below
// its own size; a label asked to fit is drawn smaller when even its own size is too wide.
TEST(TextScale, LabelsGrowAsFarAsTheirBoxAllows) {
    test::GlobalStateGuard outer; // the text size set below outlives each drawing's guard
    float natural = 0;
    {
        OneLabel probe(600, false);
        ASSERT_TRUE(probe.renderer) << probe.error;
        natural = probe.DrawnWidth();
        ASSERT_GT(natural, 50);
    }
    const struct {
        float scale;
        float box; // times the natural width
        bool shrink;
        float low, high; // the drawn width, times the natural width
    } cases[] = {
        {1, 3, false, 0.99f, 1.01f},       {1.5f, 3, false, 1.4f, 1.6f}, // room: grown in full
        {1.5f, 1.2f, false, 1.0f, 1.2f},                                 // grown only as far as the box
        {1.5f, 0.8f, false, 0.99f, 1.01f},                               // already too wide: its own size, as before
        {1, 0.8f, true, 0.6f, 0.8f},                                     // asked to fit: smaller
        {2, 0.3f, true, 0.45f, 0.55f},                                   // but never below half its size
    };
    for (const auto& c : cases) {
        Label::SetTextScale(c.scale);
        OneLabel s(natural * c.box, c.shrink);
        const float drawn = s.DrawnWidth() / natural;
        EXPECT_GE(drawn, c.low) << c.scale << " " << c.box;
        EXPECT_LE(drawn, c.high) << c.scale << " " << c.box;
    }
    Label::SetTextScale(7);
    EXPECT_FLOAT_EQ(Label::TextScale(), 2);
    Label::SetTextScale(0.2f);
    EXPECT_FLOAT_EQ(Label::TextScale(), 1);
}
