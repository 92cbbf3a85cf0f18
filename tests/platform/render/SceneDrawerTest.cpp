/*
 * Checks when a scene is drawn, presented or skipped, using a small shop screen on an offscreen
 * software renderer. Stepping the engine runs a hook that hands the active scene to the drawer;
 * the tests change the scene between steps, then read the counters of the renderer and drawer, and
 * sometimes a pixel. An unchanged screen must cost no draw and no present, while a visible change
 * must appear in the very next step. Other tests cover hidden draws, when pictures are loaded and
 * released, and how cheaply idle frames are compared.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "backend/sdl/SdlRenderer.h"
#include "support/TempDir.h"
#include "backend/sdl/SdlTextCache.h"
#include "platform/content/AssetStore.h"
#include "platform/render/PngCodec.h"
#include "platform/render/SceneDrawer.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Component.h"
#include "platform/system/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"

using namespace bakery;

namespace {

// Turns its image a shade redder every frame, like a running fade.
class Pulse : public Component {
public:
    void Update(float) override {
        // Each step of 0.01 is about 2.5 of 255 colour levels, so successive frames differ in
        // their pixels too. Thirty frames reach about 0.3, well short of full red.
        if (auto* img = GetGameObject()->GetComponent<Image>()) img->SetColor(Color(red_ += 0.01f, 0, 0));
    }

private:
    float red_ = 0;
};

// A small screen: a backdrop, a panel with a price label, a badge; drawn by the
// real drawer into an offscreen software renderer.
struct Screen {
    Screen() {
        Log::SetEcho(false);
        renderer = SdlRenderer::CreateOffscreen(1, &error);
        // On failure the drawer and the objects stay null and `error` holds the reason, so each
        // test asserts the renderer before it touches anything else.
        if (!renderer) return;
        text = std::make_unique<SdlTextCache>(*renderer);
        drawer = std::make_unique<SceneDrawer>(*renderer, *text, assets);
        // The hook keeps `this`, so a Screen must stay where it was built for as long as its
        // engine can step.
        engine.AddDrawHook([this] { drawer->DrawFrame(*engine.ActiveScene()); });
        Scene& scene = engine.ResetScene("Shop");
        backdrop = Add(scene, "Backdrop", nullptr, {0, 0, 0, 0}, Color(0.2f, 0.4f, 0.2f));
        panel = Add(scene, "Panel", nullptr, {200, 100, 200, 100}, Color(0.9f, 0.8f, 0.6f));
        GameObject* price = scene.CreateObject("Price", panel);
        price->rect.SetInset(10, 10, 10, 10);
        label = price->AddComponent<Label>();
        label->SetFont("DejaVuSans");
        label->SetFontSize(20);
        label->SetText("12 coins");
        label->SetColor(Color::Black());
        badge = Add(scene, "Badge", nullptr, {20, 20, 700, 400}, Color(0.1f, 0.1f, 0.8f));
    }
    // The inset is left, bottom, right, top. On the 800 x 480 layout the badge's {20, 20, 700,
    // 400} covers x 20 to 100 and y 20 to 80. Objects added later are drawn over earlier ones.
    GameObject* Add(Scene& scene, const char* name, GameObject* parent, std::array<float, 4> inset, Color c) {
        GameObject* o = scene.CreateObject(name, parent);
        o->rect.SetInset(inset[0], inset[1], inset[2], inset[3]);
        o->AddComponent<Image>()->SetColor(c);
        return o;
    }
    // Takes a layout point and flips it, since pixel rows count from the top: y 110 is row 370. At
    // scale 1 a unit is a pixel. A point with no pixel gives a default Rgba8.
    Rgba8 At(float x, float y) { return renderer->ReadPixel(int(x), int(480 - y)).value_or(Rgba8{}); }

    std::string error;
    AssetStore assets;
    // Members are destroyed in reverse order: the engine with its hook goes first, then the
    // drawer, the text cache, and the renderer that both were built on. Moving these declarations
    // changes that order.
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlTextCache> text;
    std::unique_ptr<SceneDrawer> drawer;
    Engine engine;
    GameObject *backdrop = nullptr, *panel = nullptr, *badge = nullptr;
    Label* label = nullptr;
};

} // namespace

TEST(SceneDrawer, AnIdleScreenIsDrawnOnceAndThenNeitherDrawnNorPresented) {
    Screen s;
    ASSERT_TRUE(s.renderer) << s.error;
    s.engine.Step(1.0f / 60);
    ASSERT_EQ(s.renderer->PresentCount(), 1u);
    const uint64_t draws = s.renderer->DrawCount();
    EXPECT_EQ(draws, 4u); // backdrop, panel, label, badge
    for (int i = 0; i < 120; ++i) s.engine.Step(1.0f / 60);
    EXPECT_EQ(s.renderer->PresentCount(), 1u);
    EXPECT_EQ(s.renderer->DrawCount(), draws);
    EXPECT_EQ(s.drawer->FramesSkipped(), 120u);
}

TEST(SceneDrawer, EveryVisibleChangeIsDrawnInTheFrameThatMadeIt) {
    // Expected pixels are the colours times 255, rounded: the backdrop's 0.2, 0.4, 0.2 gives 51,
    // 102, 51 and the panel's 0.9 gives 230. Where something is hidden or faded, the backdrop's
    // colour must show through. The forced row changes nothing in the scene, yet must present once
    // more.
    const struct {
        const char* name;
        std::function<void(Screen&)> change;
        float x, y;     // a layout point the change shows at
        Rgba8 expected; // what that pixel then is
    } cases[] = {
        {"colour",
         [](Screen& s) { s.panel->GetComponent<Image>()->SetColor(Color(1, 0, 0)); },
         210,
         110,
         {255, 0, 0, 255}},
        {"hidden", [](Screen& s) { s.panel->SetActive(false); }, 210, 110, {51, 102, 51, 255}},
        {"moved", [](Screen& s) { s.badge->rect.SetInset(0, 0, 720, 420); }, 5, 5, {26, 26, 204, 255}},
        {"faded",
         [](Screen& s) { s.badge->GetComponent<Image>()->SetColor(Color(0.1f, 0.1f, 0.8f, 0)); },
         30,
         30,
         {51, 102, 51, 255}},
        {"filled",
         [](Screen& s) {
             auto* img = s.panel->GetComponent<Image>();
             img->SetFillMethod(Image::FillMethod::Horizontal);
             // The panel spans x 200 to 600, so half a fill ends at 400 and the point at 590 shows
             // the backdrop.
             img->SetFillAmount(0.5f);
         },
         590,
         110,
         {51, 102, 51, 255}},
        {"forced", [](Screen& s) { s.drawer->Invalidate(); }, 210, 110, {230, 204, 153, 255}},
    };
    for (const auto& c : cases) {
        Screen s;
        ASSERT_TRUE(s.renderer) << s.error;
        s.engine.Step(1.0f / 60);
        // The second step is already idle, so the change is made to a screen that the drawer has
        // begun to skip.
        s.engine.Step(1.0f / 60);
        ASSERT_EQ(s.renderer->PresentCount(), 1u) << c.name;
        c.change(s);
        s.engine.Step(1.0f / 60);
        EXPECT_EQ(s.renderer->PresentCount(), 2u) << c.name;
        EXPECT_EQ(s.At(c.x, c.y), c.expected) << c.name;
        s.engine.Step(1.0f / 60);
        EXPECT_EQ(s.renderer->PresentCount(), 2u) << c.name << ": the changed screen is idle again";
    }
}

TEST(SceneDrawer, NewTextIsDrawnAndTheSameTextIsNot) {
    Screen s;
    ASSERT_TRUE(s.renderer) << s.error;
    s.engine.Step(1.0f / 60);
    // Setting the text it already has must not count as a change.
    s.label->SetText("12 coins");
    s.engine.Step(1.0f / 60);
    EXPECT_EQ(s.renderer->PresentCount(), 1u);
    s.label->SetText("13 coins");
    s.engine.Step(1.0f / 60);
    EXPECT_EQ(s.renderer->PresentCount(), 2u);
}

TEST(SceneDrawer, ARunningAnimationPresentsEveryFrame) {
    Screen s;
    ASSERT_TRUE(s.renderer) << s.error;
    // The backdrop is still visible around the panel and the badge, so its changing colour has to
    // be presented.
    s.backdrop->AddComponent<Pulse>();
    for (int i = 0; i < 30; ++i) s.engine.Step(1.0f / 60);
    EXPECT_EQ(s.renderer->PresentCount(), 30u);
    EXPECT_EQ(s.drawer->FramesSkipped(), 0u);
}

TEST(SceneDrawer, DrawsUnderAnOpaquePanelAreNotMade) {
    Screen s;
    ASSERT_TRUE(s.renderer) << s.error;
    GameObject* cover = s.Add(*s.engine.ActiveScene(), "Cover", nullptr, {0, 0, 0, 0}, Color(0.5f, 0.5f, 0.5f));
    s.engine.Step(1.0f / 60);
    // Only the cover: everything under it is hidden.
    EXPECT_EQ(s.renderer->DrawCount(), 1u);
    // Backdrop, panel, label and badge. The cover fills the layout and was added last, so it lies
    // over all four.
    EXPECT_EQ(s.drawer->CulledLastFrame(), 4);
    EXPECT_EQ(s.At(210, 110), (Rgba8{128, 128, 128, 255}));
    // Seen through, the cover hides nothing.
    cover->GetComponent<Image>()->SetColor(Color(0.5f, 0.5f, 0.5f, 0.5f));
    s.engine.Step(1.0f / 60);
    // The count runs on from the first frame: one draw then, and now the four uncovered draws plus
    // the cover.
    EXPECT_EQ(s.renderer->DrawCount(), 1u + 5u);
    EXPECT_EQ(s.drawer->CulledLastFrame(), 0);
}

TEST(SceneDrawer, APictureIsNotLoadedUntilSomeOfItCanShow) {
    Screen s;
    ASSERT_TRUE(s.renderer) << s.error;
    // The log is shared, so lines from before this point must not satisfy or spoil the checks
    // below.
    Log::Clear();
    // Wholly right of the layout: nothing of it is on screen.
    GameObject* off = s.Add(*s.engine.ActiveScene(), "Later", nullptr, {810, 10, -110, 10}, Color::White());
    // Looking for a sprite that does not exist leaves a line in the log, which shows whether the
    // drawer tried to load it.
    off->GetComponent<Image>()->sprite = "not_in_any_archive";
    s.engine.Step(1.0f / 60);
    EXPECT_FALSE(Log::Contains("not_in_any_archive")) << "looked for a picture nobody can see";
    const size_t written = s.drawer->LastFrame().Size();
    off->rect.SetInset(790, 10, -90, 10); // ten units come into view
    s.engine.Step(1.0f / 60);
    EXPECT_TRUE(Log::Contains("Missing sprite \"not_in_any_archive\"")) << "the picture was not looked for once shown";
    // Missing, it draws nothing, but the frame was still checked against the scene.
    EXPECT_EQ(s.drawer->LastFrame().Size(), written);
}

TEST(SceneDrawer, PicturesOnlyTheLastSceneShowedGoOnceTheNextOneIsOnScreen) {
    Screen s;
    ASSERT_TRUE(s.renderer) << s.error;
    test::TempDir dir;
    // At four bytes a pixel the logo takes 32 * 32 * 4 = 4096 bytes as a texture and the panel 8 *
    // 8 * 4 = 256, so the totals below tell which one is held.
    for (const auto& [name, size] : {std::pair{"logo", 32}, std::pair{"panel", 8}}) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < size * size; ++i) rgba.insert(rgba.end(), {200, 100, 50, 255});
        ASSERT_TRUE(
            WritePngFile((dir.Path() / (std::string(name) + ".png")).string(), size, size, rgba, size_t(size) * 4));
    }
    ASSERT_TRUE(s.assets.MountFolder("textures", dir.Path().string()));
    // Each shown at the size of its file, so its texture is the file's size.
    auto show = [&](const char* scene, const char* sprite) {
        Scene& next = s.engine.ResetScene(scene);
        GameObject* o = next.CreateObject("Picture");
        const float size = std::string(sprite) == "logo" ? 32 : 8;
        // The right and top insets are what remains after 100 units and the picture's size: for
        // the logo 800 - 100 - 32 = 668, leaving exactly 32 units.
        o->rect.SetInset(100, 100, 800 - 100 - size, 480 - 100 - size);
        o->AddComponent<Image>()->sprite = sprite;
        s.engine.Step(1.0f / 60);
    };
    show("Splash", "logo");
    const uint64_t white = 0; // no plain-colour image asked for it
    EXPECT_EQ(s.renderer->TextureBytes(), 32u * 32 * 4 + white);
    show("Main", "panel");
    EXPECT_EQ(s.renderer->TextureBytes(), 8u * 8 * 4 + white) << "the splash's logo is still held";
    // A new scene with the same picture: releasing what the last scene showed must spare what the
    // new one shows as well.
    show("Main2", "panel");
    EXPECT_EQ(s.renderer->TextureBytes(), 8u * 8 * 4 + white) << "a picture still shown was dropped";
    // The old scene's pictures go before the new one's are decoded: never both at once.
    show("Splash", "logo");
    // Reset while the logo is held, so the peak covers just the change of scene. Loading the panel
    // before letting go of the logo would give 4096 + 256 = 4352.
    s.renderer->ResetPeakTextureBytes();
    show("Main", "panel");
    EXPECT_EQ(s.renderer->PeakTextureBytes(), 32u * 32 * 4) << "the logo and the panel were held together";
}

// Long idle, the drawer stops writing frames down and only compares what the last
// one read; every kind of change it reads still shows in the frame that made it.
TEST(SceneDrawer, AfterLongIdlingEveryChangeStillShowsAtOnce) {
    // Rows whose change needs something in place first set it up in `prepare`, so that after the
    // idle frames a single property changes. A null `prepare` is an empty function and is skipped.
    const struct {
        const char* name;
        std::function<void(Screen&)> prepare; // before the idle frames
        std::function<void(Screen&)> change;
    } cases[] = {
        {"new text", nullptr, [](Screen& s) { s.label->SetText("13 coins"); }},
        {"text tinted", nullptr, [](Screen& s) { s.label->SetTint(Color(1, 1, 1, 0)); }},
        {"picture tinted", nullptr, [](Screen& s) { s.panel->GetComponent<Image>()->SetTint(Color(0, 1, 0)); }},
        {"another sprite", nullptr, [](Screen& s) { s.badge->GetComponent<Image>()->sprite = "not_there"; }},
        {"fill started", nullptr,
         [](Screen& s) {
             auto* img = s.panel->GetComponent<Image>();
             img->SetFillMethod(Image::FillMethod::Horizontal);
             img->SetFillAmount(0.5f);
         }},
        {"fill origin",
         [](Screen& s) {
             auto* img = s.panel->GetComponent<Image>();
             img->SetFillMethod(Image::FillMethod::Horizontal);
             // Half filled beforehand, so changing the origin moves the filled half to the other
             // side without changing its size.
             img->SetFillAmount(0.5f);
         },
         [](Screen& s) { s.panel->GetComponent<Image>()->SetFillOrigin(1); }},
        {"parent moved", nullptr,
         [](Screen& s) {
             s.panel->rect.SetAnchoredPosition(s.panel->rect.AnchoredPosition() + Vec2{40, 0});
         }},
        {"parent scaled", nullptr,
         [](Screen& s) {
             s.panel->rect.SetLocalScale({0.5f, 0.5f});
         }},
        {"pivot", nullptr,
         [](Screen& s) {
             s.badge->rect.SetPivot({0, 0});
         }},
        {"faded group", [](Screen& s) { s.panel->AddComponent<CanvasGroup>(); },
         [](Screen& s) { s.panel->GetComponent<CanvasGroup>()->SetAlpha(0.5f); }},
        {"child shown",
         [](Screen& s) {
             // Made inactive before the idle frames, so the later change is the activation alone
             // and not a new object.
             s.Add(*s.engine.ActiveScene(), "Star", s.panel, {5, 5, 150, 50}, Color(1, 1, 0))->SetActive(false);
         },
         [](Screen& s) { s.panel->Find("Star")->SetActive(true); }},
        {"object made", nullptr,
         [](Screen& s) {
             s.Add(*s.engine.ActiveScene(), "Flag", nullptr, {0, 400, 700, 0}, Color(1, 0, 1));
         }},
        {"order changed", nullptr, [](Screen& s) { s.badge->SetAsFirstSibling(); }},
        {"viewport elsewhere moved",
         [](Screen& s) {
             // The window is inactive and outside the panel, yet its rectangle is what clips the
             // panel's children. It first matches the panel, x 200 to 600; narrowed, it ends at
             // 800 - 570 = 230, and the price's box starts at 210.
             GameObject* window = s.engine.ActiveScene()->CreateObject("Window");
             window->rect.SetInset(200, 100, 200, 100);
             window->SetActive(false);
             s.panel->AddComponent<ScrollRect>()->SetViewport(window);
         },
         // Narrowed until it cuts into the price: a clip that cuts nothing changes no pixel.
         [](Screen& s) { s.engine.ActiveScene()->Find("Window")->rect.SetInset(200, 100, 570, 100); }},
    };
    for (const auto& c : cases) {
        Screen s;
        ASSERT_TRUE(s.renderer) << s.error;
        if (c.prepare) c.prepare(s);
        for (int i = 0; i < 30; ++i) s.engine.Step(1.0f / 60);
        const uint64_t presents = s.renderer->PresentCount();
        const uint64_t unrecorded = s.drawer->FramesUnrecorded();
        // Of the 30 steps at most the first two may be written down.
        EXPECT_GE(unrecorded, 28u) << c.name << ": idle frames were written down again";
        c.change(s);
        s.engine.Step(1.0f / 60);
        EXPECT_EQ(s.renderer->PresentCount(), presents + 1) << c.name << ": the change was not drawn";
        s.engine.Step(1.0f / 60);
        s.engine.Step(1.0f / 60);
        EXPECT_EQ(s.renderer->PresentCount(), presents + 1) << c.name << ": the changed screen is idle again";
        // Three steps have run since the change: the one that drew it is written down, and both
        // that follow must not be.
        EXPECT_EQ(s.drawer->FramesUnrecorded(), unrecorded + 2) << c.name << ": idle again, it was written down again";
    }
}

TEST(SceneDrawer, IdleFramesSkipTheFullComparisonUntilSomethingChanges) {
    Screen s;
    ASSERT_TRUE(s.renderer) << s.error;
    GameObject* hidden = s.Add(*s.engine.ActiveScene(), "Hidden", s.panel, {5, 5, 150, 50}, Color(1, 0, 0));
    hidden->SetActive(false);
    // A few steps to let the first frames pass before the counters are read.
    for (int i = 0; i < 5; ++i) s.engine.Step(1.0f / 60);
    const uint64_t presents = s.renderer->PresentCount();
    const uint64_t full = s.drawer->Inputs().FullChecks();
    for (int i = 0; i < 30; ++i) s.engine.Step(1.0f / 60);
    EXPECT_EQ(s.drawer->Inputs().FullChecks(), full) << "idle frames compared the record in full";
    // A moving object nothing draws: one full comparison finds the screen the
    // same, and the frames after it are quick again.
    hidden->rect.SetAnchoredPosition({30, 0});
    for (int i = 0; i < 30; ++i) s.engine.Step(1.0f / 60);
    // One more for all 30 steps: the first compares in full, finds the same picture, and the other
    // 29 must not repeat it.
    EXPECT_EQ(s.drawer->Inputs().FullChecks(), full + 1);
    EXPECT_EQ(s.renderer->PresentCount(), presents) << "a change nothing draws was presented";
    // A visible change right after those quick frames must still be noticed in its own step.
    s.label->SetText("14 coins");
    s.engine.Step(1.0f / 60);
    EXPECT_EQ(s.renderer->PresentCount(), presents + 1) << "the new text was not drawn";
}
