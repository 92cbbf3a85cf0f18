/*
 * Runs the text cache against a real offscreen renderer and judges it from outside: by the texture
 * handles it returns, its render and entry counts, and pixels read back. Each test builds its own
 * TextFixture, so counts start from zero, and stops at once if the font could not be added.
 * Prepare turns a style and a text into a TextImage, reusing the stored picture when both are
 * unchanged. BeginFrame matters as much as Prepare, since entries used in the current frame may
 * not be evicted. The last test compares one long-lived cache with a new one for each style.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "backend/sdl/OffscreenFixture.h"
#include "backend/sdl/SdlTextCache.h"
#include "platform/system/Log.h"

namespace bakery::test {
namespace {

// Clears the log first, so a test that counts warnings sees only its own. Without a renderer the
// constructor stops early, leaving cache null and fontOk false; tests must therefore assert fontOk
// before they touch the cache.
struct TextFixture : Offscreen {
    explicit TextFixture(int w = 800, int h = 480) : Offscreen(w, h) {
        Log::Clear();
        if (!renderer) return;
        cache = std::make_unique<SdlTextCache>(*renderer);
        auto font = ReadBytes(kTestFont);
        Status added = cache->AddFont("body", font);
        fontOk = added.Ok();
        error = added.Error();
        style.font = "body";
        style.size = 20;
    }
    // Built on the renderer of the base class. Members of a derived struct are destroyed before
    // its base, so the cache goes while its renderer still exists.
    std::unique_ptr<SdlTextCache> cache;
    TextStyle style;
    bool fontOk = false;
};

TEST(SdlTextCache, AHugeWrappedTextIsDrawnOnlyToItsBoundQuickly) {
    TextFixture f;
    ASSERT_TRUE(f.fontOk) << f.error;
    f.style.wrapWidth = 300;
    // 16 MB once overflowed the wrapper's stack; 1 MB took minutes.
    std::string huge;
    // The literal is split because a hex escape takes as many hex digits as follow, and the "c" of
    // "clair" is one. Each piece is 18 bytes, so 58255 of them give 1048590 bytes, just over the
    // limit of the loop.
    while (huge.size() < (1u << 20))
        huge += "\xC3\xA9"
                "clair and bread ";
    const auto started = std::chrono::steady_clock::now();
    TextImage image = f.cache->Prepare(f.style, huge);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 5.0);
    // Equal handles mean the whole text and its cut form lead to the same cached picture.
    EXPECT_EQ(image.texture, f.cache->Prepare(f.style, TextCache::Bounded(huge)).texture)
        << "the same picture as its first " << TextCache::kMaxTextBytes << " bytes";
    const std::string_view kept = TextCache::Bounded(huge);
    EXPECT_LE(kept.size(), TextCache::kMaxTextBytes);
    // Looks at the first byte left out. UTF-8 continuation bytes have 10 as their top bits: a cut
    // inside the two-byte character would leave 0xA9 here, and 0xA9 & 0xC0 is 0x80. If the cut
    // falls before that character, 0xC3 gives 0xC0.
    EXPECT_NE(static_cast<unsigned char>(huge[kept.size()]) & 0xC0, 0x80) << "cut before a character, not inside";
}

TEST(SdlTextCache, RendersVisibleTextOnceWhileItIsUnchanged) {
    TextFixture f;
    ASSERT_TRUE(f.fontOk) << f.error;
    f.style.color = Color(1, 0, 0);
    TextImage img = f.cache->Prepare(f.style, "Hello");
    ASSERT_FALSE(img.Empty());
    EXPECT_GT(img.Width(), 30);
    EXPECT_GT(img.Height(), 15);

    f.renderer->DrawText(img, {100, 100, 200, 100}, {HorizontalAlign::Left, VerticalAlign::Top});
    int red = 0;
    // Layout y grows upwards, so text aligned to the top of this rectangle ends at y = 200 and
    // begins its own height below that. At 800 x 480 one layout unit is one pixel, and the added
    // 0.5 samples pixel centres.
    for (int x = 100; x < 100 + int(img.Width()); ++x)
        for (int y = 100 + 100 - int(img.Height()); y < 200; ++y) {
            Rgba8 p = f.At({x + 0.5f, y + 0.5f});
            if (p.r > 200 && p.g < 60) ++red;
        }
    EXPECT_GT(red, 20);
    // The rectangle ends at x = 300, so this point must still show the background.
    EXPECT_EQ(f.At({350, 150}), Offscreen::kGrey);

    for (int frame = 0; frame < 5; ++frame) {
        f.renderer->BeginFrame(Offscreen::kBackground);
        // A new frame alone must not cause a new render: the handle stays the same and the count
        // below stays at 1.
        EXPECT_EQ(f.cache->Prepare(f.style, "Hello").texture, img.texture);
    }
    EXPECT_EQ(f.cache->RenderCount(), 1);

    // Every field of the key makes a different picture.
    TextStyle other = f.style;
    // The changes pile up on one style, so each call differs from the one before in a single field
    // or in the text. Six such calls and the first "Hello" make 7 renders and 7 entries.
    other.color = Color(0, 0, 1);
    f.cache->Prepare(other, "Hello");
    other.size = 24;
    f.cache->Prepare(other, "Hello");
    f.cache->Prepare(other, "Hello!");
    other.outlineWidth = 2;
    f.cache->Prepare(other, "Hello!");
    other.outlineColor = Color(1, 1, 1);
    f.cache->Prepare(other, "Hello!");
    other.wrapWidth = 50;
    f.cache->Prepare(other, "Hello!");
    EXPECT_EQ(f.cache->RenderCount(), 7);
    EXPECT_EQ(f.cache->EntryCount(), 7u);
}

TEST(SdlTextCache, OutlineAndWrappingShapeThePicture) {
    TextFixture f;
    ASSERT_TRUE(f.fontOk) << f.error;
    TextImage plain = f.cache->Prepare(f.style, "Bread");
    TextStyle outlined = f.style;
    outlined.outlineWidth = 3;
    TextImage ring = f.cache->Prepare(outlined, "Bread");
    // The outline adds its width on both sides: 3 + 3 = 6 pixels at scale 1, across and down.
    EXPECT_EQ(ring.pixels.w, plain.pixels.w + 6);
    EXPECT_EQ(ring.pixels.h, plain.pixels.h + 6);

    TextStyle wrapped = f.style;
    wrapped.wrapWidth = 120;
    const char* sentence = "Fresh loaves come out of the oven every morning";
    TextImage one = f.cache->Prepare(f.style, sentence);
    TextImage many = f.cache->Prepare(wrapped, sentence);
    EXPECT_LE(many.Width(), 120.5f);
    EXPECT_GE(many.Height(), 3 * one.Height());
    // A newline starts a new line even though this style sets no wrap width.
    EXPECT_GT(f.cache->Prepare(f.style, "a\nb").Height(), 1.5f * f.cache->Prepare(f.style, "a").Height());
}

TEST(SdlTextCache, FollowsTheRenderScale) {
    // Twice 800 x 480 in each direction, so the scale is 2: the picture has about twice the pixels
    // but keeps its size in layout units.
    TextFixture f(1600, 960);
    ASSERT_TRUE(f.fontOk) << f.error;
    TextImage big = f.cache->Prepare(f.style, "Cake");
    EXPECT_FLOAT_EQ(big.scale, 2);
    TextFixture g;
    ASSERT_TRUE(g.fontOk) << g.error;
    TextImage small = g.cache->Prepare(g.style, "Cake");
    EXPECT_NEAR(big.pixels.w, 2 * small.pixels.w, 3);
    EXPECT_NEAR(big.Width(), small.Width(), 2);
}

TEST(SdlTextCache, EmptyTextAndUnknownFontsGiveNothing) {
    TextFixture f;
    ASSERT_TRUE(f.fontOk) << f.error;
    EXPECT_TRUE(f.cache->Prepare(f.style, "").Empty());
    TextStyle missing = f.style;
    missing.font = "nope";
    EXPECT_TRUE(f.cache->Prepare(missing, "x").Empty());
    // A different text with the same missing font, which shows that the warning is given once per
    // font and not once per text.
    EXPECT_TRUE(f.cache->Prepare(missing, "y").Empty());
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1); // once, not every frame
    EXPECT_EQ(f.cache->RenderCount(), 0);
    // Nothing is expected of the picture here; drawing an empty image just has to return.
    f.renderer->DrawText({}, {0, 0, 800, 480}, {});

    std::vector<uint8_t> junk(64, 7);
    Status added = f.cache->AddFont("junk", junk);
    EXPECT_FALSE(added);
    EXPECT_FALSE(added.Error().empty());
    // A failed AddFont must not leave the name registered.
    EXPECT_FALSE(f.cache->HasFont("junk"));
}

TEST(SdlTextCache, EvictsLeastRecentlyUsedButKeepsThisFramesText) {
    TextFixture f;
    ASSERT_TRUE(f.fontOk) << f.error;
    TextImage a = f.cache->Prepare(f.style, "apple");
    f.renderer->BeginFrame(Offscreen::kBackground);
    TextImage b = f.cache->Prepare(f.style, "bun");
    f.renderer->BeginFrame(Offscreen::kBackground);
    f.cache->Prepare(f.style, "apple"); // apple is now the most recent
    f.renderer->BeginFrame(Offscreen::kBackground);

    // One byte under the present total, so dropping a single entry is enough. The eviction happens
    // inside SetBudget, as the next line sees it without another Prepare.
    f.cache->SetBudget(f.cache->CachedBytes() - 1);
    EXPECT_EQ(f.cache->EntryCount(), 1u);
    EXPECT_EQ(f.renderer->TextureSize(b.texture), (PixelSize{0, 0})); // bun went, its texture too
    // Besides checking the handle, this marks apple as used in the current frame, which is what
    // protects it below.
    EXPECT_EQ(f.cache->Prepare(f.style, "apple").texture, a.texture);

    // Over budget inside one frame: nothing is dropped until the frame is over.
    f.cache->SetBudget(1);
    TextImage c = f.cache->Prepare(f.style, "croissant");
    EXPECT_EQ(f.cache->EntryCount(), 2u);
    EXPECT_NE(f.renderer->TextureSize(a.texture), (PixelSize{0, 0}));
    f.renderer->BeginFrame(Offscreen::kBackground);
    // In the new frame only croissant has been asked for, so apple loses its protection and goes.
    // Croissant stays although it alone is over the budget of 1 byte.
    f.cache->Prepare(f.style, "croissant");
    EXPECT_EQ(f.cache->EntryCount(), 1u);
    EXPECT_EQ(f.renderer->TextureSize(a.texture), (PixelSize{0, 0}));
    EXPECT_NE(f.renderer->TextureSize(c.texture), (PixelSize{0, 0}));
}

TEST(SdlTextCache, ChangingOneLabelPerFrameCostsOneRender) {
    TextFixture f;
    ASSERT_TRUE(f.fontOk) << f.error;
    std::vector<std::string> labels;
    for (int i = 0; i < 100; ++i) labels.push_back("Label " + std::to_string(i));
    auto frame = [&] {
        f.renderer->BeginFrame(Offscreen::kBackground);
        for (size_t i = 0; i < labels.size(); ++i) {
            TextImage img = f.cache->Prepare(f.style, labels[i]);
            // Ten columns of 80 by ten rows of 48 fill the layout. Label 37 goes to column 7, row
            // 3, at (560, 144); i / 10 has to stay an integer division for that.
            f.renderer->DrawText(img, {float(i % 10) * 80, float(i / 10) * 48, 80, 48}, {});
        }
        f.renderer->EndFrame();
    };
    frame();
    EXPECT_EQ(f.cache->RenderCount(), 100);
    for (int n = 1; n <= 20; ++n) {
        // Each round brings one text the cache has not seen, and the other 99 must be found again,
        // so round n ends at 100 + n renders.
        labels[n % labels.size()] = "Coins " + std::to_string(n);
        frame();
        EXPECT_EQ(f.cache->RenderCount(), 100 + n);
    }
}

} // namespace
// One open font serves every size and outline: text made after other sizes and
// outlines comes out as a cache that never saw them makes it.
TEST(SdlTextCache, OneOpenFontServesEverySizeAndOutline) {
    // Sizes and outlines go up and down, and {20, 0} comes back after outlined text, so a setting
    // left behind in the shared font would show.
    const struct { float size, outline; } styles[] = {{20, 0}, {36, 0}, {20, 2}, {12, 0}, {36, 3}, {20, 0}, {12, 1}};
    TextFixture shared;
    ASSERT_TRUE(shared.fontOk) << shared.error;
    for (const auto& s : styles) {
        TextFixture fresh;
        ASSERT_TRUE(fresh.fontOk) << fresh.error;
        fresh.style.size = shared.style.size = s.size;
        fresh.style.outlineWidth = shared.style.outlineWidth = s.outline;
        // Without this the second {20, 0} would be answered from the cache and prove nothing about
        // the font.
        shared.cache->Clear(); // made again, from the font as the last text left it
        const TextImage expected = fresh.cache->Prepare(fresh.style, "Fresh bread 12");
        const TextImage made = shared.cache->Prepare(shared.style, "Fresh bread 12");
        ASSERT_FALSE(expected.Empty()) << s.size << "/" << s.outline;
        EXPECT_EQ(made.pixels, expected.pixels) << "size " << s.size << ", outline " << s.outline;
    }
}

} // namespace bakery::test
