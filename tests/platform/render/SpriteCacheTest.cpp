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
    // The picture's texture size once the cache has made what was asked for, in a frame of its own.
    PixelSize Shown(PixelSize box, bool preserveAspect = false, PixelSize output = {800, 480}) {
        cache.BeginFrame(output, 1);
        TextureHandle t = cache.Get("sign", box, preserveAspect);
        if (cache.LoadWanted()) t = cache.Get("sign", box, preserveAspect);
        return renderer->TextureSize(t);
    }
};

} // namespace

TEST(SpriteCache, APictureIsMadeAtEachSizeItIsShownAtUpToAFew) {
    Pictures p;
    ASSERT_TRUE(p.renderer) << p.error;
    EXPECT_EQ(p.Shown({16, 8}), (PixelSize{16, 8}));
    EXPECT_EQ(p.renderer->TextureBytes(), 16u * 8 * 4);
    EXPECT_EQ(p.Shown({16, 8}), (PixelSize{16, 8}));
    EXPECT_EQ(p.Shown({8, 4}), (PixelSize{8, 4}));
    // Larger than the file too: enlarged once, not stretched in every frame.
    EXPECT_EQ(p.Shown({100, 50}), (PixelSize{100, 50}));
    EXPECT_EQ(p.renderer->TextureBytes(), (16u * 8 + 8 * 4 + 100 * 50) * 4);
    // A showing of no known size takes the largest made.
    EXPECT_EQ(p.Shown({0, 0}), (PixelSize{100, 50}));

    Pictures q;
    EXPECT_EQ(q.Shown({30, 30}, true), (PixelSize{30, 15})) << "out of its shape";
    EXPECT_EQ(q.Shown({0, 0}), (PixelSize{30, 15}));
}

TEST(SpriteCache, PastAFewSizesASmallerShowingTakesTheLargestAndALargerTheSmallestsPlace) {
    Pictures p;
    ASSERT_TRUE(p.renderer) << p.error;
    uint64_t bytes = 0;
    for (int w = 20; w < 20 + 2 * int(SpriteCache::kSizesPerPicture); w += 2) {
        EXPECT_EQ(p.Shown({w, w / 2}), (PixelSize{w, w / 2}));
        bytes += uint64_t(w) * uint64_t(w / 2) * 4;
    }
    const int largest = 20 + 2 * int(SpriteCache::kSizesPerPicture) - 2;
    EXPECT_EQ(p.Shown({11, 5}), (PixelSize{largest, largest / 2}));
    EXPECT_EQ(p.renderer->TextureBytes(), bytes) << "a size past the few was made";
    EXPECT_EQ(p.Shown({96, 48}), (PixelSize{96, 48}));
    EXPECT_EQ(p.renderer->TextureBytes(), bytes - 20 * 10 * 4 + 96 * 48 * 4) << "the smallest stayed";
}

TEST(SpriteCache, ANewScaleMakesEveryPictureAgain) {
    Pictures p;
    ASSERT_TRUE(p.renderer) << p.error;
    p.cache.BeginFrame({800, 480}, 1);
    EXPECT_EQ(p.Shown({16, 8}), (PixelSize{16, 8}));
    p.cache.BeginFrame({800, 480}, 1);
    EXPECT_TRUE(p.cache.Get("sign", {16, 8}, false).Valid());
    p.cache.BeginFrame({800, 480}, 2);
    EXPECT_FALSE(p.cache.Get("sign", {32, 16}, false).Valid());
    EXPECT_EQ(p.renderer->TextureBytes(), 0u);
    EXPECT_TRUE(p.cache.LoadWanted());
    EXPECT_EQ(p.renderer->TextureSize(p.cache.Get("sign", {32, 16}, false)), (PixelSize{32, 16}));
}

TEST(SpriteCache, WhatThePicturesHoldStaysWithinTheBudgetButNeverTakesAFramesOwn) {
    Pictures p;
    ASSERT_TRUE(p.renderer) << p.error;
    // An output of 10 x 10 allows pictures of that many screens' pixels.
    const PixelSize output{10, 10};
    const uint64_t budget = SpriteCache::kBudgetScreens * 10 * 10 * 4;
    for (int w = 20; w <= 30; w += 2) {
        EXPECT_EQ(p.Shown({w, 10}, false, output), (PixelSize{w, 10}));
        EXPECT_LE(p.renderer->TextureBytes(), budget + uint64_t(w) * 10 * 4);
    }
    // The longest unused went first: the last ones shown are still there.
    p.cache.BeginFrame(output, 1);
    EXPECT_TRUE(p.cache.Get("sign", {30, 10}, false).Valid());
    EXPECT_EQ(p.renderer->TextureSize(p.cache.Get("sign", {28, 10}, false)), (PixelSize{28, 10}));
    // One picture larger than the whole budget is still made for the frame that shows it.
    EXPECT_EQ(p.Shown({60, 60}, false, output), (PixelSize{60, 60}));
}

// A picture made ahead of its frame serves that frame as if the cache had made
// it; the frame's pictures are listed with the sizes that answered them.
TEST(SpriteCache, AnAdoptedPictureServesItsSizeAndTheFramesPicturesAreListed) {
    Pictures p;
    ASSERT_TRUE(p.renderer) << p.error;
    auto make = [&](PixelSize size) {
        std::vector<uint8_t> rgba(size_t(size.w * size.h) * 4, 255);
        return *p.renderer->CreateTextureFromPixels(size.w, size.h, rgba);
    };
    p.cache.BeginFrame({800, 480}, 1);
    const TextureHandle ahead = make({30, 15});
    p.cache.Adopt("sign", {30, 30}, true, ahead);
    EXPECT_EQ(p.cache.Get("sign", {30, 30}, true), ahead);
    EXPECT_FALSE(p.cache.LoadWanted()) << "nothing left to make";
    EXPECT_EQ(p.cache.MadeCount(), 0u);

    // The same size again: the one held wins.
    const TextureHandle twice = make({30, 15});
    p.cache.Adopt("sign", {30, 30}, true, twice);
    EXPECT_EQ(p.renderer->TextureSize(twice).w, 0) << "the newcomer is destroyed";
    EXPECT_EQ(p.cache.Get("sign", {30, 30}, true), ahead);

    EXPECT_EQ(p.Shown({16, 8}), (PixelSize{16, 8}));
    EXPECT_EQ(p.cache.MadeCount(), 1u);
    const TextureHandle small = p.cache.Get("sign", {16, 8}, false);
    const std::vector<SpriteCache::Used> held = p.cache.Held([&](TextureHandle t) { return t == small; });
    ASSERT_EQ(held.size(), 1u) << "only what was picked";
    EXPECT_EQ(held[0].name, "sign");
    EXPECT_EQ(held[0].box, (PixelSize{16, 8}));
    EXPECT_FALSE(held[0].preserveAspect);
    EXPECT_EQ(held[0].made, (PixelSize{16, 8}));
    const std::vector<SpriteCache::Used> both = p.cache.Held([](TextureHandle) { return true; });
    ASSERT_EQ(both.size(), 2u);
    const SpriteCache::Used& adopted = both[0].box == PixelSize{30, 30} ? both[0] : both[1];
    EXPECT_EQ(adopted.box, (PixelSize{30, 30}));
    EXPECT_TRUE(adopted.preserveAspect);
    EXPECT_EQ(adopted.made, (PixelSize{30, 15}));
}
