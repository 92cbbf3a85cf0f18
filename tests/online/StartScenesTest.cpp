#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "backend/sdl/SdlRenderer.h"
#include "backend/sdl/SdlTextCache.h"
#include "online/AssetManager.h"
#include "online/LoadingProgress.h"
#include "online/StartScenes.h"
#include "platform/content/AssetStore.h"
#include "platform/render/SceneDrawer.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/system/Log.h"
#include "platform/anim/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "support/GlobalStateGuard.h"

using namespace bakery;
namespace fs = std::filesystem;

namespace {

// The two start scenes as the game registers them, drawn by the real drawer into
// an offscreen renderer at twice the layout's size, as a 1600 x 960 window would.
struct StartScreens {
    test::GlobalStateGuard guard;
    std::string error;
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::CreateOffscreen(2, &error);
    std::unique_ptr<SdlTextCache> text;
    std::unique_ptr<SceneDrawer> drawer;
    Engine engine;

    // `draw`: off for tests that only look at the scene, so they run quickly.
    explicit StartScreens(bool draw = true) {
        Log::SetEcho(false);
        RegisterStartScenes(engine);
        if (!renderer || !draw) return;
        text = std::make_unique<SdlTextCache>(*renderer);
        drawer = std::make_unique<SceneDrawer>(*renderer, *text, AssetStore::Current());
        engine.AddDrawHook([this] { drawer->DrawFrame(*engine.ActiveScene()); });
    }
    // Opens the scene; the frame that switches to it also draws it.
    Scene& Open(const std::string& name) {
        engine.LoadScene(name);
        engine.Step(0);
        return *engine.ActiveScene();
    }
    void Run(double seconds) { engine.RunFor(seconds, 1.0f / 60); }
};

// The pixel size a picture's PNG header gives; zero when it is not there or no PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& sprite) {
    const auto bytes = AssetStore::Current().Read("textures/" + sprite + ".png");
    if (!bytes || bytes->size() < 24 || bytes->compare(1, 3, "PNG") != 0 || bytes->compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto at = [&](size_t i) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) v = v << 8 | uint8_t((*bytes)[i + k]);
        return v;
    };
    return {at(16), at(20)};
}

// The size the SVG gives itself, in layout units.
std::pair<int, int> DrawnSize(const std::string& sprite) {
    std::ifstream in(fs::path(BAKERY_SOURCE_DIR) / "content/art" / (sprite + ".svg"));
    const std::string svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::smatch m;
    if (!std::regex_search(svg, m, std::regex(R"re(<svg[^>]*\swidth="(\d+)"\s+height="(\d+)")re"))) return {0, 0};
    return {std::stoi(m[1]), std::stoi(m[2])};
}

std::set<std::string> SpritesOf(Scene& scene) {
    std::set<std::string> out;
    scene.Walk(true, [&](GameObject* o) {
        if (const Image* img = o->GetComponent<Image>(); img && !img->sprite.empty()) out.insert(img->sprite);
        return true;
    });
    return out;
}

} // namespace

// Every picture the two screens show is there before any archive, at twice the size
// its drawing gives, from the folder the build put beside the program.
TEST(StartScreens, EveryPictureIsBesideTheProgramAtTwiceItsDrawnSize) {
    StartScreens s;
    std::set<std::string> sprites = SpritesOf(s.Open("Splash"));
    Scene& loading = s.Open("AssetLoadingScene");
    const std::set<std::string> more = SpritesOf(loading);
    sprites.insert(more.begin(), more.end());
    const LoadingProgress* progress = loading.FindFirst<LoadingProgress>(true);
    ASSERT_NE(progress, nullptr);
    sprites.insert(progress->bakedSprite);
    EXPECT_GE(sprites.size(), 14u) << "the screens lost some of their pictures";
    for (const std::string& sprite : sprites) {
        SCOPED_TRACE(sprite);
        ASSERT_EQ(sprite.rfind("start/", 0), 0u) << "a start screen waits for the texture archive";
        const auto [w, h] = DrawnSize(sprite);
        ASSERT_GT(w, 0) << "no drawing in content/art";
        EXPECT_EQ(PngSize(sprite), std::pair(2u * w, 2u * h));
    }
}

// Start-up is measured from exec to this frame: it decodes and draws the counter and
// nothing else, the sun and the sign come in over the frames after.
TEST(StartScreens, TheFirstSplashFrameDecodesOnlyTheCounter) {
    StartScreens s;
    ASSERT_TRUE(s.renderer) << s.error;
    s.Open("Splash");
    ASSERT_EQ(s.drawer->FramesDrawn(), 1u);
    const auto [w, h] = PngSize("start/counter");
    ASSERT_GT(w, 0u);
    // Made at the size it is shown at: the layout's width and 72 units high, at
    // twice the layout. The white pixel is the plain cream under everything.
    const uint64_t first = uint64_t(800 * 2) * (72 * 2) * 4 + 4;
    EXPECT_EQ(s.renderer->TextureBytes(), first);

    // Two seconds on the sign stands complete, with every piece of it decoded.
    s.Run(2);
    EXPECT_GT(s.renderer->TextureBytes(), first * 10);
    EXPECT_FALSE(Log::Contains("Missing sprite"));
    EXPECT_FALSE(Log::Contains("Animator on"));
    for (const char* path : {"Splash/Backdrop", "Splash/Logo/Board", "Splash/Logo/Ribbon", "Splash/Logo/Subtitle"}) {
        const CanvasGroup* group = s.engine.ActiveScene()->Find(path)->GetComponent<CanvasGroup>();
        ASSERT_NE(group, nullptr) << path;
        EXPECT_FLOAT_EQ(group->GetAlpha(), 1) << path;
    }
}

// One roll per archive bakes as it comes in, the loading bar stands at their share,
// and the error card has the screen to itself.
TEST(StartScreens, TheRollsAndTheBarShowHowManyArchivesAreIn) {
    StartScreens s(false);
    Scene& scene = s.Open("AssetLoadingScene");
    AssetManager* am = AssetManager::SharedInstance();
    ASSERT_NE(am, nullptr);
    const LoadScene* sequence = scene.FindFirst<LoadScene>(true);
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->bundles.size(), 7u);
    GameObject* rolls = scene.Find("Canvas/Batches");
    const Slider* bar = scene.Find("Canvas/Loading/Progress")->GetComponent<Slider>();
    const Image* fill = scene.Find("Canvas/Loading/Progress/Fill")->GetComponent<Image>();
    auto baked = [&] {
        int n = 0;
        for (const auto& roll : rolls->Children()) n += roll->GetComponent<Image>()->sprite == "start/roll_baked";
        return n;
    };
    // Without an archive loader this run has failed at once: the card is up, the rolls are not.
    s.Run(0.1);
    ASSERT_TRUE(scene.Find("Canvas/Error")->ActiveSelf());
    EXPECT_FALSE(rolls->ActiveSelf());

    am->DisplayLoading();
    for (const int loaded : {0, 1, 3, 7}) {
        SCOPED_TRACE(loaded);
        for (int i = 0; i < loaded; ++i) am->bundles[sequence->bundles[size_t(i)]] = nullptr;
        s.Run(1.0f / 60);
        EXPECT_TRUE(rolls->ActiveSelf());
        EXPECT_EQ(baked(), loaded);
        EXPECT_FLOAT_EQ(bar->GetValue(), float(loaded) / 7);
        EXPECT_FLOAT_EQ(fill->GetFillAmount(), float(loaded) / 7) << "the fill does not show the bar's value";
    }
    am->DisplayError();
    s.Run(1.0f / 60);
    EXPECT_FALSE(rolls->ActiveSelf());
}

// The download bar is the archive manager's own: what it sets is what shows.
TEST(StartScreens, TheDownloadBarShowsTheArchivesOwnProgress) {
    StartScreens s(false);
    Scene& scene = s.Open("AssetLoadingScene");
    AssetManager* am = AssetManager::SharedInstance();
    ASSERT_NE(am, nullptr);
    ASSERT_EQ(am->progressBar.Get(), scene.Find("Canvas/Downloading/Progress")->GetComponent<Slider>());
    const Image* fill = scene.Find("Canvas/Downloading/Progress/Fill")->GetComponent<Image>();
    for (const float progress : {0.0f, 0.35f, 1.0f, 0.2f}) {
        am->progressBar.Get()->SetValue(progress);
        EXPECT_FLOAT_EQ(fill->GetFillAmount(), progress);
    }
}

// A quick load changes the screen only as archives land; a long wait gets the
// cookies hopping, so the screen does not look stuck.
TEST(StartScreens, TheCookiesHopOnlyOnceTheWaitGrowsLong) {
    StartScreens s(false);
    Scene& scene = s.Open("AssetLoadingScene");
    GameObject* cookies = scene.Find("Canvas/Loading/Cookies");
    ASSERT_NE(cookies, nullptr);
    const GameObject* middle = scene.Find("Canvas/Loading/Cookies/Slot2/Cookie");
    // Without an archive loader the run has failed at once; show the loading panel again.
    ASSERT_NE(AssetManager::SharedInstance(), nullptr);
    AssetManager::SharedInstance()->DisplayLoading();
    s.Run(LoadingProgress::kWaitBeforeHop - 0.1);
    EXPECT_EQ(cookies->GetComponent<Animator>(), nullptr);
    EXPECT_FLOAT_EQ(middle->rect.AnchoredPosition().y, 0);
    s.Run(0.4);
    EXPECT_NE(cookies->GetComponent<Animator>(), nullptr);
    EXPECT_GT(middle->rect.AnchoredPosition().y, 1) << "the middle cookie is mid-hop 0.3 s into the hop";
    EXPECT_FALSE(Log::Contains("Animator on"));
}
