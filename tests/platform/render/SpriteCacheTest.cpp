#include <gtest/gtest.h>

#include "backend/sdl/SdlRenderer.h"
#include "platform/content/AssetStore.h"
#include "platform/render/PngCodec.h"
#include "platform/render/SpriteCache.h"
#include "platform/system/Log.h"
#include "support/TempDir.h"

using namespace bakery;

namespace {

struct Pictures {
    test::TempDir dir;
    AssetStore assets;
    std::string error;
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::CreateOffscreen(1, &error);
    SpriteCache cache{*renderer, assets};

    Pictures() {
        Log::SetEcho(false);
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 64 * 32; ++i) rgba.insert(rgba.end(), {200, 100, uint8_t(i), 255});
        EXPECT_TRUE(WritePngFile((dir.Path() / "sign.png").string(), 64, 32, rgba, 64 * 4));
        EXPECT_TRUE(assets.MountFolder("textures", dir.Path().string()));
    }
    // The picture's texture size once the cache has made what was asked for.
    PixelSize Shown(PixelSize box, bool preserveAspect = false) {
        TextureHandle t = cache.Get("sign", box, preserveAspect);
        if (cache.LoadWanted()) t = cache.Get("sign", box, preserveAspect);
        return renderer->TextureSize(t);
    }
};

} // namespace

TEST(SpriteCache, APictureIsMadeAtTheSizeItIsShownAtAndAgainWhenShownLarger) {
    Pictures p;
    ASSERT_TRUE(p.renderer) << p.error;
    EXPECT_EQ(p.Shown({16, 8}), (PixelSize{16, 8}));
    EXPECT_EQ(p.renderer->TextureBytes(), 16u * 8 * 4);
    // Smaller, or larger by a rounding pixel: kept as made.
    EXPECT_EQ(p.Shown({8, 4}), (PixelSize{16, 8}));
    EXPECT_EQ(p.Shown({17, 9}), (PixelSize{16, 8}));
    EXPECT_EQ(p.Shown({40, 20}), (PixelSize{40, 20}));
    EXPECT_EQ(p.renderer->TextureBytes(), 40u * 20 * 4) << "the smaller texture was not destroyed";
    // Never larger than the file, never out of its shape when that is asked for.
    EXPECT_EQ(p.Shown({200, 100}), (PixelSize{64, 32}));
    Pictures q;
    EXPECT_EQ(q.Shown({30, 30}, true), (PixelSize{30, 15}));
    EXPECT_EQ(q.Shown({0, 0}), (PixelSize{30, 15})) << "an unknown size takes what is there";
}

TEST(SpriteCache, ANewScaleMakesEveryPictureAgain) {
    Pictures p;
    ASSERT_TRUE(p.renderer) << p.error;
    p.cache.SetScale(1);
    EXPECT_EQ(p.Shown({16, 8}), (PixelSize{16, 8}));
    p.cache.SetScale(1);
    EXPECT_TRUE(p.cache.Get("sign", {16, 8}, false).Valid());
    p.cache.SetScale(2);
    EXPECT_FALSE(p.cache.Get("sign", {32, 16}, false).Valid());
    EXPECT_EQ(p.renderer->TextureBytes(), 0u);
    EXPECT_TRUE(p.cache.LoadWanted());
    EXPECT_EQ(p.renderer->TextureSize(p.cache.Get("sign", {32, 16}, false)), (PixelSize{32, 16}));
}
