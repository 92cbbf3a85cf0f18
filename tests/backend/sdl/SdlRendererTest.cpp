/*
 * Draws through SdlRenderer into offscreen targets and reads pixels back to check layout,
 * textures, clipping, partial fills and PNG files. Most tests use the Offscreen fixture, whose
 * background is grey, and ask for colours at layout points, where y grows upwards on an 800 x 480
 * area. ReadPixel takes output pixels instead, which differ from layout points as soon as there
 * are bars or a scale. Pictures made in batches are also checked on an OpenGL window when a
 * private X server can be started.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include <SDL.h>

#include "backend/sdl/OffscreenFixture.h"
#include "backend/sdl/XvfbServer.h"
#include "platform/system/Log.h"
#include "support/PngMaker.h"

namespace bakery::test {
namespace {

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kBlack{0, 0, 0, 255};

// Top row red, green; bottom row blue, white (rows run top to bottom).
TextureHandle Quadrants(SdlRenderer& r) {
    std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    return r.CreateTextureFromPixels(2, 2, px).Value();
}

TEST(SdlRenderer, RectsAreLaidOutWithYUp) {
    Offscreen o;
    ASSERT_TRUE(o.renderer) << o.error;
    o.renderer->FillRect({0, 0, 100, 50}, Color(1, 0, 0));
    EXPECT_EQ(o.At({50, 25}), kRed); // bottom-left corner of the layout
    // Near the top edge, where the rectangle would land if y were not turned over.
    EXPECT_EQ(o.At({50, 480 - 25}), Offscreen::kGrey);
    EXPECT_EQ(o.At({150, 25}), Offscreen::kGrey);

    o.renderer->FillRect({200, 200, 10, 10}, Color(0, 0, 0, 0.5f));
    Rgba8 half = o.At({205, 205});
    // Black at half strength over a grey of 128 leaves 64; the margin of 2 allows for rounding.
    EXPECT_NEAR(half.r, 64, 2);
}

TEST(SdlRenderer, TexturesKeepTheirOrientationTintAndSource) {
    Offscreen o;
    ASSERT_TRUE(o.renderer) << o.error;
    TextureHandle t = Quadrants(*o.renderer);
    ASSERT_TRUE(t.Valid());
    EXPECT_EQ(o.renderer->TextureSize(t), (PixelSize{2, 2}));

    // Each texel of the 2 x 2 picture covers 100 x 100 units. The top row of the picture belongs
    // at the higher y, so red is looked for at (110, 290), not at (110, 110).
    o.renderer->DrawTexture(t, std::nullopt, {100, 100, 200, 200});
    // Sample away from the centre lines, where linear filtering blends neighbours.
    EXPECT_EQ(o.At({110, 290}), kRed);
    EXPECT_EQ(o.At({290, 290}), kGreen);
    EXPECT_EQ(o.At({110, 110}), kBlue);
    EXPECT_EQ(o.At({290, 110}), kWhite);
    EXPECT_EQ(o.At({90, 110}), Offscreen::kGrey);

    // Only the top-right texel, stretched, then tinted.
    o.renderer->DrawTexture(t, PixelRect{1, 0, 1, 1}, {400, 100, 100, 100});
    EXPECT_EQ(o.At({450, 150}), kGreen);
    // A white texel multiplied by the tint gives the tint itself, so the white texture serves for
    // plain coloured areas.
    o.renderer->DrawTexture(o.renderer->WhiteTexture(), std::nullopt, {600, 100, 100, 100}, Color(0, 0, 1));
    EXPECT_EQ(o.At({650, 150}), kBlue);
    o.renderer->DrawTexture(o.renderer->WhiteTexture(), std::nullopt, {600, 300, 100, 100}, Color(0, 0, 0, 0.5f));
    EXPECT_NEAR(o.At({650, 350}).g, 64, 2);
}

TEST(SdlRenderer, DestroyedTexturesDrawNothingEvenWhenTheirSlotIsReused) {
    Offscreen o;
    ASSERT_TRUE(o.renderer) << o.error;
    TextureHandle old = o.Solid(1, 1, kRed);
    o.renderer->DestroyTexture(old);
    TextureHandle reused = o.Solid(1, 1, kGreen);
    // The slot is the same but the handles differ, so a handle carries more than its index. That
    // is what lets the renderer tell a stale handle from the texture now living in the slot.
    EXPECT_EQ(reused.index, old.index);
    EXPECT_NE(reused, old);
    EXPECT_EQ(o.renderer->TextureSize(old), (PixelSize{0, 0}));
    // Covers the whole layout: if the old handle reached the new texture, the centre would turn
    // green.
    o.renderer->DrawTexture(old, std::nullopt, {0, 0, 800, 480});
    EXPECT_EQ(o.At({400, 240}), Offscreen::kGrey);
}

TEST(SdlRenderer, BadPictureDataIsReportedNotDrawn) {
    Offscreen o;
    ASSERT_TRUE(o.renderer) << o.error;
    std::string error;
    std::vector<uint8_t> junk = {1, 2, 3, 4, 5, 6, 7, 8};
    auto png = o.renderer->CreateTextureFromPng(junk);
    EXPECT_FALSE(png);
    EXPECT_FALSE(png.Error().empty());
    // 2 x 2 pixels of four bytes need 16 bytes and only 8 are given. The size has to appear in the
    // message.
    auto pixels = o.renderer->CreateTextureFromPixels(2, 2, junk);
    EXPECT_FALSE(pixels);
    EXPECT_NE(pixels.Error().find("2 x 2"), std::string::npos) << pixels.Error();
}

// What the game draws from its PNG files: straight (not premultiplied) alpha over
// what is under it, pictures without transparency known to hide what they cover,
// and a damaged file said to be one.
TEST(SdlRenderer, PngPicturesBlendWithStraightAlpha) {
    Offscreen o;
    ASSERT_TRUE(o.renderer) << o.error;
    PngLayout opaque;
    opaque.kind = PngLayout::Rgb;
    opaque.width = opaque.height = 2;
    // Four pixels of three samples each, so 12 in all.
    opaque.samples.assign(12, 200);
    PngLayout halfRed = opaque;
    halfRed.kind = PngLayout::Rgba;
    halfRed.samples.clear();
    for (int i = 0; i < 4; ++i) halfRed.samples.insert(halfRed.samples.end(), {255, 0, 0, 128});

    auto solid = o.renderer->CreateTextureFromPng(MakePng(opaque));
    ASSERT_TRUE(solid) << solid.Error();
    EXPECT_TRUE(o.renderer->TextureOpaque(*solid));
    auto glass = o.renderer->CreateTextureFromPng(MakePng(halfRed));
    ASSERT_TRUE(glass) << glass.Error();
    EXPECT_FALSE(o.renderer->TextureOpaque(*glass));
    o.renderer->DrawTexture(*solid, std::nullopt, {100, 100, 100, 100});
    o.renderer->DrawTexture(*glass, std::nullopt, {300, 100, 100, 100});
    // Exact, with no tolerance: an opaque picture replaces the grey under it without any blending
    // error.
    EXPECT_EQ(o.At({150, 150}), (Rgba8{200, 200, 200, 255}));
    const Rgba8 blended = o.At({350, 150}); // 255 x 128/255 + 128 x 127/255
    EXPECT_NEAR(blended.r, 192, 2);
    EXPECT_NEAR(blended.g, 64, 2);

    std::vector<uint8_t> cut = MakePng(halfRed);
    // The chunk that closes a PNG is 12 bytes long, so losing 20 also damages the chunk before it.
    cut.resize(cut.size() - 20);
    auto refused = o.renderer->CreateTextureFromPng(cut);
    ASSERT_FALSE(refused);
    // rfind from position 0 can only match at the very start, so this checks the beginning of the
    // message.
    EXPECT_EQ(refused.Error().rfind("Not a readable PNG picture: ", 0), 0u) << refused.Error();
}

// One solid picture of `size` in `colour`, stored as `kind`.
std::vector<uint8_t> SolidPng(PngLayout::Kind kind, int w, int h, Rgba8 c) {
    PngLayout layout;
    layout.kind = kind;
    layout.width = w;
    layout.height = h;
    // One entry per pixel, row after row; an Rgb picture has no place for the alpha of c, which is
    // dropped.
    for (int i = 0; i < w * h; ++i) {
        if (kind == PngLayout::Rgb) layout.samples.insert(layout.samples.end(), {c.r, c.g, c.b});
        else layout.samples.insert(layout.samples.end(), {c.r, c.g, c.b, c.a});
    }
    return MakePng(layout);
}

// A new screen's pictures are made together, decoded side by side: each result is
// its own file's, in the order asked, broken files among them refused alone. The
// software renderer decodes into the textures themselves, an accelerated one
// through buffers; both are checked, the second on a private X server with GL.
// `later`: begun, then finished once the decoding threads are done, as pictures
// made ahead of their screen are.
void CheckPicturesMadeTogether(SdlRenderer& r, const char* renderer, bool later) {
    SCOPED_TRACE(std::string(renderer) + (later ? ", finished later" : ""));
    // opaque is judged by the pixels, not by the kind of file: an Rgba picture with alpha 255
    // throughout counts as opaque, and 254 is enough to lose that. The sizes differ widely, so a
    // result that landed in another picture's place shows by its size or colour.
    struct Picture {
        PngLayout::Kind kind;
        int w, h;
        Rgba8 colour;
        bool opaque;
    };
    const Picture pictures[] = {
        {PngLayout::Rgb, 600, 400, {200, 40, 40, 255}, true},   {PngLayout::Rgba, 64, 64, {40, 200, 40, 255}, true},
        {PngLayout::Rgba, 32, 48, {40, 40, 200, 255}, true},    {PngLayout::Rgb, 1, 1, {250, 250, 0, 255}, true},
        {PngLayout::Rgba, 900, 300, {0, 220, 220, 255}, true},  {PngLayout::Rgb, 17, 5, {220, 0, 220, 255}, true},
        {PngLayout::Rgba, 20, 20, {255, 128, 0, 254}, false},   {PngLayout::Rgb, 333, 77, {90, 60, 30, 255}, true},
        {PngLayout::Rgba, 128, 128, {10, 120, 250, 255}, true}, {PngLayout::Rgb, 40, 40, {130, 130, 130, 255}, true},
    };
    std::vector<std::vector<uint8_t>> files;
    for (const Picture& p : pictures) files.push_back(SolidPng(p.kind, p.w, p.h, p.colour));
    std::vector<uint8_t> cut = files[1];
    cut.resize(cut.size() / 2);
    files.insert(files.begin() + 3, std::vector<uint8_t>{1, 2, 3, 4, 5});
    // Position 8 counts the broken file already put in at 3, so the order of the two inserts
    // matters. Afterwards files 0 to 2 are pictures 0 to 2, files 4 to 7 are pictures 3 to 6, and
    // files 9 to 11 are pictures 7 to 9.
    files.insert(files.begin() + 8, cut);
    // Views into files, which must stay unchanged and alive as long as these are used.
    std::vector<std::span<const uint8_t>> pngs(files.begin(), files.end());
    std::vector<std::string> owned;
    // The same bytes as strings, for StartTexturesFromPngs. They are needed once more near the
    // end, so the first call must leave them intact.
    for (const std::vector<uint8_t>& f : files) owned.emplace_back(f.begin(), f.end());

    std::vector<Result<TextureHandle>> made;
    if (later) {
        std::unique_ptr<PendingTextures> pending = r.StartTexturesFromPngs(owned);
        // Holds only if the renderer arrives with no texture bytes counted; the check after the
        // textures are destroyed keeps that true for the next round.
        EXPECT_EQ(r.TextureBytes(), 0u) << "nothing is handed out before it is finished";
        made = pending->Finish();
        EXPECT_TRUE(pending->Ready());
        // The results are handed over once; a second call gives an empty list, not the same
        // handles again.
        EXPECT_TRUE(pending->Finish().empty()) << "finished twice";
    } else {
        made = r.CreateTexturesFromPngs(pngs);
    }
    // Failures keep their place in the list, so an index always means the file at that index.
    ASSERT_EQ(made.size(), files.size());
    EXPECT_FALSE(made[3]);
    EXPECT_FALSE(made[8]);
    EXPECT_EQ(made[8].Error().rfind("Not a readable PNG picture: ", 0), 0u) << made[8].Error();
    size_t next = 0;
    for (size_t i = 0; i < made.size(); ++i) {
        if (i == 3 || i == 8) continue;
        // next moves on only for good files, which keeps pictures in step with the longer list of
        // results.
        const Picture& p = pictures[next++];
        SCOPED_TRACE("picture " + std::to_string(i));
        ASSERT_TRUE(made[i]) << made[i].Error();
        EXPECT_EQ(r.TextureSize(*made[i]), (PixelSize{p.w, p.h}));
        EXPECT_EQ(r.TextureOpaque(*made[i]), p.opaque);
        r.BeginFrame(Color::Black());
        r.DrawTexture(*made[i], std::nullopt, {300, 200, 200, 80});
        // The centre of the layout, which is also the centre of the drawn box, turned into an
        // output pixel because ReadPixel knows nothing of the layout.
        const Vec2 at = r.Mapping().ToPixel(Vec2{400, 240});
        const std::optional<Rgba8> seen = r.ReadPixel(int(at.x), int(at.y));
        ASSERT_TRUE(seen);
        // The frame is black, so the picture with alpha 254 only dims from 255 to 254, well inside
        // the margin of 2.
        EXPECT_NEAR(seen->r, p.colour.r, 2);
        EXPECT_NEAR(seen->g, p.colour.g, 2);
        EXPECT_NEAR(seen->b, p.colour.b, 2);
        r.EndFrame();
    }
    for (const Result<TextureHandle>& t : made)
        if (t) r.DestroyTexture(*t);
    EXPECT_EQ(r.TextureBytes(), 0u);
    // Nothing asked, nothing made.
    EXPECT_TRUE(r.CreateTexturesFromPngs({}).empty());
    EXPECT_TRUE(r.StartTexturesFromPngs({})->Finish().empty());
    // One dropped before it is finished leaves no texture behind.
    r.StartTexturesFromPngs(owned).reset();
    // Still zero after a pending batch was dropped without Finish.
    EXPECT_EQ(r.TextureBytes(), 0u);
}

TEST(SdlRenderer, ManyPicturesMadeTogetherAreEachTheirOwnFile) {
    {
        Offscreen o;
        ASSERT_TRUE(o.renderer) << o.error;
        for (bool later : {false, true}) CheckPicturesMadeTogether(*o.renderer, "software, in place", later);
    }
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's GL driver leaves a few bytes of its own, on threads of its own, that
    // no shutdown frees: the sanitizer build checks the software path alone.
    GTEST_SKIP() << "the accelerated renderer is checked in the plain build";
#endif
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed: the accelerated renderer is not checked";
    // Has to run before SDL's video part starts, because that is when SDL connects to a display.
    XvfbServer x;
    ASSERT_TRUE(x.Running()) << x.Error();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL reads this hint when a renderer is created, so it must come before CreateForWindow.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Window* window = SDL_CreateWindow("pictures", 0, 0, 800, 480, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
    {
        // The block ends the renderer's life before its window is destroyed below.
        std::string error;
        std::unique_ptr<SdlRenderer> gl = SdlRenderer::CreateForWindow(window, false, &error);
        ASSERT_TRUE(gl) << error;
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(gl->Native(), &info);
        // The hint is only a preference and SDL may fall back to another driver; without this
        // check the software path could be tested twice.
        ASSERT_EQ(std::string(info.name), "opengl");
        for (bool later : {false, true}) CheckPicturesMadeTogether(*gl, "opengl, through buffers", later);
    }
    SDL_DestroyWindow(window);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SdlRenderer, ClipsNestAsIntersections) {
    Offscreen o;
    ASSERT_TRUE(o.renderer) << o.error;
    auto& r = *o.renderer;
    r.PushClip({0, 0, 400, 480});
    r.PushClip({300, 0, 400, 480}); // overlap: x 300..400
    r.FillRect({0, 0, 800, 480}, Color(1, 0, 0));
    EXPECT_EQ(o.At({350, 240}), kRed);
    EXPECT_EQ(o.At({250, 240}), Offscreen::kGrey);
    EXPECT_EQ(o.At({450, 240}), Offscreen::kGrey);

    r.PushClip({500, 0, 100, 480}); // outside the overlap: nothing at all
    // An empty overlap must mean that nothing is drawn, not that there is no clip. Fills and
    // textures are both tried.
    r.FillRect({0, 0, 800, 480}, Color(0, 0, 1));
    r.DrawTexture(r.WhiteTexture(), std::nullopt, {0, 0, 800, 480}, Color(0, 0, 1));
    EXPECT_EQ(o.At({350, 240}), kRed);
    EXPECT_EQ(o.At({550, 240}), Offscreen::kGrey);
    r.PopClip();
    // The second pop also removes the overlap, leaving the first clip, x 0 to 400.
    r.PopClip();

    r.FillRect({0, 0, 800, 480}, Color(0, 1, 0));
    EXPECT_EQ(o.At({100, 240}), kGreen);
    EXPECT_EQ(o.At({600, 240}), Offscreen::kGrey); // the outer clip is still on
    r.PopClip();
    r.FillRect({0, 0, 800, 480}, Color(0, 0, 1));
    EXPECT_EQ(o.At({600, 240}), kBlue);
}

TEST(SdlRenderer, BarsStayBlackOutsideTheLayout) {
    Offscreen o(1000, 480); // 100-pixel bars left and right
    ASSERT_TRUE(o.renderer) << o.error;
    // Reaches from layout x -200 to 1000, which is output pixel -100 to 1100, so it would cover
    // both bars if they were not clipped.
    o.renderer->FillRect({-200, 0, 1200, 480}, Color(1, 0, 0));
    EXPECT_EQ(o.renderer->ReadPixel(50, 240), kBlack);
    EXPECT_EQ(o.renderer->ReadPixel(950, 240), kBlack);
    // Output pixel 105 is layout x 5, just inside the left edge.
    EXPECT_EQ(o.renderer->ReadPixel(105, 240), kRed);
    o.renderer->PopClip(); // unmatched: logged, bars stay clipped
    o.renderer->FillRect({-200, 0, 1200, 480}, Color(0, 0, 1));
    EXPECT_EQ(o.renderer->ReadPixel(50, 240), kBlack);
}

struct FillCase {
    const char* name;
    Fill fill;
    // Counted from the bottom-left corner, as the layout is: (0.25, 0.1) lies low on the left.
    std::vector<Vec2> filled; // fractions of the image
    std::vector<Vec2> unfilled;
};

TEST(SdlRenderer, FillAmountShowsOnlyTheFilledPart) {
    // A radial fill turns round the centre from its origin. A quarter clockwise from the bottom
    // covers the lower left, and three quarters clockwise from the top leave only the upper left.
    // At 0.99 from the right just a sliver of about 3.6 degrees above the right-hand side stays
    // open, and none of the points lies in it.
    const std::vector<FillCase> cases = {
        {"horizontal from left", {FillMethod::Horizontal, 0.5f, FillOrigin::Left}, {{0.25f, 0.5f}}, {{0.75f, 0.5f}}},
        {"horizontal from right", {FillMethod::Horizontal, 0.5f, FillOrigin::Right}, {{0.75f, 0.5f}}, {{0.25f, 0.5f}}},
        {"vertical from bottom", {FillMethod::Vertical, 0.3f, FillOrigin::Bottom}, {{0.5f, 0.1f}}, {{0.5f, 0.5f}}},
        {"vertical from top", {FillMethod::Vertical, 0.3f, FillOrigin::Top}, {{0.5f, 0.9f}}, {{0.5f, 0.5f}}},
        {"radial quarter clockwise from bottom",
         {FillMethod::Radial360, 0.25f, FillOrigin::Bottom, true},
         {{0.25f, 0.25f}},
         {{0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}}},
        {"radial quarter anticlockwise from bottom",
         {FillMethod::Radial360, 0.25f, FillOrigin::Bottom, false},
         {{0.75f, 0.25f}},
         {{0.25f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}}},
        {"radial three quarters clockwise from top",
         {FillMethod::Radial360, 0.75f, FillOrigin::Top, true},
         {{0.75f, 0.75f}, {0.75f, 0.25f}, {0.25f, 0.25f}},
         {{0.25f, 0.75f}}},
        {"radial nearly full from right",
         {FillMethod::Radial360, 0.99f, FillOrigin::Right, true},
         {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.1f, 0.9f}, {0.6f, 0.9f}},
         {}},
        {"nothing", {FillMethod::Horizontal, 0, FillOrigin::Left}, {}, {{0.1f, 0.5f}, {0.9f, 0.5f}}},
    };
    // Wider than high, so that mixing up the two directions shows. The fraction (0.25, 0.5)
    // becomes the point (275, 200).
    const Rect box{200, 100, 300, 200};
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new target for each case, so that red left by one fill cannot pass for the next one's.
        Offscreen o;
        ASSERT_TRUE(o.renderer) << o.error;
        o.renderer->DrawTexture(o.Solid(4, 4, kRed), std::nullopt, box, Color::White(), c.fill);
        for (Vec2 f : c.filled) EXPECT_EQ(o.At({box.x + f.x * box.w, box.y + f.y * box.h}), kRed) << f.x << "," << f.y;
        for (Vec2 f : c.unfilled)
            EXPECT_EQ(o.At({box.x + f.x * box.w, box.y + f.y * box.h}), Offscreen::kGrey) << f.x << "," << f.y;
    }
}

TEST(SdlRenderer, FilledPartShowsTheMatchingPartOfThePicture) {
    Offscreen o;
    ASSERT_TRUE(o.renderer) << o.error;
    TextureHandle t = Quadrants(*o.renderer);
    // The bottom half of the picture (blue, white) shows in the bottom half, tinted.
    o.renderer->DrawTexture(t, std::nullopt, {100, 100, 200, 200}, Color(1, 1, 0),
                            Fill{FillMethod::Vertical, 0.5f, FillOrigin::Bottom});
    // The tint multiplies channel by channel: (0, 0, 255) times (1, 1, 0) leaves nothing, while
    // white keeps its red and green.
    EXPECT_EQ(o.At({110, 110}), kBlack);                    // blue tinted yellow
    EXPECT_EQ(o.At({290, 110}), (Rgba8{255, 255, 0, 255})); // white tinted yellow
    // The filled half ends at y 200, so at 290 the background must be untouched.
    EXPECT_EQ(o.At({110, 290}), Offscreen::kGrey);
}

TEST(SdlRenderer, SavedPngReadsBackTheSamePixels) {
    auto path = std::filesystem::temp_directory_path() / ("bakery-shot-" + std::to_string(::getpid()) + ".png");
    // Scale 2 gives an output of 1600 x 960 for the same layout, and the saved file must have that
    // full size.
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        std::string error;
        auto r = SdlRenderer::CreateOffscreen(scale, &error);
        ASSERT_TRUE(r) << error;
        EXPECT_EQ(r->OutputSize(), (PixelSize{800 * scale, 480 * scale}));
        r->BeginFrame(Color(0, 0, 1));
        // Red fills the lower left quarter only, so a picture saved upside down or mirrored would
        // put blue at (100, 100).
        r->FillRect({0, 0, 400, 240}, Color(1, 0, 0));
        r->EndFrame();
        Status saved = r->SavePng(path.string());
        ASSERT_TRUE(saved) << saved.Error();

        Offscreen o;
        ASSERT_TRUE(o.renderer) << o.error;
        auto bytes = ReadBytes(path.string());
        auto made = o.renderer->CreateTextureFromPng(bytes);
        ASSERT_TRUE(made) << made.Error();
        TextureHandle t = *made;
        EXPECT_EQ(o.renderer->TextureSize(t), (PixelSize{800 * scale, 480 * scale}));
        // Shrinks the scale 2 picture back to the layout. Both points checked lie far from the
        // colour border, where filtering could mix red and blue.
        o.renderer->DrawTexture(t, std::nullopt, {0, 0, 800, 480});
        EXPECT_EQ(o.At({100, 100}), kRed);
        EXPECT_EQ(o.At({700, 400}), kBlue);
    }
    std::filesystem::remove(path);

    std::string error;
    auto r = SdlRenderer::CreateOffscreen(1, &error);
    Status saved = r->SavePng("/nonexistent-dir/x.png");
    EXPECT_FALSE(saved);
    // The path belongs in the message, so that it says which file could not be written.
    EXPECT_NE(saved.Error().find("/nonexistent-dir/x.png"), std::string::npos) << saved.Error();
}

} // namespace
} // namespace bakery::test

namespace bakery::test {

// A frame whose draws cover the layout skips clearing it; bars are still cleared.
TEST(SdlRenderer, AFrameThatCoversTheLayoutIsNotClearedFirst) {
    const Rgba8 green{0, 255, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    for (const int width : {800, 1000}) { // 1000 x 480 shows the layout at 100..900
        SCOPED_TRACE(width);
        auto r = SdlRenderer::CreateOffscreen(width, 480);
        ASSERT_TRUE(r);
        // What the previous frame left everywhere.
        SDL_SetRenderDrawColor(r->Native(), 0, 255, 0, 255);
        // Painted through SDL itself, behind the renderer's back, to stand for the leftovers of an
        // earlier frame.
        SDL_RenderClear(r->Native());
        // The flag is the caller's promise to cover the layout. Green still there at 800 proves
        // the clear was skipped; at 1000 pixel 10 lies in a bar, which no draw would cover, so it
        // must be black.
        r->BeginFrame(Color(0, 0, 1), true);
        if (width == 800) EXPECT_EQ(r->ReadPixel(400, 240), green) << "the covered layout was cleared";
        else EXPECT_EQ(r->ReadPixel(10, 240), black) << "the bars were not cleared";
        r->EndFrame();
        r->BeginFrame(Color(0, 0, 1), false);
        // Without the promise the layout takes the frame's colour. Half the width, 400 or 500, is
        // inside the layout for both sizes.
        EXPECT_EQ(r->ReadPixel(width / 2, 240), blue);
        r->EndFrame();
    }
}

} // namespace bakery::test
