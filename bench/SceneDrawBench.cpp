/*
 * Builds one screen as a scene and as a flat list of SDL copies, proves that both give the same
 * pixels, then times three frames: one the drawer is forced to redraw, one it finds unchanged, and
 * one of bare SDL calls. The screen is made once, on first use, and shared by the benchmarks, so
 * counters are taken as differences or from the last frame. A failure in setup or comparison is
 * kept as text in the screen, and each benchmark reads it before touching anything else and skips.
 */
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "backend/sdl/SdlRenderer.h"
#include "backend/sdl/SdlTextCache.h"
#include "platform/content/Archive.h"
#include "platform/content/ArchiveSource.h"
#include "platform/content/AssetStore.h"
#include "platform/system/Log.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "platform/render/SceneDrawer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

// A busy shop screen as a scene (500 sprites from the real texture archive in 50
// shelves, 100 price labels that do not change, a canvas group over it all) drawn
// by SceneDrawer, against SDL_RenderCopy calls drawing the same pictures at the
// same pixels on the same offscreen renderer. Both frames are compared pixel for
// pixel before timing, so the baseline cannot win by drawing less.
namespace {

using namespace bakery;

// Serves both sides: as sprite names in the scene and, with folder and extension added, as paths
// of the raw textures. The order counts, since both sides pick a picture by index modulo the
// length.
constexpr const char* kSprites[] = {"button", "icon_coin", "oven", "panel", "shelf"};

// Copies the renderer's current output as four bytes per pixel in R, G, B, A order, with no
// padding between rows. The next frame drawn by either way replaces that output, so a caller must
// read it before drawing again.
std::vector<uint8_t> ReadOutput(SdlRenderer& r) {
    const PixelSize size = r.OutputSize();
    std::vector<uint8_t> px(size_t(size.w) * size_t(size.h) * 4);
    SDL_RenderReadPixels(r.Native(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), size.w * 4);
    return px;
}

// When error is not empty the rest may be half built, with renderer, text and drawer still null,
// so it must be checked first. The drawer is declared after the renderer, text cache and assets it
// is built on, and so is destroyed before them.
struct ShopScreen {
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlTextCache> text;
    AssetStore assets;
    std::unique_ptr<SceneDrawer> drawer;
    Scene scene{"Shop"};
    std::string error;

    // What a hand-written loop would have ready: its own textures made from the
    // same files, and pixel rectangles.
    struct Copy {
        SDL_Texture* texture;
        SDL_FRect dst;
    };
    struct TextCopy {
        SDL_Texture* texture;
        SDL_Rect dst;
    };
    // Filled in the order the scene is walked, which is also the order of drawing; overlapping
    // sprites would come out differently in another order.
    std::vector<Copy> sprites;
    std::vector<TextCopy> labels;
    std::vector<TextureHandle> rawTextures;

    ShopScreen() {
        Log::SetEcho(false);
        const std::string dir = Settings::ProgramDir() + "/archives/bakery/1/Android/";
        for (const char* name : {"textures.4x", "fonts"}) {
            auto archive = std::make_shared<Archive>();
            if (!archive->OpenFile(dir + name)) {
                error = archive->Error() + " (build the content first)";
                return;
            }
            // The mount name is the file name up to its first dot: "textures.4x" becomes
            // "textures", and "fonts", where find gives npos, stays whole.
            assets.Mount(std::string(name).substr(0, std::string(name).find('.')),
                         std::make_shared<ArchiveSource>(archive));
        }
        renderer = SdlRenderer::CreateOffscreen(1, &error);
        if (!renderer) return;
        text = std::make_unique<SdlTextCache>(*renderer);
        drawer = std::make_unique<SceneDrawer>(*renderer, *text, assets);
        // Build must come before PrepareRaw, which reads its rectangles and label styles back from
        // the finished scene.
        Build();
        PrepareRaw();
    }

    // Makes a tree of one canvas, 50 shelves of 10 images and one last group of 100 labels. The
    // seed is fixed, so the layout is the same in every run and timings from different runs can be
    // compared.
    void Build() {
        uint32_t seed = 12345;
        auto next = [&seed](int range) {
            seed = seed * 1664525u + 1013904223u;
            return float((seed >> 8) % uint32_t(range));
        };
        GameObject* canvas = scene.CreateObject("Canvas");
        canvas->rect.SetInset(0, 0, 0, 0);
        canvas->AddComponent<CanvasGroup>();
        int n = 0;
        for (int s = 0; s < 50; ++s) {
            GameObject* shelf = scene.CreateObject("Shelf" + std::to_string(s), canvas);
            shelf->rect.SetInset(0, 0, 0, 0);
            for (int i = 0; i < 10; ++i, ++n) {
                GameObject* o = scene.CreateObject("Item" + std::to_string(i), shelf);
                // With anchors and pivot all at zero, the position is a plain offset from one
                // corner of the parent and the size delta is the size itself.
                o->rect.SetAnchorMin({0, 0});
                o->rect.SetAnchorMax({0, 0});
                o->rect.SetPivot({0, 0});
                o->rect.SetAnchoredPosition({next(760), next(440)});
                o->rect.SetSizeDelta({32 + next(32), 32 + next(32)});
                auto* img = o->AddComponent<Image>();
                // n runs on across shelves: item 3 of shelf 1 is number 13, and 13 % 5 picks
                // "panel".
                img->sprite = kSprites[n % std::size(kSprites)];
                img->raycastTarget = false;
            }
        }
        // Created after the shelves, so the labels follow all sprites in the tree, as they do in
        // DrawRaw.
        GameObject* prices = scene.CreateObject("Prices", canvas);
        prices->rect.SetInset(0, 0, 0, 0);
        for (int i = 0; i < 100; ++i) {
            GameObject* o = scene.CreateObject("Price" + std::to_string(i), prices);
            o->rect.SetAnchorMin({0, 0});
            o->rect.SetAnchorMax({0, 0});
            o->rect.SetPivot({0, 0});
            // Label 25 reads $925.00 and sits in column 5 of row 2, at 400, 96.
            o->rect.SetAnchoredPosition({float(i % 10) * 80, float(i / 10) * 48});
            o->rect.SetSizeDelta({80, 24});
            auto* l = o->AddComponent<Label>();
            l->SetText("$" + std::to_string(i * 37) + ".00");
            l->SetFont("DejaVuSans");
            l->SetFontSize(16);
            l->SetOutline(1);
            l->SetColor(Color(0.32f, 0.18f, 0.10f));
            l->SetAlignment(Label::HorizontalAlign::Center, Label::VerticalAlign::Middle);
            l->raycastTarget = false;
        }
    }

    // Turns the scene into what DrawRaw needs: one texture per name in kSprites, then a native
    // texture and pixel rectangle for each image and label. It stops at the first picture it can't
    // load, leaving the reason in error, so the scene is walked only with a full set of textures.
    void PrepareRaw() {
        std::vector<SDL_Texture*> own;
        for (const char* name : kSprites) {
            auto png = assets.Read(std::string("textures/") + name + ".png");
            TextureHandle t;
            if (png) {
                auto made = renderer->CreateTextureFromPng(
                    {reinterpret_cast<const uint8_t*>(png->data()), png->size()});
                if (made) t = *made;
                else error = made.Error();
            }
            // A decoding failure has already left its own message; only a file that could not be
            // read gets the general one.
            if (!t.Valid()) {
                if (error.empty()) error = std::string("no texture ") + name;
                return;
            }
            rawTextures.push_back(t);
            own.push_back(renderer->NativeTexture(t));
        }
        // The drawer's first frame loads its pictures and fonts and fills the text cache.
        drawer->DrawFrame(scene);
        const LayoutMapping& m = renderer->Mapping();
        int n = 0;
        for (const auto& shelf : scene.Find("Canvas")->Children()) {
            for (const auto& o : shelf->Children()) {
                if (o->GetComponent<Image>()) {
                    PixelRect p = m.ToPixel(o->rect.WorldRect());
                    // n counts images alone and own keeps the order of kSprites, so this arrives
                    // at the same picture Build gave the item.
                    sprites.push_back({own[size_t(n++) % own.size()], {p.x, p.y, p.w, p.h}});
                } else if (const Label* l = o->GetComponent<Label>()) {
                    // The style must repeat what the label carries, or the raw side would draw a
                    // different text image. The font is there because the drawer's first frame
                    // loaded it; nothing here adds one to the cache.
                    TextStyle style;
                    style.font = l->GetFont();
                    style.size = l->GetFontSize();
                    style.color = l->GetColor();
                    style.outlineWidth = l->GetOutline();
                    style.outlineColor = l->GetOutlineColor();
                    style.align = HorizontalAlign::Center;
                    const TextImage img = text->Prepare(style, l->GetText());
                    const Rect box = o->rect.WorldRect();
                    // Centres the image in the label's box: one of 50 x 18 in a box of 80 x 24
                    // starts 15 across and 3 down.
                    PixelRect p = m.ToPixel(Rect{box.x + (box.w - img.Width()) * 0.5f,
                                                 box.y + (box.h - img.Height()) * 0.5f, img.Width(), img.Height()});
                    // Only the corner is rounded to whole pixels; the size comes from the image's
                    // own pixel count, not from the mapped rectangle.
                    labels.push_back({renderer->NativeTexture(img.texture),
                                      {int(std::lround(p.x)), int(std::lround(p.y)), img.pixels.w, img.pixels.h}});
                }
            }
        }
    }

    void DrawRaw() {
        SDL_Renderer* r = renderer->Native();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const Copy& c : sprites) SDL_RenderCopyF(r, c.texture, nullptr, &c.dst);
        for (const TextCopy& c : labels) SDL_RenderCopy(r, c.texture, nullptr, &c.dst);
        // Part of the timed work, since SDL may queue the copies and carry them out only when
        // presenting.
        SDL_RenderPresent(r);
    }

    // Empty when both ways draw the same picture.
    std::string Compare() {
        // PrepareRaw has already drawn this scene, so without this the drawer would find it
        // unchanged and draw nothing to compare.
        drawer->Invalidate();
        drawer->DrawFrame(scene);
        const int made = drawer->DrawnLastFrame() + drawer->CulledLastFrame();
        // 500 images and 100 labels; culled ones count too, as the drawer considered them.
        if (made != 600) return "drawer wrote down " + std::to_string(made) + " draws";
        const auto a = ReadOutput(*renderer);
        DrawRaw();
        const auto b = ReadOutput(*renderer);
        size_t differ = 0;
        // Compares whole pixels, so one that differs in several channels counts once.
        for (size_t i = 0; i < a.size(); i += 4) differ += std::memcmp(&a[i], &b[i], 4) != 0;
        if (differ) return std::to_string(differ) + " pixels differ between the two frames";
        return {};
    }
};

// Both statics are initialised on the first call, in this order, so setup and comparison run once,
// outside the timed loops. A mismatch is moved into error, which makes every benchmark skip rather
// than time two different pictures.
ShopScreen& Shop() {
    static ShopScreen screen;
    static const std::string mismatch = screen.error.empty() ? screen.Compare() : "";
    if (screen.error.empty()) screen.error = mismatch;
    return screen;
}

void BM_SceneFrameThroughDrawer(benchmark::State& state) {
    ShopScreen& s = Shop();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    // The cache has served earlier frames of the shared screen, so only the growth of its count
    // belongs to this run.
    const int before = s.text->RenderCount();
    // Every frame drawn, as while something on it moves.
    for (auto _ : state) {
        s.drawer->Invalidate();
        s.drawer->DrawFrame(s.scene);
    }
    state.counters["drawn"] = s.drawer->DrawnLastFrame();
    state.counters["culled"] = s.drawer->CulledLastFrame();
    state.counters["textRenders"] = s.text->RenderCount() - before;
}
BENCHMARK(BM_SceneFrameThroughDrawer)->Unit(benchmark::kMicrosecond);

// The same screen with nothing changing: written down, found equal, not drawn.
void BM_SceneIdleFrameThroughDrawer(benchmark::State& state) {
    ShopScreen& s = Shop();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    // Stays at 0 in the counter as long as no idle frame reaches the output.
    const uint64_t presents = s.renderer->PresentCount();
    for (auto _ : state) s.drawer->DrawFrame(s.scene);
    state.counters["presents"] = double(s.renderer->PresentCount() - presents);
}
BENCHMARK(BM_SceneIdleFrameThroughDrawer)->Unit(benchmark::kMicrosecond);

void BM_SceneFrameRawSdlBaseline(benchmark::State& state) {
    ShopScreen& s = Shop();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    for (auto _ : state) s.DrawRaw();
    // The raw loop culls nothing, so this is the full 600, to set against drawn plus culled of the
    // drawer.
    state.counters["drawn"] = double(s.sprites.size() + s.labels.size());
}
BENCHMARK(BM_SceneFrameRawSdlBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
