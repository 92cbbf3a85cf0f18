/*
 * Runs SpritePrefetch against a real zip archive held in an ArchiveCache in a temporary folder,
 * with an offscreen SDL renderer making the textures. The fixture writes two PNGs, zips them,
 * stores the zip under an address and its content hash, and builds a PictureList naming that same
 * address, hash and output size. The tests give a prefetch this list, whole or with one thing
 * changed, take the textures it made and compare their names, sizes and opacity. The renderer's
 * texture byte total shows whether more was made than was handed over.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "backend/sdl/SdlRenderer.h"
#include "platform/content/ArchiveCache.h"
#include "platform/content/ContentHash.h"
#include "platform/render/PngCodec.h"
#include "platform/render/SpritePrefetch.h"
#include "platform/system/Log.h"
#include "support/TempDir.h"
#include "support/ZipBytes.h"

using namespace bakery;

namespace {

constexpr const char* kAddress = "https://content.example/textures.4x";

// An opaque picture and one with a transparent corner, zipped into an archive
// kept in a cache as the loading screen leaves it.
struct CachedPictures {
    test::TempDir dir;
    // Built from dir, so dir must stay declared above it: members are made in this order and
    // destroyed in reverse, which keeps the folder there as long as the cache.
    ArchiveCache cache{(dir.Path() / "archives").string()};
    std::string error;
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::CreateOffscreen(1, &error);
    std::string hash;

    CachedPictures() {
        Log::SetEcho(false);
        // The entries carry the .png ending that the names in List() leave out.
        std::vector<std::pair<std::string, std::string>> entries{{"walls/cream.png", Png(400, 240, false)},
                                                                 {"tipjar/sign.png", Png(64, 32, true)}};
        const std::vector<uint8_t> zip = test::MakeZip(entries);
        hash = ContentHash::Of(zip);
        EXPECT_TRUE(cache.Store(kAddress, hash, zip));
    }
    ~CachedPictures() { Log::SetEcho(true); }

    std::string Png(int w, int h, bool corner) {
        std::vector<uint8_t> rgba;
        // Red wraps round after 255. With corner set, pixel 0 alone gets alpha 0, and that one
        // pixel is what makes the sign count as not opaque.
        for (int i = 0; i < w * h; ++i)
            rgba.insert(rgba.end(), {uint8_t(i), 90, 200, uint8_t(corner && i == 0 ? 0 : 255)});
        // Both pictures go through this one path, so the bytes are read back before the next call
        // overwrites them.
        const std::string path = (dir.Path() / "picture.png").string();
        EXPECT_TRUE(WritePngFile(path, w, h, rgba, size_t(w) * 4));
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    PictureList List() const {
        PictureList list;
        list.scene = "Main";
        list.archiveAddress = kAddress;
        list.archiveHash = hash;
        // Must equal the renderer's own output size, or nothing on the list is made.
        list.output = renderer->OutputSize();
        // The last size is the one expected after fitting: the 64 x 32 sign in a 40 x 40 box is
        // scaled by 40/64, giving 40 x 20.
        list.pictures = {{"walls/cream", {200, 120}, false, {200, 120}}, {"tipjar/sign", {40, 40}, true, {40, 20}}};
        return list;
    }

    // Polled as the frames before the scene would, then taken.
    std::vector<SpritePrefetch::Made> Prefetched(PictureList list) {
        SpritePrefetch prefetch(std::move(list), cache);
        // Gives the reading at least 100 ms (50 x 2 ms) between polls; Take waits for whatever is
        // still unfinished.
        for (int i = 0; i < 50; ++i) {
            prefetch.Poll(*renderer);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return prefetch.Take(*renderer);
    }
};

} // namespace

TEST(SpritePrefetch, MakesTheListsPicturesAtTheirSizesFromTheCachedArchive) {
    CachedPictures c;
    ASSERT_TRUE(c.renderer) << c.error;
    const std::vector<SpritePrefetch::Made> made = c.Prefetched(c.List());
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].name, "walls/cream");
    EXPECT_EQ(made[0].box, (PixelSize{200, 120}));
    EXPECT_EQ(c.renderer->TextureSize(made[0].texture), (PixelSize{200, 120}));
    EXPECT_TRUE(c.renderer->TextureOpaque(made[0].texture));
    EXPECT_EQ(made[1].name, "tipjar/sign");
    EXPECT_TRUE(made[1].preserveAspect);
    EXPECT_EQ(made[1].box, (PixelSize{40, 40}));
    EXPECT_EQ(c.renderer->TextureSize(made[1].texture), (PixelSize{40, 20}));
    EXPECT_FALSE(c.renderer->TextureOpaque(made[1].texture));
    // 24,000 + 800 pixels at 4 bytes each: no full-size copy of either picture stays behind as a
    // texture.
    EXPECT_EQ(c.renderer->TextureBytes(), (200u * 120 + 40 * 20) * 4);
}

// Taken at once (the scene came before the reading ended), it waits: the
// first frame never goes without a picture the list promised.
TEST(SpritePrefetch, TakenBeforeItIsDoneItWaitsForEveryPicture) {
    CachedPictures c;
    ASSERT_TRUE(c.renderer) << c.error;
    SpritePrefetch prefetch(c.List(), c.cache);
    EXPECT_EQ(prefetch.Scene(), "Main");
    EXPECT_EQ(prefetch.Take(*c.renderer).size(), 2u);
    EXPECT_TRUE(prefetch.Take(*c.renderer).empty()) << "taken twice";
}

TEST(SpritePrefetch, AnythingThatNoLongerMatchesIsLeftToTheDrawer) {
    CachedPictures c;
    ASSERT_TRUE(c.renderer) << c.error;
    // Each change is made to a fresh list. A wrong archive or output rules out the whole list (0
    // made), while one bad entry costs only itself (1 made).
    const struct {
        const char* what;
        void (*change)(PictureList&);
        size_t made;
    } cases[] = {
        {"another archive", [](PictureList& l) { l.archiveHash = std::string(32, 'a'); }, 0},
        {"no hash at all", [](PictureList& l) { l.archiveHash = "latest"; }, 0},
        {"an archive never cached", [](PictureList& l) { l.archiveAddress += ".2x"; }, 0},
        {"another output",
         [](PictureList& l) {
             l.output = {1280, 768};
         },
         0},
        {"a picture no longer there", [](PictureList& l) { l.pictures[0].name = "walls/brick"; }, 1},
        {"more than the drawer's pictures may hold",
         [](PictureList& l) {
             // 64,000,000 bytes at 4 a pixel. The entry is passed over and the sign is still made.
             l.pictures[0].made = l.pictures[0].box = {4000, 4000};
         },
         1},
    };
    for (const auto& k : cases) {
        PictureList list = c.List();
        k.change(list);
        const std::vector<SpritePrefetch::Made> made = c.Prefetched(std::move(list));
        EXPECT_EQ(made.size(), k.made) << k.what;
        // Textures taken belong to the taker. Once these are destroyed, any bytes left would be
        // from a texture that was made but not handed over.
        for (const SpritePrefetch::Made& m : made) c.renderer->DestroyTexture(m.texture);
        EXPECT_EQ(c.renderer->TextureBytes(), 0u) << k.what << ": a texture left behind";
    }
}
