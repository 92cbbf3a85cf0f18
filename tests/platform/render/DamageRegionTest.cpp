/*
 * Renders a small 800 by 480 shop screen offscreen and checks that a change repaints just the
 * areas it touches, with the same pixels a full repaint would give. Engine::Step runs the draw
 * hook, which hands the active scene to the SceneDrawer. The drawer's last areas and the
 * renderer's draw and present counts then show what the frame cost, and a saved PNG gives its
 * pixels. The first step has to come before a change, as it puts up the frame that the next one is
 * updated from.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <iterator>

#include "backend/sdl/SdlRenderer.h"
#include "backend/sdl/SdlTextCache.h"
#include "platform/content/AssetStore.h"
#include "platform/render/PngCodec.h"
#include "platform/render/SceneDrawer.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/system/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "support/TempDir.h"

using namespace bakery;

namespace {

// A picture with something in every pixel, so a copy that lands a pixel off shows.
void WriteStripes(const test::TempDir& dir, const std::string& name, int w, int h) {
    // Every fifth column is partly see-through (alpha 140), so its result depends on what lies
    // beneath, and painting it twice without restoring the background would change it.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(),
                        {uint8_t(x * 37 + y * 11), uint8_t(y * 53), uint8_t(x * 17), uint8_t(x % 5 ? 255 : 140)});
    ASSERT_TRUE(WritePngFile((dir.Path() / (name + ".png")).string(), w, h, rgba, size_t(w) * 4));
}

// The output as RGBA rows.
std::vector<uint8_t> Pixels(SdlRenderer& renderer, const test::TempDir& dir, const std::string& name) {
    const std::string path = (dir.Path() / name).string();
    // PNG is lossless, so going through a file keeps the pixels exact. A failed save is recorded
    // as a test failure but does not stop the function, and a picture that cannot be decoded comes
    // back as an empty vector.
    EXPECT_TRUE(renderer.SavePng(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Result<PngPicture> picture = DecodePng(bytes);
    return picture ? picture->pixels : std::vector<uint8_t>{};
}

// A shop screen with what a frame can change: pictures at their own size and
// stretched, a price, a list scrolled in a view, a badge, a popup not yet shown.
struct Shop {
    explicit Shop(const test::TempDir& dir) {
        Log::SetEcho(false);
        WriteStripes(dir, "sign", 120, 60);
        WriteStripes(dir, "awning", 16, 8);
        EXPECT_TRUE(assets.MountFolder("textures", dir.Path().string()));
        renderer = SdlRenderer::CreateOffscreen(1, &error);
        // Leaves the drawer null and the scene unbuilt, so a test has to check renderer before it
        // steps the engine or touches an object.
        if (!renderer) return;
        text = std::make_unique<SdlTextCache>(*renderer);
        drawer = std::make_unique<SceneDrawer>(*renderer, *text, assets);
        // The hook captures this, so a Shop must stay at the address where it was built. It looks
        // up the active scene at the time of drawing, so a later ResetScene needs no new hook.
        engine.AddDrawHook([this] { drawer->DrawFrame(*engine.ActiveScene()); });
        Scene& scene = engine.ResetScene("Shop");
        Add("Backdrop", nullptr, {0, 0, 0, 0}, Color(0.3f, 0.5f, 0.3f));
        // Insets run left, bottom, right, top. Here the width is 800 - 40 - 640 = 120 and the
        // height 480 - 360 - 60 = 60, the picture's own size, while the awning below stretches 16
        // by 8 pixels over 240 by 60.
        Add("Sign", nullptr, {40, 360, 640, 60}, Color::White())->GetComponent<Image>()->sprite = "sign";
        awning = Add("Awning", nullptr, {500, 400, 60, 20}, Color::White());
        awning->GetComponent<Image>()->sprite = "awning";
        panel = Add("Panel", nullptr, {200, 100, 300, 200}, Color(0.9f, 0.8f, 0.6f));
        GameObject* price = scene.CreateObject("Price", panel);
        price->rect.SetInset(10, 10, 10, 10);
        label = price->AddComponent<Label>();
        label->SetFont("DejaVuSans");
        label->SetFontSize(20);
        label->SetText("12 coins");
        label->SetColor(Color::Black());
        GameObject* view = Add("List", nullptr, {560, 40, 40, 160}, Color(0.2f, 0.2f, 0.2f));
        view->AddComponent<ScrollRect>();
        content = scene.CreateObject("Rows", view);
        // The view is 280 tall, and the negative bottom inset makes the rows' parent 480 tall, so
        // part of it is always outside the view. Row i starts at 10 + 60 * i and is 70 tall,
        // overlapping the next by 10.
        content->rect.SetInset(0, -200, 0, 0);
        for (int i = 0; i < 8; ++i)
            Add("Row", content, {10, 10 + 60.0f * i, 10, 440 - 60.0f * i - 40}, Color(0.1f * i, 0.9f - 0.1f * i, 0.5f));
        badge = Add("Badge", nullptr, {20, 20, 700, 400}, Color(0.1f, 0.1f, 0.8f));
        popup = Add("Popup", nullptr, {250, 150, 250, 150}, Color(1, 1, 1, 0.8f));
        popup->AddComponent<CanvasGroup>()->SetAlpha(0.9f);
        Add("Card", popup, {20, 20, 20, 20}, Color(0.8f, 0.3f, 0.3f));
        // Built in full but inactive, so a case merely switches it on or off. It is partly
        // see-through, which means that repainting its area has to bring back the panel and
        // backdrop behind it as well.
        popup->SetActive(false);
    }
    GameObject* Add(const char* name, GameObject* parent, std::array<float, 4> inset, Color c) {
        GameObject* o = engine.ActiveScene()->CreateObject(name, parent);
        o->rect.SetInset(inset[0], inset[1], inset[2], inset[3]);
        o->AddComponent<Image>()->SetColor(c);
        return o;
    }

    // Members are destroyed from the bottom up: the engine with its hook goes before the drawer,
    // and the drawer before the text cache, renderer and assets it was given.
    std::string error;
    AssetStore assets;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlTextCache> text;
    std::unique_ptr<SceneDrawer> drawer;
    Engine engine;
    GameObject *awning = nullptr, *panel = nullptr, *content = nullptr, *badge = nullptr, *popup = nullptr;
    Label* label = nullptr;
};

// Layout y counts up from the bottom, so the box is flipped before comparing. A region of {20, 20,
// 80, 60} spans output rows 480 - 80 = 400 to 480 - 20 = 460, and with the slack 398 to 462 are
// allowed.
bool Within(const PixelBox& inner, const Rect& layout) {
    // Output y counts down from the top of the 480-pixel screen; two pixels of slack.
    return inner.x0 >= layout.x - 2 && inner.x1 <= layout.x + layout.w + 2 &&
           inner.y0 >= 480 - (layout.y + layout.h) - 2 && inner.y1 <= 480 - layout.y + 2;
}

} // namespace

TEST(DamageRegion, OneSmallChangeRedrawsOnlyItsAreaAndMatchesAWholeRedraw) {
    const struct {
        const char* name;
        std::function<void(Shop&)> prepare; // before the frame on screen
        std::function<void(Shop&)> change;
        // For "move", the badge goes from 20..100 by 20..80 to 30..110 by 25..85. The two together
        // span 20..110 by 20..85, which is {20, 20, 90, 65}.
        Rect region; // layout units: where the change's old and new pixels are
    } cases[] = {
        {"move", nullptr, [](Shop& s) { s.badge->rect.SetInset(30, 25, 690, 395); }, {20, 20, 90, 65}},
        {"recolour",
         nullptr,
         [](Shop& s) { s.badge->GetComponent<Image>()->SetColor(Color(0.9f, 0.1f, 0.1f)); },
         {20, 20, 80, 60}},
        {"fade",
         nullptr,
         [](Shop& s) { s.badge->GetComponent<Image>()->SetColor(Color(0.1f, 0.1f, 0.8f, 0.4f)); },
         {20, 20, 80, 60}},
        {"scroll",
         nullptr,
         [](Shop& s) {
             // The rows shift by 15, but they show only inside the list, so the region is the
             // list's own rectangle rather than the taller one of its content.
             s.content->rect.SetAnchoredPosition({0, 15});
         },
         {560, 40, 200, 280}},
        {"popup in", nullptr, [](Shop& s) { s.popup->SetActive(true); }, {250, 150, 300, 180}},
        {"popup out",
         [](Shop& s) { s.popup->SetActive(true); },
         [](Shop& s) { s.popup->SetActive(false); },
         {250, 150, 300, 180}},
        {"label text", nullptr, [](Shop& s) { s.label->SetText("13 coins"); }, {210, 110, 280, 180}},
        // Cutting into the stretched awning would shift its sampling: the area takes all of it.
        {"beside a stretched picture",
         nullptr,
         [](Shop& s) {
             // The sticker covers 700..720 by 380..420 and the awning 500..740 by 400..460. They
             // overlap, so the region is the box around both, {500, 380, 240, 80}.
             s.Add("Sticker", nullptr, {700, 380, 80, 60}, Color(1, 1, 0));
         },
         {500, 380, 240, 80}},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        // A new Shop for each case starts the counters afresh and makes the first step a whole
        // frame.
        Shop s(dir);
        ASSERT_TRUE(s.renderer) << s.error;
        if (c.prepare) c.prepare(s);
        s.engine.Step(1.0f / 60);
        // Holds the cost of the first, whole frame, against which the draws of the second are
        // measured below.
        const uint64_t draws = s.renderer->DrawCount();
        c.change(s);
        s.engine.Step(1.0f / 60);
        ASSERT_EQ(s.renderer->PresentCount(), 2u) << c.name;
        ASSERT_FALSE(s.drawer->LastAreas().empty()) << c.name;
        long long area = 0;
        for (const PixelBox& a : s.drawer->LastAreas()) {
            EXPECT_TRUE(Within(a, c.region))
                << c.name << ": redrew " << a.x0 << "," << a.y0 << " to " << a.x1 << "," << a.y1;
            area += a.Area();
        }
        EXPECT_LT(area, 800 * 480 / 4) << c.name;
        EXPECT_LT(s.renderer->DrawCount() - draws, draws) << c.name << ": drew as much as a whole frame";
        const std::vector<uint8_t> partial = Pixels(*s.renderer, dir, "partial.png");

        // The scene is the same as in the frame before, so any differing byte comes from the
        // partial redraw and not from new content.
        s.drawer->Invalidate();
        s.engine.Step(1.0f / 60);
        ASSERT_EQ(s.renderer->PresentCount(), 3u) << c.name;
        ASSERT_EQ(s.drawer->LastAreas().size(), 1u) << c.name;
        EXPECT_EQ(s.drawer->LastAreas()[0], (PixelBox{0, 0, 800, 480})) << c.name;
        const std::vector<uint8_t> whole = Pixels(*s.renderer, dir, "whole.png");
        ASSERT_EQ(partial.size(), whole.size()) << c.name;
        // Counting the differing bytes keeps a failure to one number instead of printing two whole
        // pictures. The size check above keeps the indexing in range.
        size_t differing = 0;
        for (size_t i = 0; i < whole.size(); ++i) differing += partial[i] != whole[i];
        EXPECT_EQ(differing, 0u) << c.name << ": the redrawn area does not match a whole redraw";
    }
}

TEST(DamageRegion, ChangesFarApartStayApartAndANewSceneIsDrawnWhole) {
    test::TempDir dir;
    Shop s(dir);
    ASSERT_TRUE(s.renderer) << s.error;
    s.engine.Step(1.0f / 60);
    s.badge->GetComponent<Image>()->SetColor(Color(0.9f, 0.1f, 0.1f));
    s.label->SetText("99 coins");
    s.engine.Step(1.0f / 60);
    // One area for the badge near the bottom left corner and one for the label in the panel.
    // Merging them into one box would also repaint the unchanged screen between them.
    ASSERT_EQ(s.drawer->LastAreas().size(), 2u);
    long long area = 0;
    for (const PixelBox& a : s.drawer->LastAreas()) area += a.Area();
    // The limit is 38400 pixels, less than the label's box of 280 by 160 = 44800, so the label has
    // to be repainted by less than its whole box.
    EXPECT_LT(area, 800 * 480 / 10);

    // The same drawer now meets another scene. Nothing kept from the shop's frames may limit what
    // it paints, so a single area must span the whole output.
    Scene& next = s.engine.ResetScene("Kitchen");
    next.CreateObject("Floor")->AddComponent<Image>()->SetColor(Color(0.5f, 0.4f, 0.3f));
    s.engine.Step(1.0f / 60);
    ASSERT_EQ(s.drawer->LastAreas().size(), 1u);
    EXPECT_EQ(s.drawer->LastAreas()[0], (PixelBox{0, 0, 800, 480}));
}
